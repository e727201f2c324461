#include "ApplicationUnderTest.h"
#include "QbRunner.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/strip/ScreenTopDragWindow.h"
#include "grid/tray/StatusItemFrame.h"
#include "support/GdbusCall.h"
#include "support/HelperProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/SwaySession.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QColor>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QSize kScreenSize(1440, 900);
// wtype makes a virtual keyboard with a key map of its own each time, which XWayland takes in on its
// own time: a key sent before that is lost. wtype waits a little before its keys, and a key that was
// lost all the same is typed again, up to this many times.
constexpr int kTypingTries = 5;
const QString kTypingDelayMilliseconds = QStringLiteral("300");

// An X client (xdotool, xwininfo) run on XWayland's display; its standard output.
QString runOnDisplay(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The mapped X window of that title on XWayland's display, as the X server places it (an
// override-redirect window, which the compositor leaves out of its tree, included); empty when none
// is mapped.
QRect xWindowGeometry(const QString& display, const QString& title)
{
    const QString ids = runOnDisplay(display, "xdotool", {"search", "--onlyvisible", "--name", title});
    if (ids.isEmpty())
        return {};
    const QString shell = runOnDisplay(display, "xdotool", {"getwindowgeometry", "--shell", ids.split('\n').first()});
    QMap<QString, int> values;
    for (const QString& line : shell.split('\n'))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return {values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")};
}

bool isMissingIconRed(const QColor& color)
{
    return color.red() > 150 && color.green() < 80 && color.blue() < 80;
}

// Every window the compositor manages (its tree's views), by title, and which one has its focus.
struct SwayViews
{
    QStringList names;
    QString focused;
};

void collectViews(const QJsonObject& node, SwayViews& views)
{
    const QString type = node.value("type").toString();
    if (type == "con" || type == "floating_con") {
        if (!node.value("name").isNull())
            views.names.append(node.value("name").toString());
        if (node.value("focused").toBool())
            views.focused = node.value("name").toString();
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(children).toArray())
            collectViews(child.toObject(), views);
    }
}

// Quillbin in a real Wayland session (sway headless with XWayland) whose swaybar is the
// StatusNotifierItem tray, on a laptop's screen. The compositor manages X11 windows as it likes and
// would centre the grid and the strip; they stand where Quillbin puts them.
class WaylandPlacementTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_sway.unavailable().isEmpty())
            GTEST_SKIP() << "No Wayland compositor runs here: " << m_sway.unavailable().toStdString();
        ASSERT_TRUE(busStarted(m_bus.address()));
        for (const char* program : {"grim", "wtype", "xdotool"})
            ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is not installed";
        m_application.useX11Display(m_sway.x11Display());
        m_application.setEnvironmentVariable("WAYLAND_DISPLAY", m_sway.waylandDisplay());
    }

    void TearDown() override
    {
        if (m_application.isRunning())
            EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    }

    SwayViews views()
    {
        SwayViews found;
        collectViews(QJsonDocument::fromJson(m_sway.swaymsg({"-t", "get_tree"})).object(), found);
        return found;
    }

    // The bar's height: where the workspace below it begins.
    int barHeight()
    {
        const QJsonArray workspaces = QJsonDocument::fromJson(m_sway.swaymsg({"-t", "get_workspaces"})).array();
        return workspaces.isEmpty() ? 0 : workspaces.first().toObject().value("rect").toObject().value("y").toInt();
    }

    // What swaybar draws in its tray: everything not the bar's black at its right end, where nothing
    // else stands.
    static QRect trayPicture(const QImage& screen, int barHeight)
    {
        QRect drawn;
        for (int y = 0; y < barHeight; ++y) {
            for (int x = screen.width() - 100; x < screen.width(); ++x) {
                if (screen.pixelColor(x, y).value() > 12)
                    drawn |= QRect(x, y, 1, 1);
            }
        }
        return drawn;
    }

    // Starts Quillbin and waits until swaybar shows its item; the item's bus name, and the bar's
    // picture of it in `picture`.
    void startWithTrayItem(QString& service, QRect& picture)
    {
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
        QDBusConnection panel = m_bus.connect("panel-reader");
        ASSERT_TRUE(waitFor([&] {
            QDBusMessage get = QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                              "org.freedesktop.DBus.Properties", "Get");
            get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("RegisteredStatusNotifierItems");
            const QDBusMessage reply = panel.call(get);
            const QStringList items = reply.arguments().value(0).value<QDBusVariant>().variant().toStringList();
            service = items.value(0).section('/', 0, 0);
            return !service.isEmpty();
        })) << m_application.log().toStdString();
        const int bar = barHeight();
        ASSERT_GT(bar, 0);
        ASSERT_TRUE(waitFor([&] { return !(picture = trayPicture(m_sway.screenshot(), bar)).isEmpty(); }))
            << "swaybar shows no tray item";
    }

    // A click on the tray item as swaybar makes it: the item's Activate with the point in the bar,
    // counted from the output's corner.
    QPoint clickTrayItem(const QString& service, const QRect& picture)
    {
        const QPoint click(picture.center().x(), barHeight() / 2);
        const GdbusCall activate {m_bus.address(),
                                  service,
                                  "/StatusNotifierItem",
                                  "org.kde.StatusNotifierItem.Activate",
                                  {QString::number(click.x()), QString::number(click.y())}};
        const GdbusCall::Result result = activate.run();
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        return click;
    }

    // Where the grid's window stands for a tray item at itemFrame (Qt's coordinates) on a top panel.
    static QRect expectedGrid(const QSize& windowSize, const QRectF& itemFrame)
    {
        const QRectF screen(QPointF(0, 0), QSizeF(kScreenSize));
        const YUpSpace space(screen);
        const ScreenFrame frame {screen, screen};
        const QRectF item = space.fromQt(itemFrame);
        const QPointF origin = GridPlacement::gridWindowOrigin(QSizeF(windowSize), item, frame, PanelEdge::Top);
        return space.toQt(GridPlacement::visibleGridFrame(QRectF(origin, QSizeF(windowSize)), frame)).toAlignedRect();
    }

    static QRectF itemAround(const QPoint& point)
    {
        return {point.x() - StatusItemFrame::kWidth / 2, point.y() - StatusItemFrame::kHeight / 2,
                StatusItemFrame::kWidth, StatusItemFrame::kHeight};
    }

    QRect grid() { return xWindowGeometry(m_sway.x11Display(), "^GridWindow$"); }

    PrivateSessionBus m_bus {PrivateSessionBus::Access::AnyUser};
    SwaySession m_sway {{kScreenSize, m_bus.address()}};
    TemporaryHome m_home;
    ApplicationUnderTest m_application {m_bus.address()};
};

