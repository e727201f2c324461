#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "bus/BusNames.h"
#include "grid/geometry/GridColumns.h"
#include "support/FakeNotificationServer.h"
#include "support/FileOpenGate.h"
#include "support/HelperProcess.h"
#include "support/ImageBytes.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QStringList kActions {"First", "Second", "Third"};

using GridPointer::wait;

// The real application on a composited display of its own, with three "Record" actions that write
// each run into a log, driven by the pointer and the keyboard as a user drives it.
class GridInputTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        QList<PreparedHome::GridRow> rows;
        for (const QString& name : kActions)
            rows.append({name, "Record", {{"log", logPath(name)}}});
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, rows));
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
        openGrid();
    }

    // The grid opens under the pointer, which is put back first.
    void openGrid()
    {
        m_window = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        ASSERT_FALSE(m_window.isEmpty()) << m_application.log().toStdString();
        // The grid opens under the pointer and takes its events once its first frame is out: a drag
        // or click before then goes to what lies below.
        ASSERT_TRUE(waitFor([&] { return pointerIsOver(m_display, "^GridWindow$"); }));
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    QString logPath(const QString& action) const { return m_files.filePath(action + ".log"); }

    QStringList runs(const QString& action) const
    {
        QFile log(logPath(action));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QString sql(const QString& statement) const
    {
        QProcess sqlite;
        sqlite.start("sqlite3", {m_home.supportFolder() + "/Actions.qbdb", statement});
        sqlite.waitForFinished(30000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // The middle of an icon of the first category (three actions) or of the special-actions row.
    QPoint iconCenter(int column, bool specialRow = false) const
    {
        return GridPointer::iconCenter(m_window, GridColumns::numCols(kActions.size()), column, specialRow);
    }

    bool xdotool(const QStringList& arguments) const { return !m_display.run("xdotool", arguments).isNull(); }

    // Presses at one place, moves the pointer to the other in small steps, and lets go.
    bool dragPointer(const QPoint& from, const QPoint& to, int steps = 12)
    {
        return GridPointer::drag(m_display, from, to, steps);
    }

    QProcessEnvironment helperEnvironment(const QString& variable, const QString& value) const
    {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", m_display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert(variable, value);
        return environment;
    }

    // Waits, the pointer on the point in a drag from the helper (with QUILLBIN_DRAG_REPORT_STATUS), until
    // the grid has answered that place. The dragging program passes on no move while an answer is due, so
    // one move waits out the answer due, and the next is passed on and answered.
    bool heardAt(HelperProcess& helper, const QPoint& point)
    {
        const auto answerAfterMovingTo = [&](const QPoint& place) {
            const qsizetype answered = helper.waitForLines(0).size();
            return m_display.movePointer(place) && helper.waitForLines(answered + 1).size() > answered;
        };
        return answerAfterMovingTo(point + QPoint(1, 0)) && answerAfterMovingTo(point);
    }

    // Drags what the helper offers from its window onto the point, where the drop is to end as
    // `expected` tells the helper. The helper is kept: like any program a drag comes from, it hands
    // over the data when the drop asks, after the drag has ended. `more` sets more of its variables.
    std::unique_ptr<HelperProcess> dragFromHelper(const QString& variable,
                                                  const QString& value,
                                                  const QPoint& target,
                                                  Qt::DropAction expected = Qt::CopyAction,
                                                  const QProcessEnvironment& more = {})
    {
        QProcessEnvironment environment = helperEnvironment(variable, value);
        environment.insert(more);
        environment.insert("QUILLBIN_DRAG_REPORT_STATUS", "1");
        auto helper = std::make_unique<HelperProcess>("drop_source", environment);
        const QStringList ready = helper->waitForLines(1);
        const QStringList parts = ready.value(0).split(' ');
        EXPECT_EQ(parts.size(), 3) << ready.join('\n').toStdString();
        if (parts.size() != 3)
            return helper;
        // The drop lands where the grid last heard the pointer was.
        EXPECT_TRUE(GridPointer::drag(m_display, QPoint(parts[1].toInt(), parts[2].toInt()), target, 12, {},
                                      [&] { return heardAt(*helper, target); }));
        QStringList lines;
        EXPECT_TRUE(waitFor([&] {
            lines = helper->waitForLines(0);
            return !lines.filter(QRegularExpression("^dropped ")).isEmpty();
        }));
        EXPECT_EQ(lines.filter(QRegularExpression("^dropped ")).value(0), QString("dropped %1").arg(int(expected)))
            << lines.join('\n').toStdString();
        return helper;
    }

    QImage grid() const { return ScreenCapture::grab(m_display.name(), m_window); }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    QTemporaryDir m_files;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    ApplicationUnderTest m_application {m_bus.address()};
    QRect m_window;
};

TEST_F(GridInputTest, AClickAndTheServicesKeyRunTheActionUnderThem)
{
    ScreenCapture::keep(grid(), "grid-input-open");
    ASSERT_TRUE(m_display.click(iconCenter(0)));
    EXPECT_TRUE(waitFor([&] { return runs("First") == QStringList {"clicked"}; })) << m_application.log().toStdString();

    // The grid closes after a run; the key runs the item whose key it is, whatever the text.
    openGrid();
    const QString key = sql("SELECT services_key FROM actions WHERE name = 'Second';");
    ASSERT_EQ(key.size(), 1) << "the application gave every action a key";
    ASSERT_TRUE(m_display.pressKey(key.toLower()));
    EXPECT_TRUE(waitFor([&] { return runs("Second") == QStringList {"clicked"}; }))
        << m_application.log().toStdString();
    EXPECT_TRUE(runs("Third").isEmpty());
}

// A grid opened for a Services request runs the clicked item, or the item of the key pressed, on
// the files the request brought, not as a plain click.
TEST_F(GridInputTest, AfterAServicesRequestAClickAndAKeyRunTheItemOnItsFiles)
{
    const QString file = m_files.filePath("report.txt");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write("words") == 5);
    written.close();
    const QString key = sql("SELECT services_key FROM actions WHERE name = 'Second';");
    ASSERT_EQ(key.size(), 1) << "the application gave every action a key";
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), "services-request");
    const auto request = [&] {
        ASSERT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
        QDBusMessage call = QDBusMessage::createMethodCall(ServicesNames::service, ServicesNames::objectPath,
                                                           ServicesNames::interface, "RunActionOnFiles");
        call << QStringList {file};
        const QDBusMessage reply = bus.call(call);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); }))
            << m_application.log().toStdString();
        wait(600);
        m_window = gridWindowGeometry(m_display);
    };
    const QString ran = "dragged files " + file;

    request();
    ASSERT_TRUE(m_display.click(iconCenter(0)));
    EXPECT_TRUE(waitFor([&] { return !runs("First").isEmpty(); })) << m_application.log().toStdString();
    EXPECT_EQ(runs("First"), QStringList {ran});

    request();
    ASSERT_TRUE(m_display.pressKey(key.toLower()));
    EXPECT_TRUE(waitFor([&] { return !runs("Second").isEmpty(); })) << m_application.log().toStdString();
    EXPECT_EQ(runs("Second"), QStringList {ran});
    QDBusConnection::disconnectFromBus("services-request");
}

