/*
 * Drops real image files on stored "Resize Images" and "Convert Images" actions and checks what
 * the run leaves behind: the written files, the Trash, the Drop bar, the progress values, the
 * notifications and the reply. The fixture's helpers build the paths inside the test's own home,
 * store the action and wait for the run to finish. Parameterised suites cover output formats,
 * transparency, failures and the folder question, while single tests cover naming, progress,
 * cancelling and the search of folders. Notifications can arrive after the reply has finished, so
 * they are waited for separately.
 */
#include "../support/BuiltInRunFixture.h"
#include "../support/TestImages.h"
#include "builtin_actions/images/ImageCollector.h"
#include "engine/task/TaskStatus.h"
#include "engine/task/TaskStatusController.h"
#include "support/FileOpenGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTransform>

#include <gtest/gtest.h>

namespace {

// The thread the resize batch runs on, by its name as the kernel keeps it (15 characters).
bool imageBatchThreadRunning()
{
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The kernel ends the name with a newline, hence the trimming. A thread that ends between
        // the listing and the open has no file left to read and is passed over.
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "resize-images-q")
            return true;
    }
    return false;
}

class ImageActionsTest : public BuiltInRunFixture
{
protected:
    QString dropped(const QString& name) const { return dispatch.env.home.root() + "/dropped/" + name; }
    QString outputFolder() const { return dispatch.env.home.root() + "/out"; }
    QString trashed(const QString& name) const { return dispatch.env.home.dataHome() + "/Trash/files/" + name; }

    GridActionPtr item(const QString& type, QVariantMap options) const
    {
        return dispatch.storedGridAction(type, options);
    }

    // Drops the files, moves the clock past the wait for the output folder and waits for the end.
    std::shared_ptr<RecordingReplyTarget> run(const GridActionPtr& action, const QStringList& paths)
    {
        auto reply = drop(action, paths);
        EXPECT_TRUE(waitForFinish(*reply));
        return reply;
    }

    QStringList outputNames() const { return QDir(outputFolder()).entryList(QDir::Files, QDir::Name); }

    // The overall progress in the order it was posted, with a value repeated in direct succession
    // kept once, so a test compares the steps and not how often each was announced.
    QList<int> progressValues() const
    {
        QList<int> values;
        for (const auto& posted : dispatch.env.notifications.posted())
            if (posted.name == "QBTasksOverallProgressUpdated")
                if (const int value = posted.userInfo.value("progress").toInt();
                    values.isEmpty() || values.last() != value)
                    values.append(value);
        return values;
    }

    // Waits for at least this many notifications but returns all that were sent. Too few or too
    // many therefore both show up in the caller's comparison, which is why the wait's own result
    // is not checked.
    QStringList notificationsOnceSent(int count)
    {
        dispatch.env.runUntil([&] { return sentNotifications().size() >= count; });
        return sentNotifications();
    }
};

struct OutputCase
{
    const char* name;
    const char* action;
    QString source;
    QSize sourceSize;
    // Options are stored as text. In output_format, "0" gives JPEG, "1" PNG, "2" TIFF and "3"
    // WebP.
    QVariantMap options;
    QString output;
    Output expected;
    // How the source is marked to be turned when shown; cases that leave it out store the picture
    // upright.
    QImageIOHandler::Transformations stored = QImageIOHandler::TransformationNone;
};

class ImageOutputTest : public ImageActionsTest, public ::testing::WithParamInterface<OutputCase>
{
};

TEST_P(ImageOutputTest, WritesTheFormatAtTheSizeRuleNextToTheImage)
{
    const OutputCase& test = GetParam();
    ASSERT_TRUE(writeImage(dropped(test.source), test.sourceSize, test.stored));
    QVariantMap options = test.options;
    // These three are the same for every case: write next to the image, keep the source and use
    // quality 80. Inserting the map replaces any value a case gives under the same key, so a case
    // cannot vary them.
    options.insert({{"output_folder_option", "0"}, {"keep_originals", "1"}, {"output_quality", "80"}});
    const auto reply = run(item(test.action, options), {dropped(test.source)});

    EXPECT_EQ(reply->finishes, QList<bool> {true});
    const Output output = readOutput(dropped(test.output));
    EXPECT_EQ(output.size, test.expected.size);
    EXPECT_EQ(output.format, test.expected.format);
    // Cases that name no resolution, the WebP and TIFF ones, leave it unchecked.
    if (test.expected.dotsPerInch) {
        EXPECT_EQ(output.dotsPerInch, test.expected.dotsPerInch);
    }
    EXPECT_TRUE(QFileInfo::exists(dropped(test.source)));
    // The output shows the picture as the source is meant to be seen, not as it is stored.
    const QImage seen = test.stored.testFlag(QImageIOHandler::TransformationRotate90)
        ? testImage(test.sourceSize).transformed(QTransform().rotate(90))
        : testImage(test.sourceSize);
    // Size alone would not tell a picture turned the right way from one turned the wrong way, so
    // the position of the red sides is compared as well.
    EXPECT_EQ(redSides(QImage(dropped(test.output))), redSides(seen));
}

