/*
 * Drives the image actions from their settings panes through to the written file. Steps are played
 * on a pane, its validated and saved values are stored as a grid action, and that action is run on
 * a real image. What a pane saves and what the run reads are thus checked against each other,
 * without option values written by hand. Only the last test skips the pane and stores its options
 * directly, to compare text with numbers.
 */
#include "../support/BuiltInRunFixture.h"
#include "../support/TestImages.h"
#include "action_editing/panes/ImagePanes.h"
#include "action_editing/support/PaneHarness.h"
#include "engine/catalogue/ActionFileParser.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The image actions set up as a user sets them up, through their own panes, then run on a real file
// with the option values those panes saved, stored in and read back from the grid database.
class ImagePaneRunTest : public BuiltInRunFixture
{
protected:
    // The panes are registered before setUp can build a harness for one of them.
    ImagePaneRunTest() { ImagePanes::registerPanes(); }

    QString dropped(const QString& name) const { return dispatch.env.home.root() + "/dropped/" + name; }
    QString trashed(const QString& name) const { return dispatch.env.home.dataHome() + "/Trash/files/" + name; }

    // What the action's pane saves after the user's steps, as a grid item stored in the database.
    GridActionPtr setUp(const QString& action, const std::function<bool(PaneHarness&)>& steps)
    {
        PaneHarness pane(ActionFileParser::sharedActionFileParser().getActionWithType(action), {});
        // EXPECT is used here because ASSERT returns without a value, which a function that
        // returns an item does not allow. A failed step is therefore recorded and the set-up
        // carries on.
        EXPECT_TRUE(steps(pane)) << "a step found no control";
        EXPECT_TRUE(pane.validate()) << pane.transcript().toStdString();
        EXPECT_TRUE(pane.save()) << pane.transcript().toStdString();
        return dispatch.storedGridAction(action, pane.saved());
    }

    bool run(const GridActionPtr& item, const QString& source)
    {
        const auto reply = drop(item, {source});
        // True only if the run ended in time and reported exactly one finish, a successful one.
        return waitForFinish(*reply) && reply->finishes == QList<bool> {true};
    }
};

struct PaneRunCase
{
    const char* name;
    const char* action;
    // Returns false when a control was not found, so a renamed control fails the test and does not
    // pass as an unchanged default.
    std::function<bool(PaneHarness&)> steps;
    QString source;
    QSize sourceSize;
    QString output;
    Output expected;
    bool originalKept;
};

class PaneRunTest : public ImagePaneRunTest, public ::testing::WithParamInterface<PaneRunCase>
{
};

TEST_P(PaneRunTest, TheActionWritesWhatItsPaneWasSetTo)
{
    const PaneRunCase& test = GetParam();
    ASSERT_TRUE(writeImage(dropped(test.source), test.sourceSize));
    const GridActionPtr item = setUp(test.action, test.steps);
    ASSERT_TRUE(item);

    ASSERT_TRUE(run(item, dropped(test.source)));
    const Output output = readOutput(dropped(test.output));
    EXPECT_EQ(output.size, test.expected.size);
    EXPECT_EQ(output.format, test.expected.format);
    EXPECT_EQ(QFileInfo::exists(dropped(test.source)), test.originalKept);
    // The source has to be in exactly one of two places, its own folder or the Trash, so a deleted
    // original fails as well.
    EXPECT_EQ(QFileInfo::exists(trashed(test.source)), !test.originalKept);
}

bool defaults(PaneHarness&)
{
    return true;
}

