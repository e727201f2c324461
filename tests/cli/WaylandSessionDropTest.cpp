#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "VirtualPointer.h"
#include "grid/geometry/GridColumns.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/SwaySession.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

const QStringList kActions {"First", "Second", "Third"};
// The item the tests drop on, and another that takes files as well, which stays unlit.
constexpr int kTargetColumn = 1;
constexpr int kOtherColumn = 0;
// The side of the program's window that stands beside the grid.
constexpr int kBesideSize = 200;

// An X client run on the display; its standard output, or nothing when it failed.
QByteArray runOn(const QString& display, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The first shown window that xdotool's search finds ("--name" or "--classname" and a pattern).
QString shownWindow(const QString& display, const QStringList& search)
{
    return QString::fromUtf8(runOn(display, "xdotool", QStringList {"search", "--onlyvisible"} + search))
        .split('\n')
        .value(0)
        .trimmed();
}

// Where the X server has that window; an empty rectangle while none is shown.
QRect windowFrame(const QString& display, const QStringList& search)
{
    const QString id = shownWindow(display, search);
    if (id.isEmpty())
        return {};
    static const QRegularExpression field("(X|Y|WIDTH|HEIGHT)=(-?\\d+)");
    QMap<QString, int> values;
    QRegularExpressionMatchIterator match
        = field.globalMatch(QString::fromUtf8(runOn(display, "xdotool", {"getwindowgeometry", "--shell", id})));
    while (match.hasNext()) {
        const QRegularExpressionMatch next = match.next();
        values.insert(next.captured(1), next.captured(2).toInt());
    }
    return values.size() == 4 ? QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]) : QRect();
}

// Runs a command of the compositor's (swaymsg) in the session whose socket is at waylandDisplay.
bool swayCommand(const QString& waylandDisplay, const QString& command)
{
    const QFileInfo socket(waylandDisplay);
    const QStringList ipc = socket.dir().entryList({"sway-ipc.*.sock"}, QDir::System);
    if (ipc.isEmpty())
        return false;
    QProcess swaymsg;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SWAYSOCK", socket.dir().filePath(ipc.constFirst()));
    swaymsg.setProcessEnvironment(environment);
    swaymsg.start("swaymsg", {command});
    return swaymsg.waitForFinished(30000) && swaymsg.exitStatus() == QProcess::NormalExit && swaymsg.exitCode() == 0;
}

// Whether the X server has the pointer at that place of the root window, over the window of that id.
bool pointerOver(const QString& display, const QString& window, const QPoint& position)
{
    const QString location = QString::fromUtf8(runOn(display, "xdotool", {"getmouselocation", "--shell"}));
    return location.contains(QStringLiteral("X=%1\n").arg(position.x()))
        && location.contains(QStringLiteral("Y=%1\n").arg(position.y()))
        && location.contains(QStringLiteral("WINDOW=%1\n").arg(window));
}

// What the window shows. XWayland keeps no picture of the whole screen, but one of each window.
QImage windowPicture(const QString& display, const QStringList& search)
{
    const QString id = shownWindow(display, search);
    return id.isEmpty() ? QImage() : QImage::fromData(runOn(display, "import", {"-window", id, "png:-"}), "PNG");
}