TEST_F(GridInputTest, AFileOrALinkDraggedFromAnotherProgramRunsTheActionItLandsOn)
{
    const QString file = m_files.filePath("report one.txt");
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    std::unique_ptr<HelperProcess> source = dragFromHelper("QUILLBIN_DRAG_FILE", file, iconCenter(1));
    EXPECT_TRUE(waitFor([&] { return runs("Second") == QStringList {"dragged files " + file}; }))
        << runs("Second").join('\n').toStdString() << m_application.log().toStdString();

    openGrid();
    source = dragFromHelper("QUILLBIN_DRAG_URL", "https://example.com/a?b=1", iconCenter(2));
    EXPECT_TRUE(waitFor([&] { return runs("Third") == QStringList {"dragged text https://example.com/a?b=1"}; }))
        << runs("Third").join('\n').toStdString() << m_application.log().toStdString();
}

// A drop that takes no action answers the program it came from that nothing was done, so that the
// program keeps what it dragged: on the grid's background, and on an item that cannot take it.
TEST_F(GridInputTest, ADropThatRunsNothingTellsTheDraggingProgramNothingWasDone)
{
    const QString file = m_files.filePath("notes.txt");
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    const struct
    {
        const char* name;
        QPoint target;
    } cases[] = {
        // Over the divider between the two sections, where no item is.
        {"the background", QPoint(m_window.center().x(), m_window.top() + 209)},
        // The blue plus of "Add to Grid" takes folders and actions, no text file.
        {"an item that cannot take it", iconCenter(0, true)},
    };
    // Each drag starts on a grid freshly opened, whatever the one before left.
    const auto reopen = [&] {
        runQb({"close"}, m_bus.address());
        ASSERT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); }));
        openGrid();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(reopen());
        const std::unique_ptr<HelperProcess> source
            = dragFromHelper("QUILLBIN_DRAG_FILE", file, c.target, Qt::IgnoreAction);
    }
    // The same file dropped on an action is taken, and answered as copied.
    ASSERT_NO_FATAL_FAILURE(reopen());
    const std::unique_ptr<HelperProcess> source = dragFromHelper("QUILLBIN_DRAG_FILE", file, iconCenter(0));
    EXPECT_TRUE(waitFor([&] { return runs("First") == QStringList {"dragged files " + file}; }))
        << m_application.log().toStdString();
    for (const QString& action : kActions.mid(1))
        EXPECT_TRUE(runs(action).isEmpty()) << action.toStdString();
}

