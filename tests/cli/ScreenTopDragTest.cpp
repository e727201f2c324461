/*
 * Plays a user's drag from another program on an X display of its own and watches the strip and
 * the grid window that the application shows. xdotool moves the pointer and works the button,
 * while the drag_source helper carries files, text or a color and prints a line at each stage. A
 * test starts the application, then the source, then the drag, and polls window geometry or the
 * log, since both change some time after the input.
 */
#include "ApplicationUnderTest.h"
#include "GridWindowProbe.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/strip/ScreenTopDragWindow.h"
#include "grid/tray/StatusItemFrame.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Inside the drag source's window, and where the drag has begun once the pointer gets there: one move
// past the distance that starts a drag.
const QPoint kPressAt(250, 750);
// 12 pixels further in each direction, so 24 in Manhattan length.
const QPoint kDragAt(262, 762);

// With no tray host the tray item stands for an item of the usual size at the pointer. Low on the
// screen it counts as in a bottom panel, so the strip sits above it.
QRect expectedStrip(const QPoint& pointer)
{
    // Goes through the application's own placement code, so the tests follow a change in the
    // layout. That code works with y pointing up, hence the conversion back to Qt's coordinates at
    // the end.
    const QRectF screen(QPointF(0, 0), QSizeF(TestDisplay::kScreenSize));
    const YUpSpace space(screen);
    StatusItemClues clues;
    clues.pointerAtActivation = pointer;
    const QRectF itemFrame = StatusItemFrame::frameOnScreen(clues, space, screen);
    // At exactly half the height the edge is still Top.
    const PanelEdge edge = pointer.y() > TestDisplay::kScreenSize.height() / 2 ? PanelEdge::Bottom : PanelEdge::Top;
    const QRectF strip = GridPlacement::dragStripFrame(QSizeF(ScreenTopDragWindow::kPictureSize), itemFrame,
                                                       ScreenFrame {screen, screen}, edge);
    // toAlignedRect gives the smallest whole-pixel rectangle that contains the strip.
    return space.toQt(strip).toAlignedRect();
}

// The real application on a display of its own beside another program that the user drags from.
class ScreenTopDragTest : public SessionBusTest
{
protected:
    // Leaves the application unstarted, because a test may have to write settings first. The base
    // SetUp is wrapped, since a fatal failure inside it would otherwise return only from there and
    // let this one go on.
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        m_application.useX11Display(m_display.name());
    }

    void TearDown() override
    {
        // Lets go of a button that a failed test left pressed. The result is not checked, as the
        // button is usually up already.
        m_display.run("xdotool", {"mouseup", "1"});
        EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    }

    // Starts the program that the drag comes from and returns once it has printed "ready", so its
    // window can take the press.
    void startSource(const QString& carries)
    {
        QProcessEnvironment variables;
        variables.insert("QT_QPA_PLATFORM", "xcb");
        variables.insert("DISPLAY", m_display.name());
        variables.insert("DRAG_SOURCE_CARRIES", carries);
        m_source = std::make_unique<HelperProcess>("drag_source", variables);
        ASSERT_EQ(m_source->waitForLines(1).value(0), "ready");
    }

    // Presses inside the source's window and moves far enough to start a drag. The button stays
    // down on return, so the test decides when to release it. Lines are counted from the start of
    // the source: "ready" is the first, "drag started" the second and "drag ended" the third.
    void beginDrag()
    {
        ASSERT_TRUE(m_display.movePointer(kPressAt));
        ASSERT_FALSE(m_display.run("xdotool", {"mousedown", "1"}).isNull());
        ASSERT_TRUE(m_display.movePointer(kDragAt));
        ASSERT_EQ(m_source->waitForLines(2).value(1), "drag started");
    }

    // Looked up anew on each call, so it can be polled; it is empty while no strip is shown.
    QRect strip() const { return windowGeometry(m_display, "^ScreenTopDragWindow$"); }

    // Destruction runs in reverse, so the source and the application go before the display they
    // were given.
    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    ApplicationUnderTest m_application {m_bus.address()};
    std::unique_ptr<HelperProcess> m_source;
};