// Another program's file dragged onto the grid in a real Wayland session (sway, headless, with
// XWayland), as its user drags it: the program and Quillbin on XWayland, the pointer the
// compositor's. The grid holds three "Record" actions that write each run into a log.
class WaylandSessionDropTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        if (!m_sway.unavailable().isEmpty()) {
            GTEST_SKIP() << "No Wayland compositor runs here: " << m_sway.unavailable().toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        QList<PreparedHome::GridRow> rows;
        for (const QString& name : kActions)
            rows.append({name, "Record", {{"log", m_files.filePath(name + ".log")}}});
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, rows));
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        m_pointer = std::make_unique<VirtualPointer>(m_sway.waylandDisplay());
        ASSERT_TRUE(m_pointer->unavailable().isEmpty()) << m_pointer->unavailable().toStdString();
        m_application.useX11Display(m_sway.x11Display());
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

        m_file = m_files.filePath("report one.txt");
        QFile created(m_file);
        ASSERT_TRUE(created.open(QIODevice::WriteOnly));
        created.close();
        QProcessEnvironment environment;
        environment.insert("DISPLAY", m_sway.x11Display());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QUILLBIN_DRAG_FILE", m_file);
        m_source = std::make_unique<HelperProcess>("drop_source", environment);
        ASSERT_TRUE(m_source->waitForLines(1).value(0).startsWith("ready"));
        ASSERT_TRUE(waitFor([&] { return !sourceWindow().isEmpty(); })) << "the dragging program's window never showed";
    }

    void TearDown() override
    {
        if (m_pointer && m_pointer->unavailable().isEmpty())
            m_pointer->release();
        m_source.reset();
        if (m_application.isRunning())
            EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    }

    QStringList runs(const QString& action) const
    {
        QFile log(m_files.filePath(action + ".log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The compositor places the dragging program's window, not the program.
    QRect sourceWindow() const { return windowFrame(m_sway.x11Display(), {"--classname", "^drop_source$"}); }

    QRect gridWindow() const { return windowFrame(m_sway.x11Display(), {"--name", "^GridWindow$"}); }

    // Holds the drag over the strip, moving a pixel this way and that as a hand does, until the grid
    // has opened and the compositor has placed it: a dragging program tells the window under the
    // pointer where it is as the pointer moves, not while it stands still. Empty when it never opens.
    QRect gridOpenedFromStrip(const QRect& strip)
    {
        int nudge = 0;
        const bool opened = waitFor([&] {
            m_pointer->moveTo(strip.center() + QPoint(nudge++ % 2, 0));
            return !gridWindow().isEmpty();
        });
        return opened ? settledGeometry([&] { return gridWindow(); }) : QRect();
    }

    static QPoint iconCenter(const QRect& grid, int column)
    {
        return GridPointer::iconCenter(grid, GridColumns::numCols(kActions.size()), column, false);
    }

    // Whether the grid shows the icon of the column lit, darker than one of the same kind unlit. Both
    // are read in a corner of the icon's rounded square, clear of its picture's strokes.
    bool itemLit(const QRect& grid, int column, int unlitColumn) const
    {
        const QImage shown = windowPicture(m_sway.x11Display(), {"--name", "^GridWindow$"});
        const QPoint corner(-20, 20);
        const QPoint lit = iconCenter(grid, column) - grid.topLeft() + corner;
        const QPoint unlit = iconCenter(grid, unlitColumn) - grid.topLeft() + corner;
        if (!shown.rect().contains(lit) || !shown.rect().contains(unlit))
            return false;
        return shown.pixelColor(lit).lightness() < shown.pixelColor(unlit).lightness() - 20;
    }

    // Holds the drag over the item, moving a pixel this way and that as a hand does, until the grid
    // shows the item lit: the grid takes a drag once it is open and laid out.
    bool hoverUntilLit(const QRect& grid, int column, int unlitColumn)
    {
        const QPoint target = iconCenter(grid, column);
        int nudge = 0;
        const bool lit = waitFor([&] {
            m_pointer->moveTo(target + QPoint(nudge++ % 2, 0));
            return itemLit(grid, column, unlitColumn);
        });
        ScreenCapture::keep(windowPicture(m_sway.x11Display(), {"--name", "^GridWindow$"}), "wayland-drop-item-lit");
        return lit;
    }

    // Puts the pointer on the dragging program's window, once the compositor shows the window there
    // and XWayland passes the pointer on to it: the X server has mapped it a while before.
    bool pointAtSource(const QPoint& position)
    {
        const QString source = shownWindow(m_sway.x11Display(), {"--classname", "^drop_source$"});
        int nudge = 0;
        const bool over = waitFor([&] {
            const QPoint at = position + QPoint(nudge++ % 2, 0);
            return m_pointer->moveTo(at) && pointerOver(m_sway.x11Display(), source, at);
        });
        return over && m_pointer->moveTo(position);
    }

    // Moves the pointer there with the button held, in steps as a hand moves it.
    bool glide(const QPoint& from, const QPoint& to)
    {
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            if (!m_pointer->moveTo(from + (to - from) * step / kSteps))
                return false;
        }
        return true;
    }

    // The item ran on the file, and the program learnt that its file was copied.
    void expectDroppedOnTarget()
    {
        EXPECT_TRUE(waitFor([&] { return runs(kActions[kTargetColumn]) == QStringList {"dragged files " + m_file}; }))
            << runs(kActions[kTargetColumn]).join('\n').toStdString() << m_application.log().toStdString();
        EXPECT_EQ(m_source->waitForLines(2).value(1), QString("dropped %1").arg(int(Qt::CopyAction)));
        for (const QString& action : {kActions[kOtherColumn], kActions[2]})
            EXPECT_TRUE(runs(action).isEmpty()) << action.toStdString();
    }

    SwaySession m_sway;
    TemporaryHome m_home;
    QTemporaryDir m_files;
    QString m_file;
    std::unique_ptr<VirtualPointer> m_pointer;
    std::unique_ptr<HelperProcess> m_source;
    ApplicationUnderTest m_application {m_bus.address()};
};

// The strip that shows while a file is dragged opens the grid, which the compositor places where it
// likes: the drop lands on the item under the pointer all the same.
TEST_F(WaylandSessionDropTest, AFileDraggedThroughTheStripRunsTheItemItIsDroppedOn)
{
    // A corner of the program's window, where neither the strip nor the grid stands. The program
    // begins its drag as the button goes down, and the strip shows while the hand holds still.
    const QPoint start = sourceWindow().topLeft() + QPoint(20, 20);
    ASSERT_TRUE(pointAtSource(start));
    ASSERT_TRUE(m_pointer->press());
    QRect strip;
    ASSERT_TRUE(waitFor([&] {
        return !(strip = windowFrame(m_sway.x11Display(), {"--name", "^ScreenTopDragWindow$"})).isEmpty();
    })) << m_application.log().toStdString();
    ASSERT_TRUE(glide(start, strip.center()));
    const QRect grid = gridOpenedFromStrip(strip);
    ASSERT_FALSE(grid.isEmpty()) << "the strip did not open the grid\n" << m_application.log().toStdString();

    ASSERT_TRUE(glide(strip.center(), iconCenter(grid, kTargetColumn)));
    EXPECT_TRUE(hoverUntilLit(grid, kTargetColumn, kOtherColumn)) << describeGeometry(grid);
    ASSERT_TRUE(m_pointer->release());
    expectDroppedOnTarget();
}

// The grid opened with `qb open` takes a file dragged onto it from a program whose window stands
// beside it. (A program's window that the grid covers stands above the grid in the X server's
// stacking once the press has focused it, as sway's XWayland raises the focused window: such a drag
// never reaches the grid, and the program is told nothing was taken.)
TEST_F(WaylandSessionDropTest, AFileDraggedOntoTheGridOpenedByQbOpenRunsTheItemItIsDroppedOn)
{
    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    ASSERT_TRUE(waitFor([&] { return !gridWindow().isEmpty(); })) << m_application.log().toStdString();
    const QRect grid = settledGeometry([&] { return gridWindow(); });
    // The program's window floats beside the grid, wherever the grid opened.
    const int screenWidth
        = QString::fromUtf8(runOn(m_sway.x11Display(), "xdotool", {"getdisplaygeometry"})).split(' ').value(0).toInt();
    const int left = grid.right() + 40 + kBesideSize <= screenWidth ? grid.right() + 40 : 20;
    ASSERT_TRUE(
        swayCommand(m_sway.waylandDisplay(),
                    QStringLiteral("[class=\"drop_source\"] floating enable, resize set %1 %1, move position %2 20")
                        .arg(kBesideSize)
                        .arg(left)));
    QRect source;
    ASSERT_TRUE(waitFor([&] {
        source = sourceWindow();
        return !source.isEmpty() && source.width() <= kBesideSize && !grid.intersects(source);
    })) << describeGeometry(source)
        << " beside " << describeGeometry(grid);

    ASSERT_TRUE(pointAtSource(source.center()));
    ASSERT_TRUE(m_pointer->press());
    ASSERT_TRUE(glide(source.center(), iconCenter(grid, kTargetColumn)));
    EXPECT_TRUE(hoverUntilLit(grid, kTargetColumn, kOtherColumn)) << describeGeometry(grid);
    ASSERT_TRUE(m_pointer->release());
    expectDroppedOnTarget();
}

} // namespace