// Resize starts with a width of 1024: 2000 * 1024 / 3000 is 682.67, cut to 682, and a typed 800
// gives 533. With the convert-only box ticked, the emptied width neither blocks validation nor
// changes the size, and the suffix becomes "-converted". Convert leaves 800 x 600 as it is.
const PaneRunCase kPaneRuns[] = {
    {"ResizeAtItsDefaults",
     "Resize Images",
     defaults,
     "big.jpg",
     {3000, 2000},
     "big-resized.jpg",
     {{1024, 682}, "jpeg"},
     true},
    {"ResizeToATypedWidth",
     "Resize Images",
     [](PaneHarness& pane) { return pane.setField("outputWidth", "800"); },
     "big.jpg",
     {3000, 2000},
     "big-resized.jpg",
     {{800, 533}, "jpeg"},
     true},
    {"ResizeToAChosenFormat",
     "Resize Images",
     [](PaneHarness& pane) { return pane.choose("outputFormat", 1); },
     "big.jpg",
     {3000, 2000},
     "big.png",
     {{1024, 682}, "png"},
     true},
    {"ResizeConvertingOnlyWithTheGreyedWidthEmptied",
     "Resize Images",
     [](PaneHarness& pane) { return pane.setField("outputWidth", "") && pane.click("convertOnlyCheckbox"); },
     "big.jpg",
     {3000, 2000},
     "big-converted.jpg",
     {{3000, 2000}, "jpeg"},
     true},
    {"ResizeWithoutKeepingTheOriginal",
     "Resize Images",
     [](PaneHarness& pane) { return pane.click("keepOriginalsCheckbox"); },
     "big.jpg",
     {3000, 2000},
     "big-resized.jpg",
     {{1024, 682}, "jpeg"},
     false},
    // The Convert pane offers no switch for the originals: a conversion replaces them.
    {"ConvertAtItsDefaults",
     "Convert Images",
     defaults,
     "photo.png",
     {800, 600},
     "photo.jpg",
     {{800, 600}, "jpeg"},
     false},
    {"ConvertToAChosenFormat",
     "Convert Images",
     [](PaneHarness& pane) { return pane.choose("outputFormat", 3); },
     "photo.png",
     {800, 600},
     "photo.webp",
     {{800, 600}, "webp"},
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, PaneRunTest, ::testing::ValuesIn(kPaneRuns), [](const auto& info) {
    return std::string(info.param.name);
});

// Writes the same kind of picture at quality 5 and at 100 and compares the file sizes, since the
// quality cannot be read back directly. The file names differ so that the two outputs do not get
// in each other's way.
TEST_F(ImagePaneRunTest, TheQualityTypedInThePaneIsTheQualityWritten)
{
    qint64 sizes[2] = {};
    const char* qualities[] = {"5", "100"};
    for (int at = 0; at < 2; ++at) {
        const QString source = dropped(QString("q%1.png").arg(qualities[at]));
        ASSERT_TRUE(writeImage(source, {600, 400}));
        const GridActionPtr item
            = setUp("Resize Images", [&](PaneHarness& pane) { return pane.setField("outputQuality", qualities[at]); });
        ASSERT_TRUE(item && run(item, source));
        sizes[at] = QFileInfo(dropped(QString("q%1.jpg").arg(qualities[at]))).size();
    }
    // A missing file has size 0 and would otherwise pass as the smaller one.
    EXPECT_GT(sizes[0], 0);
    EXPECT_LT(sizes[0], sizes[1]);
}

TEST_F(ImagePaneRunTest, TheOutputFolderChosenInThePaneIsAskedForAtTheRun)
{
    ASSERT_TRUE(writeImage(dropped("big.jpg"), {300, 200}));
    const QString folder = dispatch.env.home.root() + "/chosen";
    QDir().mkpath(folder);
    // Queued before the run, because the pane stores only the choice to be asked, not a folder.
    dispatch.env.folderPicker.queueAnswer({folder});
    const GridActionPtr item
        = setUp("Resize Images", [](PaneHarness& pane) { return pane.click("outputToSelectFolderOption"); });
    ASSERT_TRUE(item && run(item, dropped("big.jpg")));
    EXPECT_EQ(dispatch.env.folderPicker.requests().size(), 1U);
    // In another folder the plain name is free, so no suffix is added. The height is 200 * 1024 /
    // 300 = 682.67, cut to 682.
    EXPECT_EQ(readOutput(folder + "/big.jpg").size, QSize(1024, 682));
}

// Option values may be stored as strings or as numbers and booleans; both must give the same
// output, here 1000 x 800 brought to 500 x 400 as PNG.
TEST_F(ImagePaneRunTest, RowsStoredAsTextAndAsNumbersRunAlike)
{
    const QVariantMap asText {{"output_format", "1"},  {"output_quality", "80"},      {"output_width", "500"},
                              {"keep_originals", "1"}, {"output_folder_option", "0"}, {"convert_only", "0"}};
    const QVariantMap asNumbers {{"output_format", 1},  {"output_quality", 80},      {"output_width", 500},
                                 {"keep_originals", 1}, {"output_folder_option", 0}, {"convert_only", false}};
    for (const auto& [name, options] : {std::pair {"text", asText}, std::pair {"numbers", asNumbers}}) {
        // Each round has its own source name, so the second cannot pass on the output of the
        // first.
        const QString source = dropped(QString("%1.jpg").arg(name));
        ASSERT_TRUE(writeImage(source, {1000, 800}));
        ASSERT_TRUE(run(dispatch.storedGridAction("Resize Images", options), source)) << name;
        const Output output = readOutput(dropped(QString("%1.png").arg(name)));
        EXPECT_EQ(output.size, QSize(500, 400)) << name;
        EXPECT_EQ(output.format, "png") << name;
    }
}

} // namespace
