/*
 * Checks the panes ResizeImages, ConvertImages, Tinify and ImgBB by acting on them as a user
 * would. Each table row lists a stored content and the steps to take, which perform turns into
 * harness calls; the pane is then validated, saved if it passed, and its whole transcript
 * compared. The tests after the table look at what those transcripts do not show, such as hidden
 * or greyed-out controls, list entries and pasted text. Effects that may come on a later turn of
 * the event loop are polled with waitFor, while the others are checked at once.
 */
#include "action_editing/panes/ImagePanes.h"

#include "engine/catalogue/OptionsPane.h"
#include "support/PaneHarness.h"
#include "support/WaitFor.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// One thing a user does to a pane.
struct Step
{
    // Type fills a field and uses text, Choose picks an entry of a list and uses index, and Click
    // uses neither.
    enum class Kind { Type, Click, Choose };
    Kind kind;
    QString outlet;
    QString text = {};
    int index = 0;
};

Step type(const QString& outlet, const QString& text)
{
    return {Step::Kind::Type, outlet, text};
}

Step click(const QString& outlet)
{
    return {Step::Kind::Click, outlet};
}

// The empty braces stand for text, which comes before index in Step, so this initialiser depends
// on the order of the members.
Step choose(const QString& outlet, int index)
{
    return {Step::Kind::Choose, outlet, {}, index};
}

// Passes on the harness's answer: on false the caller stops the test rather than compare a
// transcript that lacks the step.
bool perform(PaneHarness& harness, const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Type:
        return harness.setField(step.outlet, step.text);
    case Step::Kind::Click:
        return harness.click(step.outlet);
    case Step::Kind::Choose:
        return harness.choose(step.outlet, step.index);
    }
    // Reached only by a kind outside the three. With no default label, a compiler can warn when a
    // new kind is added but not handled.
    return false;
}

struct ImageCase
{
    const char* name;
    QString pane;
    QVariantMap content;
    // Carried out in order before validating. ResizeEmptiedQualityBackAt100 depends on it: the
    // quality is emptied, the format moves to 1 and then to 3, and the quality is saved as 100
    // again.
    QList<Step> steps;
    // The content line tells a saved pane from an unsaved one: for ResizeImages the default width
    // is the number 1024 after a save, but still the text "1024" after a failed validation.
    QString transcript;
};

class ImagePaneChecks : public ::testing::TestWithParam<ImageCase>
{
protected:
    static void SetUpTestSuite() { ImagePanes::registerPanes(); }
};

TEST_P(ImagePaneChecks, ValidateAndSaveWhatTheUserEntered)
{
    const ImageCase& row = GetParam();
    PaneHarness harness(row.pane, row.content);
    for (const Step& step : row.steps)
        ASSERT_TRUE(perform(harness, step)) << step.outlet.toStdString();
    if (harness.validate())
        harness.save();
    EXPECT_EQ(harness.transcript().toStdString(), row.transcript.toStdString());
}

// Shared by the four rows with a bad width: 0, 10001, 001024 and an empty field. It already
// includes the validation result, so a row adds only its content. 001024 is refused for its six
// digits although its number is 1024.
const char kWidthMessage[] = "alert: You must enter a number between 1 and 10000 for image width.\nvalidate: fail\n";