// A program that offers text but hands nothing over when the drop asks for it is answered that
// nothing was taken, though the item lit up for it, and the user learns why: the item does not run on
// nothing.
TEST_F(GridInputTest, ADropWhoseDataNeverArrivesIsRefusedAndTheUserTold)
{
    m_application.allowWarning("Nothing was dropped on \"First\"");
    QProcessEnvironment reportFinished;
    reportFinished.insert("QUILLBIN_DRAG_REPORT_FINISHED", "1");
    // Qt tells the dragging program the action the item offered while the pointer was over it.
    const std::unique_ptr<HelperProcess> source
        = dragFromHelper("QUILLBIN_DRAG_WITHHELD_TEXT", "1", iconCenter(0), Qt::CopyAction, reportFinished);
    QStringList finished;
    EXPECT_TRUE(waitFor([&] { return !(finished = source->waitForLines(0).filter("finished ")).isEmpty(); }));
    EXPECT_EQ(finished.value(0), "finished refused") << m_application.log().toStdString();
    const auto told = [&] {
        for (const FakeNotificationServer::Call& call : m_notifications->calls()) {
            if (call.summary == QString::fromUtf8("Nothing Dropped on \u201cFirst\u201d")
                && call.body.contains("did not hand them over"))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor(told)) << m_application.log().toStdString();
    EXPECT_TRUE(runs("First").isEmpty()) << runs("First").join('\n').toStdString();
}

TEST_F(GridInputTest, ImageBytesAloneArriveAsOneFileInAFolderOfEachDropsOwn)
{
    const QString png = m_files.filePath("picture.png");
    QFile pngFile(png);
    ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
    pngFile.write(pngBytes(QSize(32, 32), Qt::red));
    pngFile.close();
    QStringList folders;
    for (int drop = 0; drop < 2; ++drop) {
        if (drop > 0) {
            openGrid();
        }
        const std::unique_ptr<HelperProcess> source = dragFromHelper("QUILLBIN_DRAG_PNG", png, iconCenter(0));
        ASSERT_TRUE(waitFor([&] { return runs("First").size() == drop + 1; })) << m_application.log().toStdString();
        const QString run = runs("First").constLast();
        ASSERT_TRUE(run.startsWith("dragged files ")) << run.toStdString();
        const QString path = run.mid(QString("dragged files ").size());
        EXPECT_FALSE(path.contains('|')) << "one file";
        EXPECT_EQ(QFileInfo(path).fileName(), "Image.png");
        folders.append(QFileInfo(path).absolutePath());
    }
    wait(500);
    EXPECT_EQ(runs("First").size(), 2) << "each drop ran the action once";
    EXPECT_NE(folders[0], folders[1]);
}

TEST_F(GridInputTest, ALongPressEntersEditModeWithoutRunningTheItem)
{
    // The icons of edit mode wobble: the grid's picture keeps changing, where a highlight changes it
    // once. A busy machine may handle the press late or skip frames, so the test goes by what the grid
    // shows rather than by fixed times: it presses once the picture is still, holds the button until
    // the press shows, and then until the grid has changed several times.
    const auto changes = [this](int needed) {
        QImage previous = grid();
        int seen = 0;
        return waitFor(
            [&] {
                const QImage now = grid();
                seen += now != previous ? 1 : 0;
                previous = now;
                return seen >= needed;
            },
            8000);
    };
    ASSERT_TRUE(m_display.movePointer(iconCenter(0)));
    QImage still = grid();
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage now = grid();
            const bool settled = now == still;
            still = now;
            return settled;
        },
        8000))
        << "the hover settles";
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    const bool pressShown = waitFor([&] { return grid() != still; }, 8000);
    const bool wobbledWhileHeld = pressShown && changes(3);
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    ASSERT_TRUE(pressShown) << "the pressed icon lights up";
    ASSERT_TRUE(wobbledWhileHeld) << m_application.log().toStdString();
    EXPECT_TRUE(changes(3)) << "edit mode outlasts the press";
    ScreenCapture::keep(grid(), "grid-input-edit-mode");
    wait(1000);
    EXPECT_TRUE(runs("First").isEmpty());
    EXPECT_FALSE(gridWindowGeometry(m_display).isEmpty()) << "the grid stays open";
}

