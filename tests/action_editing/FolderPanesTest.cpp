/*
 * Checks the panes that ask for a folder or an application by replaying a user's clicks through a
 * PaneHarness. The table-driven suite compares whole transcripts of validating and saving, while
 * the separate tests look at labels, radio buttons and what the file picker hands back. The panes
 * are registered before a harness is built, since it finds its pane by name. Where a picker is
 * involved, its answer is queued before the click and the pane's reaction is waited for.
 */
#include "action_editing/panes/FolderPanes.h"

#include "engine/catalogue/OptionsPane.h"
#include "platform/gui/FilePickerRecorder.h"
#include "support/PaneHarness.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct FolderCase
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    QString pane;
    QVariantMap content;
    // Outlets clicked in turn, before the pane is validated and saved.
    QStringList clicked;
    // Everything the pane is expected to report, in order: an alert if there is one, the result of
    // validating, the save if it took place, and the content at the end.
    QString transcript;
};

class FolderPaneChecks : public ::testing::TestWithParam<FolderCase>
{
protected:
    static void SetUpTestSuite() { FolderPanes::registerPanes(); }
};

TEST_P(FolderPaneChecks, ValidateAndSaveWhatTheUserChose)
{
    const FolderCase& row = GetParam();
    PaneHarness harness(row.pane, row.content);
    for (const QString& outlet : row.clicked)
        ASSERT_TRUE(harness.click(outlet)) << outlet.toStdString();
    // Saving follows only a pass, so a row that ends in an alert has no save line, and its content
    // is what the pane held without one.
    if (harness.validate())
        harness.save();
    EXPECT_EQ(harness.transcript().toStdString(), row.transcript.toStdString());
}