// Quality is checked only for some formats: with format 1, "abc" passes and is saved as 0, while
// with format 0 the value 101 is refused. Moving away from the pre-selected folder drops the
// stored path, as ResizeDropBar shows. ConvertImages saves convert_only as 1 even when 0 was
// stored. For ImgBB, asking each time removes the stored interval of 86400 seconds, and automatic
// deletion without a stored interval begins at 300, five minutes; entry 13 is 604800 seconds, 7 *
// 24 * 3600, a week.
INSTANTIATE_TEST_SUITE_P(
    Panes,
    ImagePaneChecks,
    ::testing::Values(
        ImageCase {"ResizeDefaults",
                   "ResizeImages",
                   {},
                   {},
                   "validate: pass\nsave: ok {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":1024}\n"
                   "content: {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":1024}"},
        ImageCase {"ResizePngIgnoresQuality",
                   "ResizeImages",
                   {},
                   {choose("outputFormat", 1), type("outputQuality", "abc")},
                   "validate: pass\nsave: ok {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":1,\"output_quality\":0,\"output_width\":1024}\n"
                   "content: {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":1,\"output_quality\":0,\"output_width\":1024}"},
        ImageCase {"ResizeWidthZero",
                   "ResizeImages",
                   {},
                   {type("outputWidth", "0")},
                   QString(kWidthMessage)
                       + "content: {\"keep_originals\":1,\"output_format\":\"0\",\"output_quality\":\"100\","
                         "\"output_width\":\"0\"}"},
        ImageCase {"ResizeWidthTooLarge",
                   "ResizeImages",
                   {},
                   {type("outputWidth", "10001")},
                   QString(kWidthMessage)
                       + "content: {\"keep_originals\":1,\"output_format\":\"0\",\"output_quality\":\"100\","
                         "\"output_width\":\"10001\"}"},
        ImageCase {"ResizeWidthSixDigits",
                   "ResizeImages",
                   {{"output_width", "001024"}},
                   {},
                   QString(kWidthMessage)
                       + "content: {\"keep_originals\":1,\"output_format\":\"0\",\"output_quality\":\"100\","
                         "\"output_width\":\"001024\"}"},
        ImageCase {"ResizeWidthEmpty",
                   "ResizeImages",
                   {},
                   {type("outputWidth", "")},
                   QString(kWidthMessage)
                       + "content: {\"keep_originals\":1,\"output_format\":\"0\",\"output_quality\":\"100\"}"},
        // The width field is greyed out then: what it holds cannot keep the user from saving.
        ImageCase {"ResizeWidthNotCheckedWhenConvertingOnly",
                   "ResizeImages",
                   {{"convert_only", 1}, {"output_width", "0"}},
                   {},
                   "validate: pass\nsave: ok {\"convert_only\":1,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":0}\n"
                   "content: {\"convert_only\":1,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":0}"},
        ImageCase {"ResizeQualityAbove100",
                   "ResizeImages",
                   {},
                   {type("outputQuality", "101")},
                   "alert: You must enter a number between 0 and 100 for quality.\nvalidate: fail\n"
                   "content: {\"keep_originals\":1,\"output_format\":\"0\",\"output_quality\":\"101\","
                   "\"output_width\":\"1024\"}"},
        ImageCase {"ResizeEmptiedQualityBackAt100",
                   "ResizeImages",
                   {},
                   {type("outputQuality", ""), choose("outputFormat", 1), choose("outputFormat", 3)},
                   "validate: pass\nsave: ok {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":3,\"output_quality\":100,\"output_width\":1024}\n"
                   "content: {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":0,"
                   "\"output_format\":3,\"output_quality\":100,\"output_width\":1024}"},
        ImageCase {"ResizePreSelectedWithoutFolder",
                   "ResizeImages",
                   {},
                   {click("outputToPreSelectedFolderOption")},
                   "alert: You must select an output folder for resized images.\nvalidate: fail\n"
                   "content: {\"keep_originals\":1,\"output_folder_option\":2,\"output_format\":\"0\","
                   "\"output_quality\":\"100\",\"output_width\":\"1024\"}"},
        ImageCase {"ResizeDropBar",
                   "ResizeImages",
                   {{"path", "/srv/out"}, {"output_folder_option", 2}},
                   {click("outputToDropbar")},
                   "validate: pass\nsave: ok {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":3,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":1024}\n"
                   "content: {\"convert_only\":0,\"keep_originals\":1,\"output_folder_option\":3,"
                   "\"output_format\":\"0\",\"output_quality\":100,\"output_width\":1024}"},
        ImageCase {"ConvertAlwaysConvertsOnly",
                   "ConvertImages",
                   {{"convert_only", 0}, {"output_format", 2}},
                   {},
                   "validate: pass\nsave: ok {\"convert_only\":1,\"output_folder_option\":0,\"output_format\":2,"
                   "\"output_quality\":\"100\"}\n"
                   "content: {\"convert_only\":1,\"output_folder_option\":0,\"output_format\":2,"
                   "\"output_quality\":\"100\"}"},
        ImageCase {"ConvertPreSelectedWithoutFolder",
                   "ConvertImages",
                   {{"output_folder_option", "2"}},
                   {},
                   "alert: You must select an output folder for converted images.\nvalidate: fail\n"
                   "content: {\"output_folder_option\":\"2\",\"output_format\":\"0\",\"output_quality\":\"100\"}"},
        ImageCase {"TinifyWithoutKey",
                   "Tinify",
                   {},
                   {},
                   "alert: You must enter a Tinify API Key for this action.\n\nYou can get a free API key at "
                   "https://tinypng.com/developers\nvalidate: fail\ncontent: {}"},
        ImageCase {"TinifyPreSelectedWithoutFolder",
                   "Tinify",
                   {{"api_key", "k3y"}},
                   {click("outputToPreSelectedFolderOption")},
                   "alert: You must select an output folder for converted images.\nvalidate: fail\n"
                   "content: {\"api_key\":\"k3y\",\"output_folder_option\":2}"},
        ImageCase {"TinifyKeyTrimmedOnSave",
                   "Tinify",
                   {{"api_key", " k3y\n"}},
                   {},
                   "validate: pass\nsave: ok {\"api_key\":\"k3y\",\"output_folder_option\":0}\n"
                   "content: {\"api_key\":\"k3y\",\"output_folder_option\":0}"},
        ImageCase {"ImgBBWithoutKey",
                   "ImgBB",
                   {},
                   {},
                   "alert: You must enter a ImgBB API Key for this action.\n\nYou can get a free API key at "
                   "https://api.imgbb.com/\nvalidate: fail\ncontent: {}"},
        ImageCase {"ImgBBAutomaticThenAsk",
                   "ImgBB",
                   {{"api_key", "k3y"}, {"auto_delete_option", 2}, {"auto_delete_interval", 86400}},
                   {click("askDeleteEachTimeOption")},
                   "validate: pass\nsave: ok {\"api_key\":\"k3y\",\"auto_delete_option\":1}\n"
                   "content: {\"api_key\":\"k3y\",\"auto_delete_option\":1}"},
        ImageCase {"ImgBBAutomaticAgainAfterFiveMinutes",
                   "ImgBB",
                   {{"api_key", "k3y"}, {"auto_delete_option", 1}},
                   {click("autoDeleteUploadedOption")},
                   "validate: pass\nsave: ok {\"api_key\":\"k3y\",\"auto_delete_interval\":300,"
                   "\"auto_delete_option\":2}\n"
                   "content: {\"api_key\":\"k3y\",\"auto_delete_interval\":300,\"auto_delete_option\":2}"},
        ImageCase {"ImgBBIntervalChosen",
                   "ImgBB",
                   {{"api_key", "k3y"}},
                   {click("autoDeleteUploadedOption"), choose("autoDeleteInterval", 13)},
                   "validate: pass\nsave: ok {\"api_key\":\"k3y\",\"auto_delete_interval\":604800,"
                   "\"auto_delete_option\":2}\n"
                   "content: {\"api_key\":\"k3y\",\"auto_delete_interval\":604800,\"auto_delete_option\":2}"}),
    [](const ::testing::TestParamInfo<ImageCase>& info) { return std::string(info.param.name); });

