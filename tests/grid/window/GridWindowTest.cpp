/*
 * Checks the grid's window and the events window that decides when losing the focus closes the
 * grid. The window tests cover which frame it keeps, when it reports its first frame, that its
 * view paints nothing opaque, and the Escape key. The events window tests pass in a recording
 * GridSwitch, so a close shows up as a count and no real grid is needed.
 */
#include "grid/window/GridWindow.h"

#include "grid/controller/GridSwitch.h"
#include "grid/window/GridEventsWindow.h"
#include "support/ManualScheduler.h"
#include "support/WaitFor.h"

#include <QDialog>
#include <QGraphicsView>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Until setWindowFrame() is called, the window takes the geometry it is given. After it, the
// request for 80 by 80 at the origin ends at 300 by 200 at (100, 120); the wait allows for the
// frame coming back through later events.
TEST(GridWindow, KeepsTheFrameTheApplicationGaveItButTakesAnyFrameBefore)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    window.show();
    window.setGeometry(QRect(50, 60, 200, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(50, 60, 200, 150));

    window.setWindowFrame(QRect(100, 120, 300, 200));
    window.setGeometry(QRect(0, 0, 80, 80));
    EXPECT_TRUE(waitFor([&] { return window.geometry() == QRect(100, 120, 300, 200); }));
}

// The same calls as for the main title, but here the last setGeometry() wins: the frame rule
// depends on the title.
TEST(GridWindow, WindowsOfOtherTitlesBehaveLikePlainWindows)
{
    GridWindow window(QRect(10, 10, 100, 100), QStringLiteral("Other"));
    window.show();
    window.setWindowFrame(QRect(100, 120, 300, 200));
    window.setGeometry(QRect(0, 0, 80, 80));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.geometry(), QRect(0, 0, 80, 80));
}

// What waits for the grid's first frame (its focus, its pointer input) waits for each showing's own,
// and a repaint is no first frame.
TEST(GridWindow, TellsOnceAfterEachShowingThatItsFirstFrameIsOut)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    QSignalSpy shown(&window, &GridWindow::firstFrameShown);
    window.show();
    // show() must not send the signal from inside the call; it has to come later, through the
    // event loop.
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_TRUE(waitFor([&] { return shown.size() == 1; }));
    window.gridView()->viewport()->repaint();
    // Runs the event loop for a while, so a second signal sent late by the repaint would be
    // counted below.
    QTest::qWait(50);
    EXPECT_EQ(shown.size(), 1);

    window.hide();
    window.show();
    EXPECT_TRUE(waitFor([&] { return shown.size() == 2; }));
}

// A window the window system never asks to paint must not leave the grid without its focus.
TEST(GridWindow, AWindowNeverAskedToPaintTellsAfterTheWait)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    // Qt then treats the widget as shown without putting it on the screen, so no expose event
    // arrives and the signal has to come without one.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    QSignalSpy shown(&window, &GridWindow::firstFrameShown);
    window.show();
    ASSERT_TRUE(waitFor([&] { return shown.size() == 1; }));
    EXPECT_FALSE(window.windowHandle()->isExposed());
}

// The grid's view lets the window's own drawing show through, and says so without a style sheet:
// the style sheet engine's code would stay in memory from the start.
TEST(GridWindow, TheViewLetsTheWindowShowThroughWithoutAStyleSheet)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    window.show();
    QGraphicsView* view = window.gridView();
    QImage drawn(view->size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // QGraphicsView has its own render(), which draws the scene; the qualified call draws the
    // widget itself, background included. The image starts fully transparent, so a pixel with
    // alpha above 0 was painted by the view.
    view->QWidget::render(&drawn);
    int opaque = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            opaque += qAlpha(drawn.pixel(x, y)) > 0 ? 1 : 0;
    }
    EXPECT_EQ(opaque, 0);
    // Qt wraps a widget's style in QStyleSheetStyle once a style sheet applies to it, so the class
    // name gives a sheet away.
    EXPECT_STRNE(view->style()->metaObject()->className(), "QStyleSheetStyle");
}

TEST(GridWindow, EscapeAsksToClose)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    int escapes = 0;
    QObject::connect(&window, &GridWindow::escapePressed, [&] { ++escapes; });
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    // A second, ordinary key shows that the signal belongs to Escape: two key clicks, one count.
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(escapes, 1);
}

// The events window only asks whether the grid is open and closes it.
struct CloseRecord : GridSwitch
{
    // Tests set this to false to play a grid that has already closed.
    bool open = true;
    int closes = 0;
    bool isGridOpen() const override { return open; }
    void closeGrid() override { ++closes; }
    bool exists() const override { return true; }
    bool gridInitialized() const override { return true; }
    void openGrid(GridAnimationPace) override { }
    void toggleGrid(GridAnimationPace) override { }
    void reloadGridWithFade() override { }
    void showDropBarSecondaryPinned() override { }
    void closeDropBarSecondaryPinned() override { }
};

// Runs through three states: with the dialog visible the count stays 0, with it hidden the count
// becomes 1, and with the grid already closed it stays 1. The grid's own window is visible too,
// yet otherVisibleWindows() leaves it out.
TEST(GridEventsWindow, LosingTheMainGridClosesItUnlessAnotherWindowOfTheApplicationIsShown)
{
    ManualScheduler scheduler;
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    CloseRecord record;
    GridEventsWindow events(&window, nullptr, record);
    window.show();

    QDialog settings;
    settings.show();
    events.resignMainWindow();
    EXPECT_EQ(record.closes, 0);
    EXPECT_EQ(GridEventsWindow::otherVisibleWindows(), QList<QWidget*> {&settings});

    settings.hide();
    events.resignMainWindow();
    EXPECT_EQ(record.closes, 1);

    record.open = false;
    events.resignMainWindow();
    EXPECT_EQ(record.closes, 1);
}

// The record says open and no dialog is shown, the state in which the main grid is closed; marked
// as secondary, the grid stays open.
TEST(GridEventsWindow, ThePinnedGridStaysOpenWhenItsInputLosesTheFocus)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kSecondaryTitle);
    CloseRecord record;
    GridEventsWindow events(&window, nullptr, record);
    events.setIsSecondaryGrid(true);

    events.resignMainWindow();
    EXPECT_EQ(record.closes, 0);
}

TEST(GridEventsWindow, IgnoringTheMouseLetsPointerEventsThroughTheGridWindow)
{
    GridWindow window(QRect(10, 10, 100, 100), GridWindow::kMainTitle);
    CloseRecord record;
    GridEventsWindow events(&window, nullptr, record);

    events.setIgnoresMouseEvents(true);
    EXPECT_TRUE(window.testAttribute(Qt::WA_TransparentForMouseEvents));
    events.setIgnoresMouseEvents(false);
    EXPECT_FALSE(events.ignoresMouseEvents());
}

} // namespace
