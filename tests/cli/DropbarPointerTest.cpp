#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "platform/os/DirectoryLocations.h"
#include "support/FakeNotificationServer.h"
#include "support/HelperProcess.h"
#include "support/ImageBytes.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"
#include "support/WindowManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "Add to Grid" and the Drop Bar item stand before the stacks.
constexpr int kFirstStackColumn = 2;
constexpr int kDragSteps = 16;

using GridPointer::wait;

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The real application with stacks in its Drop Bar, on a composited display of its own, driven by
// the pointer and the keyboard as a user drives it.
class DropbarPointerTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"First", "Record", {{"log", m_files.filePath("first.log")}}}}));
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        m_application.useX11Display(m_display.name());
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    void start() { ASSERT_TRUE(m_application.start()) << m_application.log().toStdString(); }

    // A stack of these files, made as the user makes one from the command line.
    void addFileStack(const QStringList& paths)
    {
        QStringList arguments {"add", "--stack"};
        arguments.append(paths);
        const qsizetype stacks = PreparedHome::storedDropBars().size();
        ASSERT_EQ(runQb(arguments, m_bus.address()).exitCode, 0);
        ASSERT_TRUE(waitFor([&] { return PreparedHome::storedDropBars().size() == stacks + 1; }))
            << m_application.log().toStdString();
    }

    // The grid opens under the pointer, which is put back first.
    void openGrid()
    {
        m_window = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        ASSERT_FALSE(m_window.isEmpty()) << m_application.log().toStdString();
    }

    // The special items' section is the largest, which sets the columns.
    QPoint specialRowCenter(int column) const
    {
        const int columns = GridColumns::numCols(kFirstStackColumn + PreparedHome::storedDropBars().size());
        return GridPointer::iconCenter(m_window, columns, column, true);
    }

    QPoint stackCenter(int stack = 0) const { return specialRowCenter(kFirstStackColumn + stack); }
    // The stack with room around it for its highlight plate.
    QRect stackArea() const { return QRect(stackCenter() - QPoint(55, 55), QSize(110, 110)); }

    bool xdotool(const QStringList& arguments) const { return !m_display.run("xdotool", arguments).isNull(); }

    bool dragPointer(const QPoint& from, const QPoint& to, const std::function<void()>& halfway = {})
    {
        return GridPointer::drag(m_display, from, to, kDragSteps, halfway);
    }

    std::unique_ptr<HelperProcess> startDropTarget(const QString& accepts, QPoint* middle)
    {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", m_display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QUILLBIN_DROP_ACCEPTS", accepts);
        auto target = std::make_unique<HelperProcess>("drop_target", environment);
        const QStringList parts = target->waitForLines(1).value(0).split(' ');
        EXPECT_EQ(parts.size(), 3);
        if (parts.size() == 3)
            *middle = QPoint(parts[1].toInt(), parts[2].toInt());
        return target;
    }

    bool previewShows() const { return !windowGeometry(m_display, "Quillbin Preview").isEmpty(); }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    QTemporaryDir m_files;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    ApplicationUnderTest m_application {m_bus.address()};
    QRect m_window;
};

struct DragOutCase
{
    const char* name;
    bool textStack;
    bool locked;
    const char* accepts;
    const char* offered;
    bool stackRemoved;
};

class DropbarDragOutTest : public DropbarPointerTest, public ::testing::WithParamInterface<DragOutCase>
{
};