// swaybar draws an item's pictures only when they are square, else its red "missing icon" face.
TEST_F(WaylandPlacementTest, SwaybarShowsTheTrayItemsOwnPicture)
{
    QString service;
    QRect picture;
    ASSERT_NO_FATAL_FAILURE(startWithTrayItem(service, picture));
    const QImage screen = m_sway.screenshot();
    ScreenCapture::keep(screen.copy(0, 0, screen.width(), barHeight()), "wayland-tray-bar");
    int red = 0;
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
        for (int x = picture.left(); x <= picture.right(); ++x)
            red += isMissingIconRed(screen.pixelColor(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(red, 0) << "swaybar draws its missing-icon face at " << describeGeometry(picture);
    EXPECT_GE(picture.width(), 10) << describeGeometry(picture);
    EXPECT_GE(picture.height(), 8) << describeGeometry(picture);
}

TEST_F(WaylandPlacementTest, TheGridOpenedFromTheTrayItemStandsUnderIt)
{
    QString service;
    QRect picture;
    ASSERT_NO_FATAL_FAILURE(startWithTrayItem(service, picture));
    const QPoint click = clickTrayItem(service, picture);
    const QRect shown = settledGeometry([&] { return grid(); });
    ASSERT_FALSE(shown.isEmpty()) << m_application.log().toStdString();
    EXPECT_EQ(shown, expectedGrid(shown.size(), itemAround(click)))
        << describeGeometry(shown) << " for a click at " << click.x() << "," << click.y();
    EXPECT_LE(shown.top(), click.y() + 11) << describeGeometry(shown);
    EXPECT_FALSE(views().names.contains("GridWindow")) << "the compositor manages the grid";
    const QImage screen = m_sway.screenshot();
    ScreenCapture::keep(screen, "wayland-grid-under-tray");
    // The grid is drawn where the X server has it: its middle is not the bar's or the desktop's colour.
    const QColor middle = screen.pixelColor(shown.center());
    const QColor desktop = screen.pixelColor(10, kScreenSize.height() - 10);
    EXPECT_NE(middle, desktop) << "nothing drawn at the grid's place";
}

TEST_F(WaylandPlacementTest, TheGridOpenedByQbOpenStandsUnderThePointer)
{
    QString service;
    QRect picture;
    ASSERT_NO_FATAL_FAILURE(startWithTrayItem(service, picture));
    const QPoint pointer(300, 10);
    runOnDisplay(m_sway.x11Display(), "xdotool",
                 {"mousemove", QString::number(pointer.x()), QString::number(pointer.y())});
    ASSERT_TRUE(waitFor([&] {
        return runOnDisplay(m_sway.x11Display(), "xdotool", {"getmouselocation", "--shell"}).startsWith("X=300\nY=10");
    }));
    EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    const QRect shown = settledGeometry([&] { return grid(); });
    ASSERT_FALSE(shown.isEmpty()) << m_application.log().toStdString();
    EXPECT_EQ(shown, expectedGrid(shown.size(), itemAround(pointer))) << describeGeometry(shown);
    EXPECT_NEAR(shown.center().x(), pointer.x(), 2) << describeGeometry(shown);
    EXPECT_FALSE(views().names.contains("GridWindow")) << "the compositor manages the grid";
    ScreenCapture::keep(m_sway.screenshot(), "wayland-grid-under-pointer");
}

// The open grid holds the keyboard while it is open, whichever program had it, and that program has
// it again once the grid closes.
TEST_F(WaylandPlacementTest, TheOpenGridTakesTheKeysAndGivesThemBack)
{
    QString service;
    QRect picture;
    ASSERT_NO_FATAL_FAILURE(startWithTrayItem(service, picture));
    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", m_sway.x11Display());
    HelperProcess typing("key_grab", variables);
    typing.writeLine("window");
    ASSERT_EQ(typing.waitForLines(1).value(0), "window shown");
    ASSERT_TRUE(waitFor([&] { return views().focused == "key_grab"; }));

    EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    ASSERT_FALSE(settledGeometry([&] { return grid(); }).isEmpty()) << m_application.log().toStdString();
    const auto type = [&](const QStringList& arguments) {
        m_sway.runInSession("wtype", QStringList {"-s", kTypingDelayMilliseconds} + arguments);
    };
    for (int tries = 0; tries < kTypingTries && !grid().isEmpty(); ++tries) {
        type({"-k", "Escape"});
        waitFor([&] { return grid().isEmpty(); }, 2000);
    }
    EXPECT_TRUE(waitFor([&] { return grid().isEmpty(); })) << "Escape did not reach the grid";
    EXPECT_EQ(views().focused, "key_grab");

    QStringList lines;
    for (int tries = 0; tries < kTypingTries && !lines.contains("typed X"); ++tries) {
        type({"x"});
        waitFor([&] { return (lines = typing.linesSoFar()).contains("typed X"); }, 2000);
    }
    EXPECT_TRUE(lines.contains("typed X")) << "the keys did not come back: " << lines.join(" | ").toStdString();
}

// A drag from an X11 program shows the strip under the tray item, at the screen's top, and the
// dragging program keeps the keyboard.
TEST_F(WaylandPlacementTest, TheStripStandsUnderTheTrayItemAndLeavesTheKeyboard)
{
    QString service;
    QRect picture;
    ASSERT_NO_FATAL_FAILURE(startWithTrayItem(service, picture));
    // Where the item stands is known from a click on it.
    const QPoint click = clickTrayItem(service, picture);
    ASSERT_FALSE(settledGeometry([&] { return grid(); }).isEmpty()) << m_application.log().toStdString();
    EXPECT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
    ASSERT_TRUE(waitFor([&] { return grid().isEmpty(); }));

    QProcessEnvironment variables;
    variables.insert("QT_QPA_PLATFORM", "xcb");
    variables.insert("DISPLAY", m_sway.x11Display());
    variables.insert("DRAG_SOURCE_CARRIES", "files");
    HelperProcess source("drag_source", variables);
    ASSERT_EQ(source.waitForLines(1).value(0), "ready");
    ASSERT_TRUE(waitFor([&] { return views().focused == "DragSource"; }));
    const QRect sourceWindow = xWindowGeometry(m_sway.x11Display(), "^DragSource$");
    ASSERT_FALSE(sourceWindow.isEmpty());
    const QPoint press = sourceWindow.center();
    const QString display = m_sway.x11Display();
    runOnDisplay(display, "xdotool", {"mousemove", QString::number(press.x()), QString::number(press.y())});
    runOnDisplay(display, "xdotool", {"mousedown", "1"});
    runOnDisplay(display, "xdotool", {"mousemove", QString::number(press.x() + 12), QString::number(press.y() + 12)});
    ASSERT_EQ(source.waitForLines(2).value(1), "drag started");

    const QRectF screen(QPointF(0, 0), QSizeF(kScreenSize));
    const YUpSpace space(screen);
    const QRect expected = space
                               .toQt(GridPlacement::dragStripFrame(QSizeF(ScreenTopDragWindow::kPictureSize),
                                                                   space.fromQt(itemAround(click)),
                                                                   ScreenFrame {screen, screen}, PanelEdge::Top))
                               .toAlignedRect();
    QRect strip;
    EXPECT_TRUE(waitFor([&] { return (strip = xWindowGeometry(display, "^ScreenTopDragWindow$")) == expected; }))
        << describeGeometry(strip) << " instead of " << describeGeometry(expected) << "\n"
        << m_application.log().toStdString();
    EXPECT_LE(strip.top(), barHeight()) << "the strip stands at the screen's top";
    const SwayViews after = views();
    EXPECT_FALSE(after.names.contains("ScreenTopDragWindow")) << "the compositor manages the strip";
    EXPECT_EQ(after.focused, "DragSource");
    EXPECT_EQ(runOnDisplay(display, "xdotool", {"getwindowfocus", "getwindowname"}), "DragSource");
    ScreenCapture::keep(m_sway.screenshot(), "wayland-strip");

    runOnDisplay(display, "xdotool", {"mouseup", "1"});
    EXPECT_EQ(source.waitForLines(3).value(2), "drag ended");
}

} // namespace
