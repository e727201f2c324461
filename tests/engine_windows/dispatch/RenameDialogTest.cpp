/*
 * Drives the rename dialog from a drop to the task it leads to. Each test drops files on a rename
 * action, which opens the dialog instead of starting a task, then answers through the dialog's own
 * widgets. The handler keeps the pending task and the names given so far, and the task runs once
 * the last file has its name. Two further tests need no drop: one checks the window's width, the
 * other the field's shake.
 */
#include "engine_windows/dispatch/RenameDialog.h"

#include "engine/dispatch/support/DispatchTestEnvironment.h"
#include "engine/task/TasksController.h"
#include "engine_windows/EngineWindows.h"
#include "engine_windows/dispatch/ShakingTextField.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class RenameDialogTest : public ::testing::Test
{
protected:
    // Drops the files on a rename action of that name.
    void dropOnRenameAction(const QString& actionName, const QStringList& files)
    {
        const GridActionPtr action = env.addScriptAction(actionName, "printf 'Text: 0\\n'");
        // Owns the mime data until the drop has returned.
        const std::unique_ptr<QMimeData> data(DispatchTestEnvironment::filesData(files));
        dispatch.drop(action, *data);
    }

    // The rename dialog the user sees; a closed one may wait to be deleted.
    static RenameDialog* window()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<RenameDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
    // Needs an open dialog: window() gives null when none is visible.
    QString labelText() const { return window()->findChild<QLabel*>("label")->text(); }

    // Types the name into the open dialog and presses Rename.
    void rename(const QString& name)
    {
        // Needs an open dialog too. The field is cleared first, so an empty name types nothing and
        // presses Rename on an empty field.
        ShakingTextField* field = window()->findChild<ShakingTextField*>("filenameTextField");
        field->clear();
        QTest::keyClicks(field, name);
        QTest::mouseClick(window()->findChild<QPushButton*>("renameButton"), Qt::LeftButton);
    }

    // Comes first, because env and handler are references into it.
    DispatchTestEnvironment dispatch;
    TaskTestEnvironment& env = dispatch.env;
    EventsHandler& handler = dispatch.handler;
    // After the environment, whose hooks it fills, and gone before them.
    EngineWindows windows;
};

TEST_F(RenameDialogTest, AsksForEveryNameThenRunsWithTheRenamedFileVariables)
{
    // The three names cover one extension, two extensions and none, which decides how much of the
    // name is selected.
    const QStringList files {dispatch.makeFile("first.txt"), dispatch.makeFile("second.tar.gz"),
                             dispatch.makeFile("third")};
    // With copying activated, the titles say Copy although the action is named Move, and the task
    // receives the copy operation.
    handler.setCopyActivated(true);
    dropOnRenameAction("Rename & Move Files", files);
    EXPECT_EQ(dispatch.hooks.gridCloses, 1);
    EXPECT_FALSE(TasksController::sharedTasksController().hasTasks());

    ASSERT_TRUE(window());
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(window()->windowTitle(), "Rename and Copy Files (1 of 3)");
    EXPECT_EQ(labelText(), "New Filename:");
    ShakingTextField* field = window()->filenameTextField();
    EXPECT_EQ(field->text(), "first.txt");
    // The selection stops before the last dot, so typing replaces the name and keeps the
    // extension: "second.tar.gz" below selects "second.tar", and "third", having no dot, is
    // selected whole.
    EXPECT_EQ(field->selectedText(), "first");
    rename("one.txt");

    ASSERT_TRUE(window());
    EXPECT_EQ(window()->windowTitle(), "Rename and Copy Files (2 of 3)");
    EXPECT_EQ(window()->filenameTextField()->selectedText(), "second.tar");
    rename("say \"two\".gz");

    ASSERT_TRUE(window());
    EXPECT_EQ(window()->windowTitle(), "Rename and Copy Files (3 of 3)");
    EXPECT_EQ(window()->filenameTextField()->selectedText(), "third");
    // Return in the field presses Rename.
    window()->filenameTextField()->setText("three");
    QTest::keyClick(window()->filenameTextField(), Qt::Key_Return);

    EXPECT_FALSE(window());
    const QList<DescriptionFileReader> ran = dispatch.takeRanTasks();
    // Three names lead to one task, which carries them as variables numbered from 0 in the order
    // of the files.
    ASSERT_EQ(ran.size(), 1);
    EXPECT_EQ(ran.first().variables.value("RENAMED_FILENAME_0"), "one.txt");
    // The quotes typed into the field arrive with a backslash before each.
    EXPECT_EQ(ran.first().variables.value("RENAMED_FILENAME_1"), "say \\\"two\\\".gz");
    EXPECT_EQ(ran.first().variables.value("RENAMED_FILENAME_2"), "three");
    EXPECT_EQ(ran.first().variables.value("OPERATION"), "NSDragOperationCopy");
}