// A stack dragged into another program hands it the stack's files or text. An unlocked stack then
// leaves the Drop Bar: the user's files stay, the saved copy of a text goes. A locked stack stays
// and lets the other program only copy.
TEST_P(DropbarDragOutTest, TheOtherProgramGetsTheStackAndAnUnlockedStackLeaves)
{
    const DragOutCase& dragCase = GetParam();
    const QString file = m_files.filePath("report.txt");
    const QString savedText = DirectoryLocations::savedTextDirectory() + "/first words.txt";
    if (dragCase.textStack) {
        ASSERT_TRUE(QDir().mkpath(DirectoryLocations::savedTextDirectory()));
        ASSERT_TRUE(writeFile(savedText, "first words\nsecond words"));
        QVariantMap stack = PreparedHome::textStack("first words", {"first words", "second words"});
        QVariantList items = stack.value("items").toList();
        QVariantMap first = items.first().toMap();
        first.insert("path", savedText);
        items.first() = first;
        stack.insert("items", items);
        ASSERT_TRUE(PreparedHome::writeDropBars({stack}));
        start();
    } else {
        ASSERT_TRUE(writeFile(file, "the report"));
        start();
        addFileStack({file});
        if (dragCase.locked) {
            ASSERT_EQ(runQb({"lock", "0"}, m_bus.address()).exitCode, 0);
        }
    }
    QPoint target;
    const std::unique_ptr<HelperProcess> helper = startDropTarget(dragCase.accepts, &target);
    openGrid();

    ASSERT_TRUE(dragPointer(stackCenter(), target, [&] {
        ScreenCapture::keep(ScreenCapture::grab(m_display.name()), QString("dropbar-drag-out-") + dragCase.name);
    }));
    QStringList lines;
    ASSERT_TRUE(waitFor([&] {
        lines = helper->waitForLines(1);
        return lines.contains("dropped");
    })) << lines.join('\n').toStdString()
        << m_application.log().toStdString();
    EXPECT_TRUE(lines.contains(QString("offered ") + dragCase.offered)) << lines.join('\n').toStdString();
    const QString carried = dragCase.textStack ? QString("text first words\\nsecond words")
                                               : "files " + QUrl::fromLocalFile(file).toString();
    EXPECT_TRUE(lines.contains(carried)) << lines.join('\n').toStdString();

    if (dragCase.stackRemoved) {
        EXPECT_TRUE(waitFor([] { return PreparedHome::storedDropBars().isEmpty(); }))
            << m_application.log().toStdString();
    } else {
        wait(1000);
        EXPECT_EQ(PreparedHome::storedDropBars().size(), 1);
    }
    EXPECT_TRUE(QFile::exists(file) || dragCase.textStack) << "the user's file stays";
    if (dragCase.textStack) {
        EXPECT_TRUE(waitFor([&] { return !QFile::exists(savedText); })) << "the text's saved copy goes";
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks,
                         DropbarDragOutTest,
                         ::testing::Values(DragOutCase {"UnlockedFiles", false, false, "move", "copy move link", true},
                                           DragOutCase {"LockedFiles", false, true, "copy", "copy", false},
                                           DragOutCase {"UnlockedText", true, false, "copy", "copy move link", true}),
                         [](const ::testing::TestParamInfo<DragOutCase>& info) { return info.param.name; });

// Under 10 points from the press the stack does not leave its place: no drag begins, and the
// program beside the grid never hears of one.
TEST_F(DropbarPointerTest, ADragShorterThanTenPointsStartsNothing)
{
    const QString file = m_files.filePath("report.txt");
    ASSERT_TRUE(writeFile(file, "the report"));
    // The release is a click, which opens the file: a desktop whose handler for text needs a terminal
    // it lacks says so in a warning, which is not what this test looks at.
    m_application.allowWarning("Could not open " + file);
    start();
    addFileStack({file});
    QPoint target;
    const std::unique_ptr<HelperProcess> helper = startDropTarget("move", &target);
    openGrid();
    const QImage before = ScreenCapture::grab(m_display.name(), stackArea());

    ASSERT_TRUE(m_display.movePointer(stackCenter()));
    ASSERT_TRUE(xdotool({"mousedown", "1"}));
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(m_display.movePointer(stackCenter() + QPoint(2 * step, 0)));
        wait(50);
    }
    wait(300);
    const QImage pressed = ScreenCapture::grab(m_display.name(), stackArea());
    ASSERT_TRUE(xdotool({"mouseup", "1"}));
    ScreenCapture::keep(pressed, "dropbar-short-drag");
    // A drag hides the stack while its picture travels; here the stack still stands, lit or not.
    const QPoint middle = stackCenter() - stackArea().topLeft();
    EXPECT_GT(pressed.pixelColor(middle).alpha(), 0);
    EXPECT_EQ(pressed.size(), before.size());
    wait(800);
    EXPECT_EQ(PreparedHome::storedDropBars().size(), 1);
    helper->writeLine("");
    EXPECT_EQ(helper->waitForLines(1).size(), 1) << "the target heard of no drag";
}