TEST_F(GridInputTest, DraggingAnIconToAnotherSlotStoresTheNewOrder)
{
    const QString order = "SELECT name FROM actions WHERE category_id = 2 ORDER BY position;";
    ASSERT_EQ(sql(order), "First\nSecond\nThird");
    // The special items stay where they are.
    ASSERT_TRUE(dragPointer(iconCenter(0, true), iconCenter(1, true) + QPoint(40, 0)));
    wait(500);

    ASSERT_TRUE(dragPointer(iconCenter(0), iconCenter(1) + QPoint(40, 0)));
    EXPECT_TRUE(waitFor([&] { return sql(order) == "Second\nFirst\nThird"; })) << sql(order).toStdString();
    EXPECT_EQ(sql("SELECT group_concat(position) FROM (SELECT position FROM actions WHERE category_id = 2 "
                  "ORDER BY position);"),
              "0,1,2");
    // The picture has slid into the icon's new place.
    wait(500);
    ScreenCapture::keep(grid(), "grid-input-reordered");
    EXPECT_TRUE(runs("First").isEmpty()) << "a reorder is no click";

    // Less than 10 points is a click, when it is over before a long press.
    ASSERT_TRUE(dragPointer(iconCenter(2), iconCenter(2) + QPoint(6, 0), 1));
    EXPECT_TRUE(waitFor([&] { return runs("Third") == QStringList {"clicked"}; })) << m_application.log().toStdString();
}

TEST_F(GridInputTest, WhileAFileHoversTheGridTheItemsThatCannotTakeItAreDimmed)
{
    const QString file = m_files.filePath("notes.txt");
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    QProcessEnvironment environment = helperEnvironment("QUILLBIN_DRAG_FILE", file);
    environment.insert("QUILLBIN_DRAG_REPORT_STATUS", "1");
    HelperProcess source("drop_source", environment);
    const QStringList parts = source.waitForLines(1).value(0).split(' ');
    ASSERT_EQ(parts.size(), 3);
    const QPoint start(parts[1].toInt(), parts[2].toInt());
    // The blue plus of "Add to Grid", which takes folders and actions but no text file, and an action's
    // icon, which takes files.
    const QPoint plus = iconCenter(0, true) - m_window.topLeft();
    const QPoint action = iconCenter(0) - m_window.topLeft();
    const QImage before = grid();

    // Over the divider between the two sections, where no item is.
    const QPoint empty(m_window.center().x(), m_window.top() + 209);
    ASSERT_TRUE(m_display.movePointer(start));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    for (int step = 1; step <= 10; ++step) {
        ASSERT_TRUE(m_display.movePointer(start + (empty - start) * step / 10));
        wait(40);
    }
    ASSERT_TRUE(heardAt(source, empty));
    wait(400);
    const QImage during = grid();
    ScreenCapture::keep(during, "grid-input-drag-dims");
    // Back out of the grid, where the drag ends on nothing.
    ASSERT_TRUE(m_display.movePointer(start));
    wait(200);
    ASSERT_TRUE(xdotool({"mouseup", "1"}));

    EXPECT_LT(during.pixelColor(plus).saturation(), before.pixelColor(plus).saturation() - 40)
        << "the item that cannot take the file is dimmed";
    EXPECT_EQ(during.pixelColor(action), before.pixelColor(action)) << "the item that takes it is not";
    EXPECT_TRUE(runs("First").isEmpty());
}