// The height follows the width and is cut to a whole number: 3000 x 2000 at width 1000 gives
// 666.67, so 666. Smaller images are enlarged: 1000 x 750 at width 1024 gives 768. With
// convert_only the width of 50 is ignored. The portrait photo is stored as 400 x 300 but seen as
// 300 x 400, so width 150 gives height 200. The suffix "-resized" appears where the plain name
// would be the source's own, as from b.png to PNG; c.png to WebP needs none.
const OutputCase kOutputs[] = {
    {"JpegEnlargedToWidthInItsOwnFolder",
     "Resize Images",
     "a.jpg",
     {1000, 750},
     {{"output_format", "0"}, {"output_width", "1024"}},
     "a-resized.jpg",
     {{1024, 768}, "jpeg", 72}},
    {"PngHeightTruncated",
     "Resize Images",
     "b.png",
     {3000, 2000},
     {{"output_format", "1"}, {"output_width", "1000"}},
     "b-resized.png",
     {{1000, 666}, "png", 72}},
    {"WebPFromASmallerImage",
     "Resize Images",
     "c.png",
     {400, 300},
     {{"output_format", "3"}, {"output_width", "1024"}},
     "c.webp",
     {{1024, 768}, "webp"}},
    {"TiffAtItsOwnSize",
     "Resize Images",
     "d.webp",
     {300, 200},
     {{"output_format", "2"}, {"output_width", "50"}, {"convert_only", "1"}},
     "d.tiff",
     {{300, 200}, "tiff"}},
    {"PortraitPhotoComesOutUpright",
     "Resize Images",
     "e.jpg",
     {400, 300},
     {{"output_format", "0"}, {"output_width", "150"}},
     "e-resized.jpg",
     {{150, 200}, "jpeg", 72},
     QImageIOHandler::TransformationRotate90},
    {"HeicConvertedToPng",
     "Convert Images",
     "image.heic",
     {64, 48},
     {{"output_format", "1"}, {"convert_only", "1"}},
     "image.png",
     {{64, 48}, "png", 72}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageOutputTest, ::testing::ValuesIn(kOutputs), [](const auto& info) {
    return std::string(info.param.name);
});

struct TransparencyCase
{
    const char* name;
    const char* outputFormat;
    QString output;
    // What the transparent half and the half-transparent black half look like in the output; only
    // the alpha counts where it is 0.
    QRgb transparent;
    QRgb translucent;
};

class TransparencyTest : public ImageActionsTest, public ::testing::WithParamInterface<TransparencyCase>
{
};

// Within what lossy formats change.
void expectColourNear(QRgb actual, QRgb expected, const char* where)
{
    constexpr int kTolerance = 4;
    EXPECT_NEAR(qAlpha(actual), qAlpha(expected), kTolerance) << where;
    // The colour of a fully transparent pixel cannot be seen and formats may store anything there,
    // so it is not compared.
    if (qAlpha(expected) == 0)
        return;
    EXPECT_NEAR(qRed(actual), qRed(expected), kTolerance) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), kTolerance) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), kTolerance) << where;
}