// Hovering a stack lights its plate; Space over it opens the preview window of its files and closes
// it again; Ctrl+C over it copies its files; Delete over it removes the stack, not its files.
TEST_F(DropbarPointerTest, HoverLightsTheStackAndItsKeysPreviewAndRemoveIt)
{
    const QString picture = m_files.filePath("sunset.png");
    const QString notes = m_files.filePath("notes.txt");
    ASSERT_TRUE(writeFile(picture, pngBytes(QSize(300, 200), QColor(230, 120, 40))));
    ASSERT_TRUE(writeFile(notes, "Notes of the day\nsecond line"));
    start();
    addFileStack({notes, picture});
    openGrid();

    ASSERT_TRUE(m_display.movePointer(m_window.topLeft() + QPoint(m_window.width() / 2, 12)));
    wait(300);
    const QImage plain = ScreenCapture::grab(m_display.name(), stackArea());
    // The plate behind a hovered stack darkens a broad area, not a few pixels.
    const auto plateShows = [&] {
        const QImage hovered = ScreenCapture::grab(m_display.name(), stackArea());
        int darkened = 0;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x)
                darkened += hovered.pixelColor(x, y).lightness() + 4 < plain.pixelColor(x, y).lightness() ? 1 : 0;
        }
        return darkened > 1500;
    };
    // The pointer comes to rest on the stack again and again: a grid still growing in when it first
    // arrives was not under it yet.
    const auto hoverStack = [&] {
        return m_display.movePointer(stackCenter() + QPoint(2, 2)) && m_display.movePointer(stackCenter())
            && plateShows();
    };
    EXPECT_TRUE(waitFor(hoverStack)) << "the hovered stack shows its plate";
    ScreenCapture::keep(plain, "dropbar-stack-plain");
    ScreenCapture::keep(ScreenCapture::grab(m_display.name(), stackArea()), "dropbar-stack-hovered");

    ASSERT_TRUE(m_display.pressKey("space"));
    ASSERT_TRUE(waitFor([&] { return previewShows(); })) << m_application.log().toStdString();
    wait(300);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "dropbar-preview");
    // The picture came last, so it shows first; the text file is one step on.
    ASSERT_TRUE(m_display.pressKey("Right"));
    wait(300);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "dropbar-preview-text");
    EXPECT_TRUE(previewShows());
    ASSERT_TRUE(m_display.pressKey("space"));
    EXPECT_TRUE(waitFor([&] { return !previewShows(); }));

    // Ctrl+C copies the stack under the pointer, and the grid closes. The hover is checked again
    // only once the preview has gone, so the key waits for the plate.
    ASSERT_TRUE(waitFor(hoverStack)) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.pressKey("ctrl+c"));
    const QStringList copied {QUrl::fromLocalFile(notes).toString(), QUrl::fromLocalFile(picture).toString()};
    EXPECT_TRUE(waitFor([&] {
        const QString clipboard
            = QString::fromUtf8(m_display.run("xclip", {"-o", "-selection", "clipboard", "-t", "text/uri-list"}));
        return clipboard.split(QRegularExpression("[\\r\\n]+"), Qt::SkipEmptyParts) == copied;
    })) << m_application.log().toStdString();

    openGrid();
    ASSERT_TRUE(waitFor(hoverStack)) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.pressKey("Delete"));
    EXPECT_TRUE(waitFor([] { return PreparedHome::storedDropBars().isEmpty(); })) << m_application.log().toStdString();
    EXPECT_TRUE(QFile::exists(picture) && QFile::exists(notes));
}

