/*
 * Exercises the preview that opens on the files of a stack, and what becomes of a stored stack
 * once its contents have been dragged elsewhere. The preview tests fill the bar with addAndWait,
 * make a stack current through its menu or setCurrentGridAction, then compare previewPanelURLs
 * with the files on disk and check whether the window shows. The drag test runs one body over a
 * table of lock and content combinations and looks at both the stored list and the files left
 * behind.
 */
#include "grid/dropbar/DropbarPreview.h"

#include "DropbarTestEnvironment.h"
#include "grid/dropbar/DropbarPreviewWindow.h"
#include "grid/menus/GridActionMenu.h"
#include "support/ImageBytes.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>

namespace {

using DropbarPreviewTest = DropbarTest;

// Matches the displayed text exactly and gives the first hit, or null when no row has that title,
// so callers check the result before using it.
QAction* menuRow(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == title)
            return action;
    }
    return nullptr;
}

// The "Quick Look" row of a stack's menu opens the preview of its files, the last added first; the
// arrows step through them and Space closes the window.
TEST_F(DropbarPreviewTest, TheQuickLookRowShowsTheStacksFilesLastAddedFirst)
{
    const QString picture = desktopFile("sunset.png", pngBytes(QSize(40, 30), Qt::red));
    const QString notes = desktopFile("notes.txt", "notes of the day");
    const QString sheet = desktopFile("sheet.ods", "cells");
    ASSERT_TRUE(addAndWait({url(picture), url(notes), url(sheet)}));
    // The menu below is a shared object that is not handed the fixture's controller, so that
    // controller is made the shared one first. The returned value is held until the test ends.
    const auto sharedDropbar = DropbarController::replaceShared(dropbar());
    // Index 0 is the bar's own item and stacks start at 1, so one stack of three files makes two
    // grid actions.
    ASSERT_EQ(dropbar().dropBarGridActions().size(), 2);
    const GridActionPtr stack = dropbar().dropBarGridActions().at(1);

    GridActionMenu& menu = GridActionMenu::sharedGridActionMenu();
    menu.popUp(stack, QPoint(100, 100));
    ASSERT_NE(menu.actionMenu(), nullptr);
    QAction* quickLook = menuRow(*menu.actionMenu(), "Quick Look");
    ASSERT_NE(quickLook, nullptr);
    ASSERT_TRUE(quickLook->isEnabled());
    // The row is triggered directly after the menu has closed, so the action must still be alive
    // once close() returns.
    menu.actionMenu()->close();
    quickLook->trigger();

    ASSERT_TRUE(dropbar().preview().isVisible());
    DropbarPreviewWindow* window = dropbar().preview().window();
    EXPECT_EQ(window->items(), (QList<QUrl> {url(sheet), url(notes), url(picture)}));
    EXPECT_EQ(dropbar().preview().previewPanelURLs(), window->items());
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(window->currentIndex(), 1);
    // With three items the index goes 0 to 1 on Right, back to 0 on the first Left, and from 0
    // round to 2 on the second.
    QTest::keyClick(window, Qt::Key_Left);
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(window->currentIndex(), 2) << "stepping wraps around";
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(dropbar().preview().isVisible());

    // A file that is gone is left out; a stack showing the question mark has nothing to look at.
    ASSERT_TRUE(QFile::remove(notes));
    dropbar().setCurrentGridAction(stack);
    EXPECT_EQ(dropbar().preview().previewPanelURLs(), (QList<QUrl> {url(sheet), url(picture)}));
    // Two URLs are still listed here, yet no window opens: one missing file is enough to keep the
    // preview shut.
    dropbar().preview().quickLook(true);
    EXPECT_FALSE(dropbar().preview().isVisible());
}

// With no current stack the list is empty. A text has no file of its own, so the preview is given
// the path stored in its item, and cleanupQuickLook closes the window again.
TEST_F(DropbarPreviewTest, ATextShowsItsSavedCopyAndNoStackShowsNothing)
{
    EXPECT_TRUE(dropbar().preview().previewPanelURLs().isEmpty());
    ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"parked words"}}));
    const QString saved = stack(100001).value("items").toList().first().toMap().value("path").toString();
    ASSERT_TRUE(QFile::exists(saved));
    dropbar().setCurrentGridAction(dropbar().dropBarGridActions().at(1));
    EXPECT_EQ(dropbar().preview().previewPanelURLs(), QList<QUrl> {url(saved)});
    dropbar().preview().quickLook(true);
    ASSERT_TRUE(dropbar().preview().isVisible());
    dropbar().preview().cleanupQuickLook();
    EXPECT_FALSE(dropbar().preview().isVisible());
}

struct DraggedOutCase
{
    // Becomes the suffix of the test's name, so it must be unique and free of spaces.
    const char* name;
    bool locked;
    bool withText;
    // The expected outcome, not an input: whether the stack is gone afterwards.
    bool removed;
};

class DropbarDraggedOutTest : public DropbarTest, public ::testing::WithParamInterface<DraggedOutCase>
{
};

// After another program took a stack: an unlocked stack goes, taking only the saved copies of its
// texts with it, never a file it points at, not even one of the application's own folders; a locked
// stack stays whole.
TEST_P(DropbarDraggedOutTest, AnUnlockedStackGoesWithItsSavedTextsOnly)
{
    const DraggedOutCase& dragCase = GetParam();
    const QString user = desktopFile("report.txt");
    const QString promised = promisedFile("picture.png");
    ASSERT_TRUE(addAndWait({url(user), url(promised)}));
    if (dragCase.withText) {
        // Giving the id adds the text to the existing stack instead of starting a second one,
        // which is why the final count is 1 when the stack is locked.
        ASSERT_TRUE(addAndWait(DropbarAddRequest {.texts = {"a note"}, .dropBarId = 100001}));
    }
    dropbar().setDropbarLockingWithaId(100001, dragCase.locked);
    const QVariantMap stored = stack(100001);
    QString saved;
    // Only the text item carries a "path" here, so the variable stays empty for a stack of files
    // alone.
    for (const QVariant& item : stored.value("items").toList()) {
        if (item.toMap().contains("path"))
            saved = item.toMap().value("path").toString();
    }
    ASSERT_EQ(saved.isEmpty(), !dragCase.withText);

    // The stack is named by its uuid, which stays the same when positions shift, unlike the ids
    // used above.
    dropbar().removeDraggedOutStack(stored.value("uuid").toString());

    EXPECT_EQ(storedStacks().size(), dragCase.removed ? 0 : 1);
    EXPECT_TRUE(QFile::exists(user));
    EXPECT_TRUE(QFile::exists(promised));
    if (dragCase.withText) {
        // The saved text shares the fate of its stack: gone with an unlocked one, still there with
        // a locked one.
        EXPECT_EQ(QFile::exists(saved), !dragCase.removed);
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks,
                         DropbarDraggedOutTest,
                         ::testing::Values(DraggedOutCase {"UnlockedFiles", false, false, true},
                                           DraggedOutCase {"UnlockedMixed", false, true, true},
                                           DraggedOutCase {"LockedMixed", true, true, false}),
                         [](const ::testing::TestParamInfo<DraggedOutCase>& info) { return info.param.name; });

} // namespace