TEST_P(TransparencyTest, FormatsWithoutAlphaShowThePictureOnWhite)
{
    const TransparencyCase& test = GetParam();
    // The invisible half holds red, which no output may show.
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 0));
    // The right half, from x = 20 on, becomes black at about half opacity.
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, 128));
    // QImage::save does not create missing folders.
    QDir().mkpath(dropped(""));
    ASSERT_TRUE(picture.save(dropped("clear.png")));
    const auto reply = run(item("Convert Images",
                                {{"output_format", test.outputFormat},
                                 {"convert_only", "1"},
                                 {"keep_originals", "1"},
                                 {"output_quality", "100"},
                                 {"output_folder_option", "0"}}),
                           {dropped("clear.png")});

    EXPECT_EQ(reply->finishes, QList<bool> {true});
    // One common format gives JPEG pixels an alpha of 255, the value qRgb puts into the expected
    // colours.
    const QImage output = QImage(dropped(test.output)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(output.size(), QSize(40, 20));
    // The samples lie 15 and 10 pixels away from the edge at x = 20, so that blurring by a lossy
    // format at the edge does not reach them.
    expectColourNear(output.pixel(5, 10), test.transparent, "transparent half");
    expectColourNear(output.pixel(30, 10), test.translucent, "half-transparent half");
}

// On white, black at alpha 128 lets 255 - 128 = 127 of the white through, which gives the grey
// expected of JPEG. The other formats keep the alpha itself. The PNG output cannot be called
// clear.png, since that is the source, and so gets "-converted".
const TransparencyCase kTransparencies[] = {
    {"JpegOnWhite", "0", "clear.jpg", qRgb(255, 255, 255), qRgb(127, 127, 127)},
    {"PngKeepsTheAlpha", "1", "clear-converted.png", qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128)},
    {"TiffKeepsTheAlpha", "2", "clear.tiff", qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128)},
    {"WebPKeepsTheAlpha", "3", "clear.webp", qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128)},
};

INSTANTIATE_TEST_SUITE_P(Cases, TransparencyTest, ::testing::ValuesIn(kTransparencies), [](const auto& info) {
    return std::string(info.param.name);
});

// Two sources with the same base name are written to one folder, twice. The first run uses up
// a.jpg and a-converted.jpg, so the second has to go on with -2 and -3. The expected lists are in
// the listing's name order, not in the order of writing.
TEST_F(ImageActionsTest, TakenNamesGetTheSuffixAndThenANumberSoNothingIsReplaced)
{
    ASSERT_TRUE(writeImage(dropped("png/a.png"), {20, 10}));
    ASSERT_TRUE(writeImage(dropped("heic/a.heic"), {20, 10}));
    const GridActionPtr action = item("Convert Images",
                                      {{"output_format", "0"},
                                       {"convert_only", "1"},
                                       {"keep_originals", "1"},
                                       {"output_folder_option", "2"},
                                       {"path", outputFolder()}});
    QDir().mkpath(outputFolder());
    const QStringList sources {dropped("png/a.png"), dropped("heic/a.heic")};
    run(action, sources);
    EXPECT_EQ(outputNames(), QStringList({"a-converted.jpg", "a.jpg"}));
    const QDateTime firstWritten = QFileInfo(outputFolder() + "/a.jpg").lastModified();

    run(action, sources);
    EXPECT_EQ(outputNames(), QStringList({"a-converted-2.jpg", "a-converted-3.jpg", "a-converted.jpg", "a.jpg"}));
    // An unchanged modification time shows that the second run did not write over the first run's
    // file.
    EXPECT_EQ(QFileInfo(outputFolder() + "/a.jpg").lastModified(), firstWritten);
    EXPECT_EQ(notificationsOnceSent(2),
              QStringList({"Convert Images Completed|Conversion Successful",
                           "Convert Images Completed|Conversion Successful"}));
}

TEST_F(ImageActionsTest, SevenImagesMoveTheBarInSevenSteps)
{
    QStringList sources;
    for (int index = 1; index <= 7; ++index) {
        sources.append(dropped(QString("p%1.png").arg(index)));
        ASSERT_TRUE(writeImage(sources.last(), {30, 20}));
    }
    QDir().mkpath(outputFolder());
    const auto reply = run(item("Resize Images",
                                {{"output_format", "1"},
                                 {"output_width", "15"},
                                 {"keep_originals", "1"},
                                 {"output_quality", "100"},
                                 {"output_folder_option", "2"},
                                 {"path", outputFolder()}}),
                           sources);
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    // After image n the bar stands at 100 * n / 7, cut to a whole number: the fourth gives 57.14,
    // so 57, and the sixth 85.71, so 85.
    EXPECT_EQ(progressValues(), QList<int>({14, 28, 42, 57, 71, 85, 100}));
    EXPECT_EQ(outputNames().size(), 7);
}