// The rows also fix the types of the stored values. ModificationAskEachTimeDropsTheFolder starts
// with the text "2" and a path; the click makes the option the number 1, and no path is left after
// the save. A stored option of 5 is saved as 0, while keep_originals keeps its stored 0 instead of
// falling back to 1. In InstallApplicationSwitchesOn the untouched "0" stays text, and the missing
// trash_source is filled in as 1. The pre-selected folder option needs a path; the drop bar option
// does not.
INSTANTIATE_TEST_SUITE_P(
    Panes,
    FolderPaneChecks,
    ::testing::Values(
        FolderCase {"ChooseFolderWithoutFolder",
                    "ChooseFolder",
                    {},
                    {},
                    "alert: You must select a destination folder.\nvalidate: fail\ncontent: {}"},
        FolderCase {"TildeFolderSavedUnchanged",
                    "ChooseFolder",
                    {{"path", "~/Downloads"}},
                    {},
                    "validate: pass\nsave: ok {\"path\":\"~/Downloads\"}\ncontent: {\"path\":\"~/Downloads\"}"},
        FolderCase {"RenameWithoutFolder",
                    "ChooseFolderRename",
                    {{"open_renamed_files", 1}},
                    {},
                    "alert: You must select a destination folder.\nvalidate: fail\n"
                    "content: {\"open_renamed_files\":1}"},
        FolderCase {"VideoDownloaderWithoutFolder",
                    "VideoDownloader",
                    {},
                    {},
                    "alert: You must select a destination folder.\nvalidate: fail\ncontent: {}"},
        FolderCase {"ApplicationMissing",
                    "ChooseApplication",
                    {},
                    {},
                    "alert: You must select an application.\nvalidate: fail\ncontent: {}"},
        FolderCase {"ModificationAskEachTimeDropsTheFolder",
                    "FileModification",
                    {{"output_folder_option", "2"}, {"path", "/srv/out"}},
                    {"outputToSelectFolderOption"},
                    "validate: pass\nsave: ok {\"keep_originals\":1,\"output_folder_option\":1}\n"
                    "content: {\"keep_originals\":1,\"output_folder_option\":1}"},
        FolderCase {"ModificationUnknownOptionSavesNone",
                    "FileModification",
                    {{"output_folder_option", 5}, {"keep_originals", 0}},
                    {},
                    "validate: pass\nsave: ok {\"keep_originals\":0,\"output_folder_option\":0}\n"
                    "content: {\"keep_originals\":0,\"output_folder_option\":0}"},
        FolderCase {"ModificationPreSelectedWithoutFolder",
                    "FileModification",
                    {},
                    {"outputToPreSelectedFolderOption"},
                    "alert: You must select an output folder for modified files.\nvalidate: fail\n"
                    "content: {\"keep_originals\":1,\"output_folder_option\":2}"},
        FolderCase {"ModificationDropBarWithoutFolder",
                    "FileModification",
                    {},
                    {"outputToDropbarOption"},
                    "validate: pass\nsave: ok {\"keep_originals\":1,\"output_folder_option\":3}\n"
                    "content: {\"keep_originals\":1,\"output_folder_option\":3}"},
        FolderCase {"InstallApplicationSwitchesOn",
                    "InstallApplication",
                    {{"force_main_applications_folder", "0"}},
                    {},
                    "validate: pass\nsave: ok {\"force_main_applications_folder\":\"0\",\"trash_source\":1}\n"
                    "content: {\"force_main_applications_folder\":\"0\",\"trash_source\":1}"},
        FolderCase {"FinderPathQuotesTurnedOff",
                    "FinderPath",
                    {},
                    {"enclosePathsInQuotesCheckbox"},
                    "validate: pass\nsave: ok {\"enclose_paths_in_quotes\":0}\n"
                    "content: {\"enclose_paths_in_quotes\":0}"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(FolderPaneLabels, ShowTheChoiceWithTheHomeFolderSpelledOutOrAskForOne)
{
    // These plain tests have no fixture, so each registers the panes itself; registering has to
    // bear being repeated in one process.
    FolderPanes::registerPanes();
    const struct
    {
        QString pane;
        QString outlet;
        QVariantMap content;
        // A leading ~ is spelled out for the label alone: "~/Downloads" is shown under the real
        // home folder, though the table above expects it to be saved unchanged.
        QString shown;
    } rows[] = {{"ChooseFolder", "folderName", {{"path", "~/Downloads"}}, QDir::homePath() + "/Downloads"},
                {"ChooseFolder", "folderName", {}, "Select a destination folder"},
                {"ChooseFolderRename", "folderName", {{"path", "/srv/renamed"}}, "/srv/renamed"},
                {"ChooseApplication", "appName", {}, "Select an application"},
                {"FileModification",
                 "folderPathLabel",
                 {{"output_folder_option", 2}, {"path", "~/out"}},
                 QDir::homePath() + "/out"},
                {"FileModification", "folderPathLabel", {{"output_folder_option", 1}}, "No folder selected"}};
    for (const auto& row : rows) {
        PaneHarness harness(row.pane, row.content);
        const QLabel* label = harness.control<QLabel>(row.outlet);
        ASSERT_TRUE(label) << row.outlet.toStdString();
        EXPECT_EQ(label->text(), row.shown) << row.pane.toStdString();
    }
}

TEST(FolderPaneLabels, AStoredOptionOutsideTheFourSwitchesNoRadioOn)
{
    FolderPanes::registerPanes();
    // The option is stored as text here. As 5 matches none of the four buttons, not even the first
    // may be switched on as a fallback.
    PaneHarness harness("FileModification", {{"output_folder_option", "5"}});
    for (const char* outlet : {"outputToSourceFolderOption", "outputToSelectFolderOption",
                               "outputToPreSelectedFolderOption", "outputToDropbarOption"}) {
        const QRadioButton* radio = harness.control<QRadioButton>(outlet);
        ASSERT_TRUE(radio) << outlet;
        EXPECT_FALSE(radio->isChecked()) << outlet;
    }
}

// The folder chosen in the picker is the action's "path", and the window hears of it to name the action.
TEST(FolderPaneChoice, TheChosenFolderIsStoredAndPostedToTheWindow)
{
    FolderPanes::registerPanes();
    FilePickerRecorder picker;
    // Queued before the click, so that the recorder has an answer ready when the pane asks.
    picker.queueAnswer({"/srv/projects"});
    PaneHarness harness("ChooseFolder", {});
    ASSERT_TRUE(harness.click("chooseButton"));
    // The answer may reach the pane after the click has returned, hence the wait on the label.
    ASSERT_TRUE(waitFor([&] { return harness.control<QLabel>("folderName")->text() == "/srv/projects"; }));
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests().front().kind, FilePicker::Kind::Folder);
    // With no path stored yet, the picker has to start in the home folder.
    EXPECT_EQ(picker.requests().front().directory, QDir::homePath());
    EXPECT_TRUE(harness.validate());
    // The notification stands before the validation, and the content holds the path although save
    // was not called: choosing is enough to store it.
    EXPECT_EQ(harness.transcript(),
              "notification: {\"path\":\"/srv/projects\"}\nvalidate: pass\n"
              "content: {\"path\":\"/srv/projects\"}");
}

// Applications are desktop entries: the picker offers them, and the label shows the entry's name.
TEST(FolderPaneChoice, AnApplicationIsChosenAsItsDesktopEntryAndShownByItsName)
{
    FolderPanes::registerPanes();
    QTemporaryDir folder;
    const QString entry = folder.filePath("org.example.Viewer.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Picture Viewer\nExec=viewer %f\n");
    // Closed before the picker hands the entry over, so that the whole text is in the file when
    // the pane reads the name from it.
    file.close();
    FilePickerRecorder picker;
    picker.queueAnswer({entry});
    PaneHarness harness("ChooseApplication", {});
    ASSERT_TRUE(harness.click("chooseButton"));
    // The text comes from the entry's Name line, not from the file name org.example.Viewer.
    ASSERT_TRUE(waitFor([&] { return harness.control<QLabel>("appName")->text() == "Picture Viewer"; }));
    ASSERT_EQ(picker.requests().size(), 1u);
    EXPECT_EQ(picker.requests().front().kind, FilePicker::Kind::Files);
    EXPECT_EQ(picker.requests().front().nameFilters, QStringList {"Desktop entries (*.desktop)"});
    // The content keeps the full path of the entry; the readable name is for the label.
    EXPECT_EQ(harness.pane().content().value("path").toString(), entry);
}

} // namespace
