/*
 * Tests choosing files and folders, first with a recorder that stands in for the panel and then
 * with real QFileDialog windows. In both cases the call returns at once and the chosen paths reach
 * a callback later, with an empty list for a cancelled panel. The recorder keeps the requests and
 * answers them from a queue. The dialog tests find the open window, check how the request was
 * carried over to it, and then accept or reject it from code.
 */
#include "platform/gui/FilePicker.h"

#include "platform/gui/FilePickerRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

namespace {

// Only a visible dialog counts, so null serves both as "none opened" and as "already closed" in
// the tests below.
QFileDialog* openFileDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(FilePickerRecorder, RecordsRequestsAndAnswersLaterInTurn)
{
    FilePickerRecorder recorder;
    // One answer is queued for two requests: the folder request gets it, and the file request
    // finds the queue empty and is cancelled.
    recorder.queueAnswer({"/srv/photos"});
    std::vector<QStringList> answers;
    const auto collect = [&answers](const QStringList& paths) {
        answers.push_back(paths);
    };

    FilePicker::chooseFolder("Choose a folder", "/srv", collect);
    FilePicker::chooseFiles("Choose an application", "/usr/share/applications", {"Applications (*.desktop)"}, true,
                            collect);
    EXPECT_TRUE(answers.empty()) << "a panel answers after the call returns";

    // Answers arrive from the event loop, so the test has to let it run before it looks at them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[0], QStringList({"/srv/photos"}));
    EXPECT_TRUE(answers[1].isEmpty()) << "no scripted answer left means cancelled";
    ASSERT_EQ(recorder.requests().size(), 2u);
    EXPECT_EQ(recorder.requests()[0].kind, FilePicker::Kind::Folder);
    EXPECT_EQ(recorder.requests()[0].title, "Choose a folder");
    EXPECT_EQ(recorder.requests()[1].kind, FilePicker::Kind::Files);
    EXPECT_EQ(recorder.requests()[1].nameFilters, QStringList({"Applications (*.desktop)"}));
    EXPECT_TRUE(recorder.requests()[1].allowsMultipleSelection);
}

struct DialogCase
{
    const char* label;
    FilePicker::Kind kind;
    bool allowsMultipleSelection;
    QFileDialog::FileMode fileMode;
    bool accept;
};

class FileDialogPicker : public ::testing::TestWithParam<DialogCase>
{
};

TEST_P(FileDialogPicker, OpensWithoutBlockingAndHandsBackTheAnswer)
{
    const DialogCase& row = GetParam();
    QTemporaryDir folder;
    // The folder to pick is a subfolder of the one the dialog starts in, so an answer that merely
    // repeated the requested directory would fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("chosen"));
    const QString chosen = folder.path() + "/chosen";
    std::optional<QStringList> answer;

    FilePicker::choose({row.kind, "Pick", folder.path(), {"Text (*.txt)"}, row.allowsMultipleSelection, {}, {}},
                       [&answer](const QStringList& paths) { answer = paths; });

    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(dialog->windowTitle(), "Pick");
    EXPECT_EQ(dialog->fileMode(), row.fileMode);
    if (row.accept) {
        dialog->setDirectory(chosen);
        // Going through QDialog still runs QFileDialog's own version, because the method is
        // virtual.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
    } else {
        static_cast<QDialog*>(dialog)->reject();
    }

    // The callback has already run when accept or reject returns, so there is no wait here.
    // Cancelling also calls it, with an empty list. The window may take longer to disappear, hence
    // the wait at the end.
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, row.accept ? QStringList({chosen}) : QStringList());
    EXPECT_TRUE(QTest::qWaitFor([] { return openFileDialog() == nullptr; }));
}

// The accepting button and the name field say what the panel is for, whatever the window's title
// shows.
TEST(FileDialogLabels, TheButtonAndTheFieldCarryTheRequestsWords)
{
    QTemporaryDir folder;
    FilePicker::Request request;
    request.title = "Choose an output folder for the converted images.";
    request.directory = folder.path();
    request.prompt = "Choose";
    request.fieldLabel = "Output folder:";
    bool answered = false;
    FilePicker::choose(request, [&answered](const QStringList&) { answered = true; });

    QFileDialog* dialog = openFileDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Choose");
    EXPECT_EQ(dialog->labelText(QFileDialog::FileName), "Output folder:");
    EXPECT_EQ(dialog->directory().path(), folder.path());
    // Closes the panel while the flag captured by the callback is still alive, and shows that a
    // rejected request is answered too.
    static_cast<QDialog*>(dialog)->reject();
    EXPECT_TRUE(answered);
}

// For files, the multiple selection flag decides between ExistingFile and ExistingFiles. The file
// rows are cancelled, so they check the mode and the empty answer; a folder row is the one that
// returns a path.
INSTANTIATE_TEST_SUITE_P(
    FilePicker,
    FileDialogPicker,
    ::testing::Values(DialogCase {"FolderChosen", FilePicker::Kind::Folder, false, QFileDialog::Directory, true},
                      DialogCase {"FolderCancelled", FilePicker::Kind::Folder, false, QFileDialog::Directory, false},
                      DialogCase {"OneFileCancelled", FilePicker::Kind::Files, false, QFileDialog::ExistingFile, false},
                      DialogCase {"ManyFilesCancelled", FilePicker::Kind::Files, true, QFileDialog::ExistingFiles,
                                  false}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