TEST_F(ScreenTopDragTest, AFileDragShowsTheStripUnderTheItemAndReachingItOpensTheGrid)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    startSource("files");
    beginDrag();

    const QRect expected = expectedStrip(kDragAt);
    // The whole rectangle is compared, so a strip of the right size in the wrong place fails as
    // well.
    EXPECT_TRUE(waitFor([&] { return strip() == expected; }))
        << strip().x() << "," << strip().y() << " " << strip().width() << "x" << strip().height() << " "
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "drag-strip-shown");

    // Xdnd hears of the pointer only as it moves: twice over the strip.
    ASSERT_TRUE(m_display.movePointer(expected.center() - QPoint(4, 0)));
    ASSERT_TRUE(m_display.movePointer(expected.center()));
    EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return strip().isEmpty(); })) << "the open grid hides the strip";
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "drag-strip-grid-open");

    // The button was down all this time: the grid opened from hovering over the strip, without a
    // drop.
    ASSERT_FALSE(m_display.run("xdotool", {"mouseup", "1"}).isNull());
    EXPECT_EQ(m_source->waitForLines(3).value(2), "drag ended");
}

TEST_F(ScreenTopDragTest, LeavingTheStripForSomewhereElseClosesTheGridAgain)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    startSource("files");
    beginDrag();
    const QRect expected = expectedStrip(kDragAt);
    ASSERT_TRUE(waitFor([&] { return strip() == expected; })) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.movePointer(expected.center() - QPoint(4, 0)));
    ASSERT_TRUE(m_display.movePointer(expected.center()));
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();

    // 100 pixels in from the bottom right corner. The pointer moves there in two steps as well, so
    // that Xdnd reports the new place.
    const QPoint elsewhere(TestDisplay::kScreenSize.width() - 100, TestDisplay::kScreenSize.height() - 100);
    ASSERT_TRUE(m_display.movePointer(elsewhere - QPoint(4, 0)));
    ASSERT_TRUE(m_display.movePointer(elsewhere));
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); })) << m_application.log().toStdString();
}

TEST_F(ScreenTopDragTest, ReleasingTheButtonHidesTheStrip)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    // Text brings up the strip as files do.
    startSource("text");
    beginDrag();
    ASSERT_TRUE(waitFor([&] { return !strip().isEmpty(); })) << m_application.log().toStdString();

    ASSERT_FALSE(m_display.run("xdotool", {"mouseup", "1"}).isNull());
    EXPECT_TRUE(waitFor([&] { return strip().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] { return m_application.log().contains("A drag from another program ended"); }))
        << m_application.log().toStdString();
}

TEST_F(ScreenTopDragTest, TurnedOffTheStripStaysAwayButTheDragIsStillMarked)
{
    const QString folder = m_home.configHome() + "/Quillbin";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile settings(folder + "/com.velmora.Quillbin.plist");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // Written and closed before the start, so the application finds the setting in its first read
    // of the file.
    settings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>ScreenTopDragEnabled</key><false/></dict></plist>\n");
    settings.close();
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    startSource("files");
    beginDrag();

    // The strip would have been shown at the moment the drag was marked.
    EXPECT_TRUE(waitFor([&] { return m_application.log().contains("A drag from another program began"); }))
        << m_application.log().toStdString();
    EXPECT_TRUE(strip().isEmpty());
    ASSERT_FALSE(m_display.run("xdotool", {"mouseup", "1"}).isNull());
    EXPECT_TRUE(waitFor([&] { return m_application.log().contains("A drag from another program ended"); }));
    // Checked again after the release, in case the end of the drag brought the strip up.
    EXPECT_TRUE(strip().isEmpty());
}

TEST_F(ScreenTopDragTest, ADragOfNeitherFilesNorTextShowsNothing)
{
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    startSource("color");
    beginDrag();
    ASSERT_FALSE(m_display.run("xdotool", {"mouseup", "1"}).isNull());
    // Waits until the source has seen its drag end, so the second drag cannot overlap the first.
    ASSERT_EQ(m_source->waitForLines(3).value(2), "drag ended");

    // A drag of files after it is seen: the colour's, seen before it, was passed over.
    m_source.reset();
    // A new source process, so its lines count from one again.
    startSource("files");
    beginDrag();
    EXPECT_TRUE(waitFor([&] { return !strip().isEmpty(); })) << m_application.log().toStdString();
    // The log comes through a pipe, a little after the strip.
    EXPECT_TRUE(waitFor([&] { return m_application.log().contains("A drag from another program began"); }));
    // Two drags were made and one was marked, so the color's left no line.
    EXPECT_EQ(m_application.log().count("A drag from another program began"), 1);
}

} // namespace