TEST(ImagePaneFormats, TheQualityShowsForJpgAndWebpOnly)
{
    ImagePanes::registerPanes();
    // Format 1 is stored as text, and the quality has to be hidden as soon as the pane is built,
    // without a wait.
    PaneHarness harness("ResizeImages", {{"output_format", "1"}});
    QWidget* quality = harness.control<QWidget>("jpgQualityView");
    ASSERT_TRUE(quality);
    // isHidden tells whether the widget itself was hidden; isVisible would also be false while its
    // window is not shown.
    EXPECT_TRUE(quality->isHidden());
    // Format 3 brings the quality back and format 2 hides it again, in both cases possibly after
    // choose has returned.
    ASSERT_TRUE(harness.choose("outputFormat", 3));
    EXPECT_TRUE(waitFor([&] { return !quality->isHidden(); }));
    ASSERT_TRUE(harness.choose("outputFormat", 2));
    EXPECT_TRUE(waitFor([&] { return quality->isHidden(); }));
}

TEST(ImagePaneFormats, AStoredQualityOfZeroIsShownAsZero)
{
    ImagePanes::registerPanes();
    for (const QString& pane : {"ResizeImages", "ConvertImages"}) {
        // Zero is a real quality, not a missing value, so it must not turn into the default of
        // 100. Both panes are tried with the number and with the text: four combinations, each in
        // a pane of its own.
        for (const QVariant& stored : {QVariant(0), QVariant("0")}) {
            PaneHarness harness(pane, {{"output_format", 0}, {"output_quality", stored}});
            QLineEdit* quality = harness.control<QLineEdit>("outputQuality");
            ASSERT_TRUE(quality);
            // The Convert pane reads its format on the next turn, and names itself after it then.
            ASSERT_TRUE(
                waitFor([&] { return pane == "ResizeImages" || harness.transcript().contains("Convert to JPG"); }));
            // Read after the wait, so that the Convert pane's late look at its format has had the
            // chance to overwrite the field.
            EXPECT_EQ(quality->text(), "0") << pane.toStdString() << " " << stored.typeName();
        }
    }
}