using GridTaskRowInputTest = SessionBusTest;

// A click on a task row's cancel button ends its run at once, as a failure the tool reports: a
// script is stopped before it could finish its work, an image batch before its next image.
TEST_F(GridTaskRowInputTest, ACancelClickEndsTheTaskOfItsRow)
{
    TestDisplay display(TestDisplay::kScreenSize);
    ASSERT_TRUE(display.isRunning());
    TemporaryHome home;
    FakeNotificationServer notifications(m_bus.connect("notifications"));
    QTemporaryDir files;
    ASSERT_TRUE(QDir(files.path()).mkdir("box"));
    ASSERT_TRUE(QDir(files.path()).mkdir("images"));
    ASSERT_TRUE(QDir(files.path()).mkdir("out"));
    const QVariantMap resize {{"output_format", "1"},        {"output_width", "10"},
                              {"keep_originals", "1"},       {"output_quality", "100"},
                              {"output_folder_option", "2"}, {"path", files.filePath("out")}};
    ASSERT_TRUE(PreparedHome::writeGrid(
        home,
        {{"Copy photos", "Progress", {{"name", "photos"}, {"percent", 60}}}, {"Shrink", "Resize Images", resize}}));
    ASSERT_TRUE(PreparedHome::installFixtureActions(home));
    // The batch writes the first image, then waits to open the second, which the gate holds, until
    // the test has cancelled it.
    const QString firstImage = files.filePath("images/a.png");
    const QString held = files.filePath("images/b.png");
    for (const auto& [path, colour] : {std::pair {firstImage, Qt::red}, std::pair {held, Qt::green}}) {
        QFile image(path);
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(pngBytes({30, 20}, colour));
    }
    FileOpenGate gate(held);
    ASSERT_TRUE(gate.isValid()) << gate.errorString().toStdString();
    ApplicationUnderTest application(m_bus.address());
    application.useX11Display(display.name());
    ASSERT_TRUE(display.movePointer(GridPointer::kOpeningPointer));
    ASSERT_TRUE(application.start()) << application.log().toStdString();

    const struct
    {
        const char* name;
        const char* screenshot;
        QStringList arguments;
        // True once the run is under way and its row is on the grid.
        std::function<bool()> started;
    } cases[] = {
        {"script",
         "grid-input-task-row",
         {"run", "Copy photos", "dragged", "box"},
         [&] {
             return QFile::exists(files.filePath("box/photos.pid"));
         }},
        {"built-in action",
         "grid-input-built-in-task-row",
         {"run", "Shrink", "dragged", firstImage, held},
         [&] {
             return QFile::exists(files.filePath("out/a.png")) && gate.isHolding();
         }},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setWorkingDirectory(files.path());
        run.start(QStringLiteral(QUILLBIN_BIN_DIR "/qb"), c.arguments);
        ASSERT_TRUE(waitFor(c.started)) << application.log().toStdString();

        ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
        ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(display).isEmpty(); }));
        wait(800);
        const QRect window = gridWindowGeometry(display);
        const QImage shown = ScreenCapture::grab(display.name(), window);
        ScreenCapture::keep(shown, c.screenshot);
        const QList<int> bars = barMiddles(shown, window);
        ASSERT_FALSE(bars.isEmpty()) << "the row's bar is shown";
        const int bar = bars.constLast();
        // The button stands right of the bar, its middle 2 points above the bar's.
        ASSERT_TRUE(display.click(QPoint(window.right() - 40, bar - 2)));

        EXPECT_TRUE(run.waitForFinished(10000)) << application.log().toStdString();
        const QString output = QString::fromUtf8(run.readAllStandardOutput());
        EXPECT_FALSE(output.contains("photos done"));
        EXPECT_EQ(output, "Error: The run was cancelled.\n");
        EXPECT_EQ(run.exitCode(), 1);
        ASSERT_EQ(runQb({"close"}, m_bus.address()).exitCode, 0);
    }
    EXPECT_FALSE(QFile::exists(files.filePath("box/photos.stop")));
    // The image under way is still finished once it can be read.
    gate.release();
    EXPECT_TRUE(waitFor([&] { return QFile::exists(files.filePath("out/b.png")); }));
    EXPECT_TRUE(application.stop()) << application.log().toStdString();
}

} // namespace