TEST_F(RenameDialogTest, AnEmptyOrImpossibleNameShakesTheFieldAndKeepsTheDialog)
{
    dropOnRenameAction("Rename & Move Files", {dispatch.makeFile("photo.jpg")});
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->windowTitle(), "Rename and Move File");
    // Kept to show that a refused name leaves this same dialog open, not a new one in its place.
    RenameDialog* dialog = window();
    for (const QString& name : {QString(), QString(".."), QString("a/b")}) {
        // The spy is connected before Rename is pressed, so the signal cannot be missed; waiting
        // for it also lets one shake end before the next name is tried.
        QSignalSpy shaken(dialog->filenameTextField(), &ShakingTextField::shakeFinished);
        rename(name);
        ASSERT_TRUE(shaken.wait()) << name.toStdString();
        EXPECT_EQ(window(), dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(handler.renamedFilenames().isEmpty());
    }
    EXPECT_TRUE(handler.pendingTask());
    rename("picture.jpg");
    EXPECT_EQ(dispatch.takeRanTasks().size(), 1);
}

TEST_F(RenameDialogTest, CancellingOrClosingRunsNothingAndTheNextDropStartsAfresh)
{
    const QStringList files {dispatch.makeFile("a.txt"), dispatch.makeFile("b.txt"), dispatch.makeFile("c.txt")};
    dropOnRenameAction("Rename & Copy Files", files);
    EXPECT_EQ(window()->windowTitle(), "Rename and Copy Files (1 of 3)");
    // Gives one name before cancelling, so there is a stored name that the next drop must not
    // inherit.
    rename("x.txt");
    QTest::mouseClick(window()->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
    EXPECT_FALSE(window());
    EXPECT_FALSE(handler.pendingTask());

    dropOnRenameAction("Rename & Copy Files", files);
    EXPECT_TRUE(handler.renamedFilenames().isEmpty());
    EXPECT_EQ(window()->windowTitle(), "Rename and Copy Files (1 of 3)");
    // Closing the window must drop the pending task just as the Cancel button does.
    window()->close();
    EXPECT_FALSE(window());
    EXPECT_FALSE(handler.pendingTask());

    EXPECT_TRUE(dispatch.takeRanTasks().isEmpty());
}

TEST_F(RenameDialogTest, AFolderIsAskedForAsAFolder)
{
    dropOnRenameAction("Rename & Move Files", {dispatch.makeFile("My Folder/")});
    ASSERT_TRUE(window());
    // The title is the one a single file gets; the label is what tells a folder apart.
    EXPECT_EQ(window()->windowTitle(), "Rename and Move File");
    EXPECT_EQ(labelText(), "New Folder Name:");
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(window());
}

TEST(RenameDialogLayout, TheWindowIsAsWideAsTheName)
{
    const struct
    {
        int nameWidth;
        int windowWidth;
    } cases[] = {{0, 350}, {299, 350}, {300, 380}, {500, 580}, {800, 880}, {2000, 880}};
    for (const auto& testCase : cases)
        EXPECT_EQ(RenameDialog::widthForNameWidth(testCase.nameWidth), testCase.windowWidth) << testCase.nameWidth;
}

TEST(ShakingTextField, ShakesSidewaysLeftFirstAndEndsWhereItStarted)
{
    QWidget window;
    window.resize(300, 100);
    ShakingTextField field(&window);
    field.setGeometry(40, 30, 200, 22);
    // Qt holds back move events for a hidden widget, so the window is shown before the shake is
    // recorded.
    window.show();
    const QPoint start = field.pos();
    const QSize size = field.size();

    QList<QPoint> positions;
    struct MoveRecorder : QObject
    {
        QList<QPoint>* positions;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // pos() is already the new position when the Move event arrives. Returning false lets
            // the field handle the event as usual.
            if (event->type() == QEvent::Move)
                positions->append(static_cast<QWidget*>(watched)->pos());
            return false;
        }
    } recorder;
    recorder.positions = &positions;
    field.installEventFilter(&recorder);

    QSignalSpy finished(&field, &ShakingTextField::shakeFinished);
    field.shake();
    ASSERT_TRUE(finished.wait());

    ASSERT_FALSE(positions.isEmpty());
    EXPECT_LT(positions.first().x(), start.x());
    // Both extremes begin at the starting point and widen with each recorded position, so they end
    // as the furthest reach to either side.
    int least = start.x();
    int most = start.x();
    for (const QPoint& position : positions) {
        EXPECT_EQ(position.y(), start.y());
        least = std::min(least, position.x());
        most = std::max(most, position.x());
    }
    EXPECT_EQ(least, start.x() - ShakingTextField::kShakeDistance);
    EXPECT_EQ(most, start.x() + ShakingTextField::kShakeDistance);
    EXPECT_EQ(field.pos(), start);
    EXPECT_EQ(field.size(), size);
}

} // namespace