TEST(ImagePaneFormats, ConvertImagesIsNamedAfterItsFormat)
{
    ImagePanes::registerPanes();
    PaneHarness harness("ConvertImages", {});
    // Once the pane is in place, then at every choice.
    ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("Convert to JPG"); }));
    // Chosen only once the first notification is in, which gives the transcript a fixed order, JPG
    // before PNG. With nothing stored, the pane starts on JPG.
    ASSERT_TRUE(harness.choose("outputFormat", 1));
    EXPECT_EQ(harness.transcript(),
              "notification: {\"title\":\"Convert to JPG\"}\n"
              "notification: {\"title\":\"Convert to PNG\"}\n"
              "content: {\"output_format\":1,\"output_quality\":\"100\"}");
}

TEST(ImagePaneFormats, AWidthIsForResizingOnly)
{
    ImagePanes::registerPanes();
    // The text "1" has to count as switched on, so the width is greyed out from the start. The
    // click below switches it off, and the field must be usable at once.
    PaneHarness harness("ResizeImages", {{"convert_only", "1"}});
    QLineEdit* width = harness.control<QLineEdit>("outputWidth");
    ASSERT_TRUE(width);
    EXPECT_FALSE(width->isEnabled());
    ASSERT_TRUE(harness.click("convertOnlyCheckbox"));
    EXPECT_TRUE(width->isEnabled());
}

// What is pasted into the key field with the key: the other lines of a mail, the dashes and blanks
// of a key written in groups.
TEST(TinifyKeyField, KeepsOnlyTheKeyOfWhatIsPasted)
{
    ImagePanes::registerPanes();
    // The first row takes the 22-character line out of the text around it and trims its blanks. In
    // the second, the line of 20 characters ending in a dash is passed over for the next one, 21
    // characters long. A single line written in groups is joined into AbCdEfGhIjKl1234, and a
    // short key with nothing to remove stays as it is.
    const struct
    {
        QString pasted;
        QString kept;
    } rows[] = {{"Your API key:\n  AbCdEfGhIjKlMnOpQrSt12 \nThanks", "AbCdEfGhIjKlMnOpQrSt12"},
                {"short\nAbCdEfGhIjKlMnOpQrS-\n0123456789abcdefghijK", "0123456789abcdefghijK"},
                {"AbCd-EfGh IjKl-1234", "AbCdEfGhIjKl1234"},
                {"abcDEF123", "abcDEF123"}};
    for (const auto& row : rows) {
        // A new pane for each row, so that text left by one paste cannot mix with the next.
        PaneHarness harness("Tinify", {});
        ASSERT_TRUE(harness.paste("apiKeyTextField", row.pasted));
        const QLineEdit* field = harness.control<QLineEdit>("apiKeyTextField");
        EXPECT_TRUE(waitFor([&] { return field->text() == row.kept; }))
            << row.pasted.toStdString() << " left " << field->text().toStdString();
        // The stored key has to be the cleaned one as well, not the raw paste.
        EXPECT_EQ(harness.pane().content().value("api_key").toString().toStdString(), row.kept.toStdString());
    }
}

TEST(ImgBBIntervals, OfferTheTwentyTwoDelaysWithTheStoredOneChosen)
{
    ImagePanes::registerPanes();
    // 2592000 seconds is 30 * 24 * 3600, which the list calls 1 month. Both values are stored as
    // text and still have to be recognised.
    PaneHarness harness("ImgBB", {{"auto_delete_option", "2"}, {"auto_delete_interval", "2592000"}});
    const QComboBox* intervals = harness.control<QComboBox>("autoDeleteInterval");
    ASSERT_TRUE(intervals);
    // The entries are numbered 0 to 21. Their order matters beyond this test: the table above
    // picks a week by index 13, so a delay inserted before it would shift that row.
    EXPECT_EQ(intervals->count(), 22);
    EXPECT_EQ(intervals->itemText(0), "After 5 minutes");
    EXPECT_EQ(intervals->itemText(21), "After 6 months");
    // The entry carries its delay in seconds: 15552000 is 180 * 24 * 3600, so six months are
    // counted as 180 days.
    EXPECT_EQ(intervals->itemData(21).toInt(), 15552000);
    EXPECT_EQ(intervals->currentText(), "After 1 month");
    EXPECT_TRUE(intervals->isEnabled());
    // Turning deletion off disables the list and puts it back on its first entry, so the month
    // that was stored is no longer selected.
    ASSERT_TRUE(harness.click("doNotDeleteFolderOption"));
    EXPECT_FALSE(intervals->isEnabled());
    EXPECT_EQ(intervals->currentText(), "After 5 minutes");
}

} // namespace