// Return over a stack asks for its name and stores what is typed.
TEST_F(DropbarPointerTest, ReturnOverAStackNamesIt)
{
    const QString notes = m_files.filePath("notes.txt");
    ASSERT_TRUE(writeFile(notes, "Notes of the day"));
    start();
    addFileStack({notes});
    openGrid();
    ASSERT_TRUE(m_display.movePointer(stackCenter()));
    wait(300);
    ASSERT_TRUE(m_display.pressKey("Return"));
    ASSERT_TRUE(waitFor([&] { return !windowGeometry(m_display, "^Enter name:$").isEmpty(); }))
        << m_application.log().toStdString();
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "dropbar-stack-name-alert");
    ASSERT_TRUE(xdotool({"type", "--delay", "20", "Trip"}));
    ASSERT_TRUE(m_display.pressKey("Return"));
    EXPECT_TRUE(waitFor([] { return PreparedHome::storedDropBars().value(0).toMap().value("name") == "Trip"; }))
        << m_application.log().toStdString();
}

// A stack dragged past its neighbour and let go over the grid moves there, and both stay.
TEST_F(DropbarPointerTest, AStackDraggedWithinTheDropBarMovesThere)
{
    const QString first = m_files.filePath("first.txt");
    const QString second = m_files.filePath("second.txt");
    ASSERT_TRUE(writeFile(first, "one") && writeFile(second, "two"));
    start();
    addFileStack({first});
    addFileStack({second});
    const auto titles = [] {
        QStringList names;
        for (const QVariant& stack : PreparedHome::storedDropBars())
            names.append(stack.toMap().value("title").toString());
        return names;
    };
    ASSERT_EQ(titles(), (QStringList {"second.txt", "first.txt"}));
    openGrid();

    // Right of the last stack, over no item that would take the files.
    ASSERT_TRUE(dragPointer(stackCenter(0), stackCenter(1) + QPoint(45, 0)));
    EXPECT_TRUE(waitFor([&] {
        return titles() == QStringList {"first.txt", "second.txt"};
    })) << titles().join(' ').toStdString()
        << m_application.log().toStdString();
    wait(800);
    EXPECT_EQ(titles(), (QStringList {"first.txt", "second.txt"}));
    EXPECT_TRUE(QFile::exists(first) && QFile::exists(second));
}

// A desktop whose window manager gives the keyboard to the window clicked, and back to the window
// before when the one that had it goes.
class DropbarManagedDesktopTest : public DropbarPointerTest
{
protected:
    WindowManager m_windowManager {m_display};
};

// The grid shrinks away as it closes, as it does unless the user turned its animation off: the text
// reaches the editor once the grid has gone and the editor has the keyboard back.
TEST_F(DropbarManagedDesktopTest, ClickingATextStackTypesItIntoTheEditorThatHadTheKeyboard)
{
    ASSERT_TRUE(m_windowManager.isRunning());
    ASSERT_TRUE(PreparedHome::writeDropBars({PreparedHome::textStack("", {"first", "second"})}));
    QProcessEnvironment onDisplay;
    onDisplay.insert("DISPLAY", m_display.name());
    onDisplay.insert("QT_QPA_PLATFORM", "xcb");
    HelperProcess editor("text_field", onDisplay);
    ASSERT_EQ(editor.waitForLines(1).value(0), "ready");
    QString editorWindow;
    ASSERT_TRUE(waitFor([&] {
        editorWindow = shownWindowIds(m_display, "^Text Field$").value(0);
        return !editorWindow.isEmpty();
    }));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", editorWindow}));
    start();
    openGrid();

    ASSERT_TRUE(m_display.click(stackCenter()));
    EXPECT_TRUE(waitFor([&] { return editor.waitForLines(1).contains("text first\\nsecond"); }))
        << editor.waitForLines(1).join('\n').toStdString() << m_application.log().toStdString();
    EXPECT_TRUE(gridWindowGeometry(m_display).isEmpty());
    for (const auto& notification : m_notifications->calls())
        EXPECT_NE(notification.summary, "Drop Bar Text Copied to Clipboard");
}

} // namespace