TEST_F(ImageActionsTest, ANewOutputFolderHandsExactlyTheOutputsToTheDropBar)
{
    ASSERT_TRUE(writeImage(dropped("first.png"), {40, 30}));
    ASSERT_TRUE(writeImage(dropped("second.jpg"), {40, 30}));
    // Has an image's extension but no image data, so it is collected with the others and fails
    // only when it is read. It stands between two good images to show that the run goes on after a
    // failure.
    QFile broken(dropped("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    run(item("Resize Images",
             {{"output_format", "3"},
              {"output_width", "20"},
              {"keep_originals", "0"},
              {"output_quality", "70"},
              {"output_folder_option", "3"}}),
        {dropped("first.png"), dropped("broken.png"), dropped("second.jpg")});

    ASSERT_EQ(dispatch.env.dropbarAdditions.size(), 1);
    const QStringList outputs = dispatch.env.dropbarAdditions.first();
    ASSERT_EQ(outputs.size(), 2);
    // The run makes up the folder's name, so the test takes it from the first output and checks
    // only its parent and its prefix.
    const QFileInfo folder(QFileInfo(outputs.first()).path());
    EXPECT_EQ(folder.path(), dispatch.env.home.supportFolder() + "/Action Outputs");
    EXPECT_TRUE(folder.fileName().startsWith("QbActionOutput-"));
    EXPECT_EQ(outputs, QStringList({folder.filePath() + "/first.webp", folder.filePath() + "/second.webp"}));
    // The failed image must not leave a partial file behind.
    EXPECT_EQ(QDir(folder.filePath()).entryList(QDir::Files).size(), 2);
    // Only the sources whose output was written went to the Trash.
    EXPECT_TRUE(QFileInfo::exists(trashed("first.png")));
    EXPECT_TRUE(QFileInfo::exists(trashed("second.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dropped("broken.png")));
    // One failure among three does not fail the run: the title still says completed, and the body
    // counts the failure and names the file with its reason.
    EXPECT_EQ(notificationsOnceSent(1),
              QStringList {"Resize Images Completed|Resize Successful\n1 of 3 images could not be written\n"
                           "broken.png: Unsupported image format"});
}

struct FailureCase
{
    const char* name;
    QStringList files;
    QVariantMap options;
    // What the folder picker returns if it is asked; an empty list stands for a cancelled panel.
    QStringList folderAnswer;
    QString notification;
    // Whether the run got far enough to post progress. Failures found before the first image is
    // worked on post none.
    bool rowShown;
};

class ImageFailureTest : public ImageActionsTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(ImageFailureTest, TheRunFailsWithItsReason)
{
    const FailureCase& test = GetParam();
    QStringList paths;
    for (const QString& name : test.files)
        paths.append(dispatch.makeFile(name));
    dispatch.env.folderPicker.queueAnswer(test.folderAnswer);
    const auto reply = run(item("Resize Images", test.options), paths);

    EXPECT_EQ(reply->finishes, QList<bool> {false});
    EXPECT_EQ(notificationsOnceSent(1), QStringList {test.notification});
    // The exit status has to agree with the reply, since the two are reported separately.
    EXPECT_EQ(dispatch.env.notifications.last("QBTaskShowExitStatus").value("success"), false);
    EXPECT_EQ(dispatch.env.notifications.count("QBTasksOverallProgressUpdated") > 0, test.rowShown);
    EXPECT_TRUE(dispatch.env.dropbarAdditions.isEmpty());
}

// Without output_folder_option the run asks the folder picker where to write.
const QVariantMap kPngOptions {{"output_format", "1"}, {"output_width", "10"}, {"keep_originals", "0"}};

// Writing next to the image needs no folder question, so the run gets as far as the image itself.
const QVariantMap kNextToImage {{"output_format", "1"}, {"output_width", "10"}, {"output_folder_option", "0"}};

// The first three cases stop before any image is worked on: nothing collected, no folder picked,
// or option "2" without a path. photo.PNG still reaches the folder question because a dropped
// file's extension is matched in lower case. Only the last case opens an image, so it alone shows
// progress and lists the file with its reason.
const FailureCase kFailures[] = {
    {"NoImagesFound",
     {"notes.txt", "scan.tif", "empty folder/"},
     kPngOptions,
     {},
     "Resize Images Failed|No images found",
     false},
    {"PanelCancelled",
     {"photo.PNG"},
     kPngOptions,
     {},
     "Resize Images Failed|You must choose a destination folder",
     false},
    {"FixedFolderNotSet",
     {"photo.png"},
     {{"output_format", "1"}, {"output_width", "10"}, {"output_folder_option", "2"}},
     {},
     "Resize Images Failed|You must choose a destination folder",
     false},
    {"EveryImageFailed",
     {"empty.png"},
     kNextToImage,
     {},
     "Resize Images Failed|No image could be resized\nempty.png: Unsupported image format",
     true},
};

INSTANTIATE_TEST_SUITE_P(Cases, ImageFailureTest, ::testing::ValuesIn(kFailures), [](const auto& info) {
    return std::string(info.param.name);
});

// Only the format is given, so the other options take their fallbacks: a width of 100, which turns
// 1000 x 500 into 100 x 50, the source moved to the Trash, and a question for the folder.
TEST_F(ImageActionsTest, ConvertImagesDefaultsResizeTo100PixelsAndTrashTheSource)
{
    ASSERT_TRUE(writeImage(dropped("wide.png"), {1000, 500}));
    QDir().mkpath(outputFolder());
    // The answer has to be queued before the run, which asks for the folder while the test is
    // waiting.
    dispatch.env.folderPicker.queueAnswer({outputFolder()});
    const auto reply = run(item("Convert Images", {{"output_format", "0"}}), {dropped("wide.png")});

    EXPECT_EQ(reply->finishes, QList<bool> {true});
    ASSERT_EQ(dispatch.env.folderPicker.requests().size(), 1U);
    const FilePicker::Request& request = dispatch.env.folderPicker.requests().front();
    EXPECT_EQ(request.kind, FilePicker::Kind::Folder);
    EXPECT_EQ(request.title, "Choose an output folder for the converted image.");
    // The test's home has no desktop folder.
    EXPECT_EQ(request.directory, dispatch.env.home.home());
    EXPECT_EQ(readOutput(outputFolder() + "/wide.jpg").size, QSize(100, 50));
    EXPECT_FALSE(QFileInfo::exists(dropped("wide.png")));
    EXPECT_TRUE(QFileInfo::exists(trashed("wide.png")));
    // Without convert_only the body speaks of resizing even for Convert Images; with it, the body
    // is "Conversion Successful".
    EXPECT_EQ(notificationsOnceSent(1), QStringList {"Convert Images Completed|Resize Successful"});
}

struct FolderQuestionCase
{
    const char* name;
    // The desktop folder the user's folder settings name ("$HOME/Desktop" without any); empty for none.
    QString desktopSetting;
    bool desktopExists;
    QString expectedStart;
};

class FolderQuestionTest : public ImageActionsTest, public ::testing::WithParamInterface<FolderQuestionCase>
{
};

TEST_P(FolderQuestionTest, StartsInTheDesktopFolderWhenItExistsElseHome)
{
    const FolderQuestionCase& test = GetParam();
    const QString home = dispatch.env.home.home();
    const QString desktop = test.desktopSetting.isEmpty() ? "Desktop" : test.desktopSetting;
    if (!test.desktopSetting.isEmpty()) {
        // The stream is local to this block, so the settings are flushed and closed before the run
        // can read them.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        dirs.write(("XDG_DESKTOP_DIR=\"$HOME/" + test.desktopSetting + "\"\n").toUtf8());
    }
    if (test.desktopExists) {
        ASSERT_TRUE(QDir(home).mkpath(desktop));
    }
    ASSERT_TRUE(writeImage(dropped("a.png"), {20, 10}));
    ASSERT_TRUE(writeImage(dropped("b.png"), {20, 10}));
    // No answer is queued and the result is ignored: the test looks only at how the question was
    // put.
    run(item("Resize Images", {{"output_format", "1"}, {"output_width", "10"}}), {dropped("a.png"), dropped("b.png")});

    ASSERT_EQ(dispatch.env.folderPicker.requests().size(), 1U);
    const FilePicker::Request& request = dispatch.env.folderPicker.requests().front();
    EXPECT_EQ(request.directory, home + test.expectedStart);
    EXPECT_TRUE(QFileInfo(request.directory).isDir());
    // Two images were dropped, so the title uses the plural; a single image gets "the converted
    // image".
    EXPECT_EQ(request.title, "Choose an output folder for the converted images.");
    EXPECT_EQ(request.fieldLabel, "Output folder:");
}

// The expected start is added to the home path, so an empty one means home itself.
const FolderQuestionCase kFolderQuestions[] = {
    {"DesktopFolder", {}, true, "/Desktop"},
    {"NoDesktopFolder", {}, false, ""},
    {"DesktopNamedInTheUsersFolderSettings", "Schreibtisch", true, "/Schreibtisch"},
    {"NamedDesktopMissing", "Schreibtisch", false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FolderQuestionTest, ::testing::ValuesIn(kFolderQuestions), [](const auto& info) {
    return std::string(info.param.name);
});

TEST_F(ImageActionsTest, CancellingFinishesTheImageUnderWayAndTouchesNoMore)
{
    QStringList sources;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
        sources.append(dropped(name));
        ASSERT_TRUE(writeImage(sources.last(), {30, 20}));
    }
    // The third image is held as it is opened, so the batch is surely at work on it when the test
    // cancels, and goes on only when the test lets it.
    FileOpenGate gate(sources.at(2));
    ASSERT_TRUE(gate.isValid()) << gate.errorString().toStdString();
    QDir().mkpath(outputFolder());
    // Uses drop and not run, because run would wait for an end that cannot come while the gate
    // holds the third image.
    const auto reply = drop(item("Resize Images",
                                 {{"output_format", "1"},
                                  {"output_width", "10"},
                                  {"keep_originals", "0"},
                                  {"output_quality", "100"},
                                  {"output_folder_option", "2"},
                                  {"path", outputFolder()}}),
                            sources);
    std::shared_ptr<TaskStatus> row;
    ASSERT_TRUE(dispatch.env.runUntil([&] {
        const auto& rows = TaskStatusController::sharedTaskStatusController().taskStatuses();
        row = rows.isEmpty() ? nullptr : rows.first();
        // Both conditions are needed: the text shows that the batch has reached the third image,
        // the gate that its file is really being opened.
        return row && row->statusText() == "Resizing c.png..." && gate.isHolding();
    }));
    // Cancelling has to come before the release; the other way round, the batch could move on to
    // d.png before it hears of the cancel.
    row->cancel();
    gate.release();
    ASSERT_TRUE(waitForFinish(*reply));
    // The task ends at the cancel; the batch's thread ends after the image under way.
    ASSERT_TRUE(dispatch.env.runUntil([] { return !imageBatchThreadRunning(); }));

    // The batch thread has ended by now, so the list is final. The image under way is completed,
    // including the move of its source to the Trash, while d.png and e.png stay where they were.
    EXPECT_EQ(outputNames(), QStringList({"a.png", "b.png", "c.png"}));
    EXPECT_TRUE(QFileInfo::exists(sources.at(3)));
    EXPECT_TRUE(QFileInfo::exists(sources.at(4)));
    EXPECT_TRUE(QFileInfo::exists(trashed("c.png")));
    EXPECT_TRUE(dispatch.env.dropbarAdditions.isEmpty());
    EXPECT_TRUE(sentNotifications().isEmpty());
    EXPECT_EQ(dispatch.env.notifications.last("QBTaskShowExitStatus").value("success"), false);
    // A cancel is no success: the command line hears that the run was cancelled.
    EXPECT_EQ(reply->responses, QStringList {"Error: The run was cancelled."});
    EXPECT_EQ(reply->finishes, QList<bool> {false});
}

TEST_F(ImageActionsTest, FoldersAreSearchedWithTheExtensionAsWrittenDroppedFilesLowerCased)
{
    // Later checks pick files by their place in this list: 0 is top.png, 1 is x.heic and the last
    // is Loose.JPG.
    const QStringList made {dispatch.makeFile("tree/top.png"),       dispatch.makeFile("tree/deep/down/x.heic"),
                            dispatch.makeFile("tree/Photo.JPG"),     dispatch.makeFile("tree/.hidden.png"),
                            dispatch.makeFile("tree/.hidden/y.png"), dispatch.makeFile("tree/scan.tif"),
                            dispatch.makeFile("Loose.JPG")};
    QStringList found = ImageCollector::imagePathsFromDroppedURLs(
        {QUrl::fromLocalFile(made.last()), QUrl::fromLocalFile(dropped("tree"))});
    // takeFirst must not be called on an empty list.
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.takeFirst(), made.last());
    // The order within a searched folder is not part of the check, but the loose file, dropped
    // first, has to come first. Photo.JPG, scan.tif and both hidden entries are left out.
    found.sort();
    EXPECT_EQ(found, QStringList({made.at(1), made.at(0)}));
}

} // namespace
