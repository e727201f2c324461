#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "grid/geometry/GridColumns.h"
#include "grid/geometry/GridMetrics.h"
#include "support/FakeNotificationServer.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The close button's middle, from the pinned grid window's top-left corner.
const QPoint kCloseButton(34, 26);
// The special-actions row's middle below the main grid window's top edge, and its grid layer's left
// edge and side margins, at the default icon size.
constexpr int kSpecialRowMiddle = 121;
constexpr int kGridLayerLeft = 35;
constexpr int kGridLayerMargins = 55;
constexpr int kColumnGap = 15;
// The pinned grid's grid layer starts 28 points higher than the main grid's.
constexpr int kPinnedRowMiddle = kSpecialRowMiddle - 28;

bool isBorderBlue(const QColor& color)
{
    return qAbs(color.red() - 121) < 25 && qAbs(color.green() - 117) < 25 && color.blue() > 220;
}

int borderBluePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += isBorderBlue(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main grid of one action and the Drop Bar section's two items is three columns wide; its
// narrowest width raises the default icon size.
const int kIconSize = std::max(64, GridMetrics::minGridIconSize(GridColumns::numCols(2)));

// The pinned window's size with the Drop Bar item and that many stacks.
QSize pinnedSize(int stacks)
{
    const GridShape shape = GridMetrics::pinnedGridShape(stacks + 1);
    GridMetrics::HeightInput height;
    height.isSecondaryGrid = true;
    height.iconSize = kIconSize;
    height.numRows = shape.numRows;
    height.dividersExtraHeight = 20;
    return {GridMetrics::gridWidth(kIconSize, shape.numCols), GridMetrics::gridHeight(height)};
}

// The real application on a composited display of its own, its pinned Drop Bar opened and closed
// with the real qb, the pointer and the keyboard.
class PinnedDropBarTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        m_notifications = std::make_unique<FakeNotificationServer>(m_bus.connect("notifications"));
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"First", "Custom Action Ruby Template"}}));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    QString qb(const QStringList& arguments, const QString& folder = QString())
    {
        return QString::fromUtf8(runQb(arguments, m_bus.address(), folder).standardOutput);
    }

    QRect pinned() const { return windowGeometry(m_display, "^SecondaryGridWindow$"); }

    bool openPinned()
    {
        return qb({"open-dropbar"}) == "Quillbin Drop Bar grid opened\n"
            && waitFor([&] { return !pinned().isEmpty(); });
    }

    bool xdotool(const QStringList& arguments) const { return !m_display.run("xdotool", arguments).isNull(); }

    // Presses at one place, moves the pointer to the other in small steps, looks around there, and lets
    // go.
    bool dragPointer(const QPoint& from, const QPoint& to, const std::function<void()>& beforeRelease = {})
    {
        constexpr int kSteps = 12;
        if (!m_display.movePointer(from) || !xdotool({"mousedown", "1"}))
            return false;
        for (int step = 1; step <= kSteps; ++step) {
            if (!m_display.movePointer(from + (to - from) * step / kSteps))
                return false;
            wait(40);
        }
        wait(200);
        if (beforeRelease)
            beforeRelease();
        return xdotool({"mouseup", "1"});
    }

    // Drags the file from another program onto the empty band over the pinned grid's Drop Bar item,
    // where the whole grid takes the drop. The program is kept: it hands over the data when the drop
    // asks.
    std::unique_ptr<HelperProcess> dropOnPinned(const QString& file, const std::function<void()>& beforeRelease = {})
    {
        QProcessEnvironment environment;
        environment.insert("DISPLAY", m_display.name());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QUILLBIN_DRAG_FILE", file);
        auto source = std::make_unique<HelperProcess>("drop_source", environment);
        const QStringList parts = source->waitForLines(1).value(0).split(' ');
        EXPECT_EQ(parts.size(), 3);
        const QRect window = pinned();
        if (parts.size() == 3) {
            EXPECT_TRUE(dragPointer(QPoint(parts[1].toInt(), parts[2].toInt()),
                                    window.topLeft() + QPoint(window.width() / 2, 14), beforeRelease));
        }
        return source;
    }

    // The middle of the icon in that column of the pinned grid's only row.
    QPoint pinnedIconCenter(const QRect& window, int column, int columns) const
    {
        const double layerWidth = window.width() - kGridLayerMargins;
        const double left = layerWidth * column / columns + (layerWidth / columns - kColumnGap) / 2;
        return window.topLeft() + QPoint(kGridLayerLeft + int(left), kPinnedRowMiddle);
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    std::unique_ptr<FakeNotificationServer> m_notifications;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_F(PinnedDropBarTest, OpensCentredAndReopensWhereItWasMoved)
{
    ASSERT_TRUE(openPinned()) << m_application.log().toStdString();
    const QSize size = pinnedSize(0);
    const QRect first = pinned();
    EXPECT_EQ(first.size(), size);
    EXPECT_NEAR(first.left(), (TestDisplay::kScreenSize.width() - size.width()) / 2, 1);
    EXPECT_NEAR(first.top(), (TestDisplay::kScreenSize.height() - size.height()) / 2 - 100, 1);

    // Its background, beside the Drop Bar item, moves it.
    const QPoint background(first.right() - 8, first.center().y());
    const QPoint offset(-300, 200);
    ASSERT_TRUE(dragPointer(background, background + offset));
    EXPECT_TRUE(waitFor([&] { return pinned().topLeft() == first.topLeft() + offset; }))
        << pinned().topLeft().x() << "," << pinned().topLeft().y();

    // A click elsewhere leaves it open.
    ASSERT_TRUE(m_display.click(QPoint(100, TestDisplay::kScreenSize.height() - 100)));
    wait(500);
    EXPECT_FALSE(pinned().isEmpty());

    EXPECT_EQ(qb({"close-dropbar"}), "Quillbin Drop Bar grid closed\n");
    EXPECT_TRUE(waitFor([&] { return pinned().isEmpty(); }));
    ASSERT_TRUE(openPinned());
    EXPECT_EQ(pinned(), QRect(first.topLeft() + offset, size));
}

TEST_F(PinnedDropBarTest, ItsCloseButtonEscapeCtrlWAndQbCloseIt)
{
    struct Closing
    {
        const char* name;
        std::function<bool(const QRect& window)> close;
    };
    const QList<Closing> closings {
        {"close button",
         [&](const QRect& window) {
             return m_display.click(window.topLeft() + kCloseButton);
         }},
        {"Escape",
         [&](const QRect&) {
             return m_display.pressKey("Escape");
         }},
        {"Ctrl+W",
         [&](const QRect&) {
             return m_display.pressKey("ctrl+w");
         }},
        {"qb",
         [&](const QRect&) {
             return qb({"close-dropbar"}) == "Quillbin Drop Bar grid closed\n";
         }},
    };
    for (const Closing& closing : closings) {
        SCOPED_TRACE(closing.name);
        ASSERT_TRUE(openPinned()) << m_application.log().toStdString();
        wait(300);
        ASSERT_TRUE(closing.close(pinned()));
        EXPECT_TRUE(waitFor([&] { return pinned().isEmpty(); })) << m_application.log().toStdString();
    }
}

TEST_F(PinnedDropBarTest, AClickOnTheMainGridsDropBarItemPinsIt)
{
    ASSERT_EQ(qb({"open"}), "Quillbin grid opened\n");
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); }));
    wait(600);
    const QRect grid = gridWindowGeometry(m_display);
    // The Drop Bar item is the second of the special-actions row.
    const int columns = GridColumns::numCols(2);
    const double column = double(grid.width() - kGridLayerMargins) / columns;
    const QPoint dropBarItem
        = grid.topLeft() + QPoint(kGridLayerLeft + int(column + (column - kColumnGap) / 2), kSpecialRowMiddle);
    ASSERT_TRUE(m_display.click(dropBarItem));
    EXPECT_TRUE(waitFor([&] { return !pinned().isEmpty(); })) << m_application.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); })) << "the main grid makes way";

    // The main grid opened again, under the pointer at the left, shows beside it.
    ASSERT_TRUE(m_display.movePointer(QPoint(300, 40)));
    ASSERT_EQ(qb({"open"}), "Quillbin grid opened\n");
    ASSERT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); }));
    wait(600);
    EXPECT_FALSE(pinned().isEmpty());
    ScreenCapture::keep(ScreenCapture::grab(m_display.name(), QRect(QPoint(0, 0), TestDisplay::kScreenSize)),
                        "pinned-beside-grid");
}

TEST_F(PinnedDropBarTest, AFileDroppedOnItBecomesAStackAndEveryRebuildReachesIt)
{
    QTemporaryDir files;
    const QString file = files.filePath("dropped.txt");
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly) && created.write("words") == 5);
    created.close();
    ASSERT_TRUE(openPinned());
    wait(300);
    const QRect window = pinned();

    // The whole grid takes the drop, and shows it.
    QImage hovered;
    const std::unique_ptr<HelperProcess> source
        = dropOnPinned(file, [&] { hovered = ScreenCapture::grab(m_display.name(), window); });
    ASSERT_FALSE(HasFailure());
    ScreenCapture::keep(hovered, "pinned-drop-border");
    EXPECT_GT(borderBluePixels(hovered), 2 * (window.width() + window.height()));
    EXPECT_TRUE(waitFor([&] { return borderBluePixels(ScreenCapture::grab(m_display.name(), window)) == 0; }))
        << "the border goes with the drag";
    EXPECT_EQ(source->waitForLines(2).value(1), QString("dropped %1").arg(int(Qt::CopyAction)));
    EXPECT_TRUE(waitFor([&] { return qb({"list-items"}).contains("dropped.txt"); }))
        << qb({"list-items"}).toStdString() << m_application.log().toStdString();
    // The new stack rebuilt both grids: the pinned one takes a second column for it.
    EXPECT_TRUE(waitFor([&] { return pinned().size() == pinnedSize(1); })) << m_application.log().toStdString();

    // A stack that qb adds rebuilds the main grid, and the pinned one with it, in its place.
    QFile added(files.filePath("added.txt"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.close();
    ASSERT_EQ(qb({"add", "added.txt"}, files.path()).toStdString(), "Successfully added 1 file to Drop Bar\n");
    EXPECT_TRUE(waitFor([&] { return pinned().size() == pinnedSize(2); })) << m_application.log().toStdString();
    EXPECT_EQ(pinned().bottomLeft(), window.bottomLeft()) << "it grows from its bottom-left corner";
    ScreenCapture::keep(ScreenCapture::grab(m_display.name(), pinned()), "pinned-two-stacks");
}

// The home folder lies inside the temporary folder here, as it may on any machine. Dropped files are
// never moved or deleted: the user's own are held where they are, and files another program keeps
// in the temporary folder (an archive manager's unpacked files) are copied, so that their stack
// keeps them when that folder goes. Removing the stacks deletes only the copies.
TEST_F(PinnedDropBarTest, RemovingStacksOfDroppedFilesLeavesEveryOriginalWhereItWas)
{
    ASSERT_TRUE(m_home.home().startsWith(QDir::tempPath() + "/"));
    const QString promisedFiles = m_home.supportFolder() + "/Promised Files";
    const auto write = [](const QString& path, const QByteArray& contents) {
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly)
            && file.write(contents) == contents.size();
    };
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };
    const QString own = m_home.home() + "/files/a.txt";
    QTemporaryDir temporary;
    const QString loose = temporary.filePath("loose.txt");
    auto unpackedFolder = std::make_unique<QTemporaryDir>();
    const QString unpacked = unpackedFolder->filePath("unpacked.txt");
    ASSERT_TRUE(write(own, "own words") && write(loose, "loose words") && write(unpacked, "unpacked words"));
    ASSERT_TRUE(openPinned());
    wait(300);

    for (const QString& file : {own, loose, unpacked}) {
        const std::unique_ptr<HelperProcess> source = dropOnPinned(file);
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(waitFor([&] { return qb({"list-items"}).contains(QFileInfo(file).fileName()); }))
            << file.toStdString() << m_application.log().toStdString();
        wait(300);
    }
    // The archive manager is closed, and its folder goes with it.
    unpackedFolder.reset();

    const QString listed = qb({"list-items"});
    EXPECT_TRUE(listed.contains("  - File: " + own + "\n")) << listed.toStdString();
    const QStringList copies = QDir(promisedFiles).entryList({"QbFilePromise-*"}, QDir::Dirs);
    ASSERT_EQ(copies.size(), 2) << listed.toStdString();
    QStringList copied;
    for (const QString& folder : copies) {
        for (const QFileInfo& file : QDir(promisedFiles + "/" + folder).entryInfoList(QDir::Files)) {
            EXPECT_TRUE(listed.contains("  - File: " + file.filePath() + "\n")) << listed.toStdString();
            copied.append(file.fileName() + ": " + contents(file.filePath()));
        }
    }
    copied.sort();
    EXPECT_EQ(copied, (QStringList {"loose.txt: loose words", "unpacked.txt: unpacked words"}));

    for (int stack = 0; stack < 3; ++stack)
        EXPECT_EQ(qb({"remove", "0"}), "Successfully removed stack at index 0.\n");
    EXPECT_EQ(qb({"list-items"}), "Drop Bar is empty.\n");
    EXPECT_EQ(contents(own), "own words");
    EXPECT_EQ(contents(loose), "loose words");
    EXPECT_EQ(QDir(promisedFiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
        << "the copies go with their stacks";
}

// A stack dragged ahead of another in the pinned grid keeps its new place in the Drop Bar, and
// never goes ahead of the Drop Bar item.
TEST_F(PinnedDropBarTest, DraggingAStackReordersTheDropBar)
{
    ASSERT_TRUE(m_application.stop());
    ASSERT_TRUE(PreparedHome::writeDropBars(
        {PreparedHome::textStack("Alpha", {"alpha"}), PreparedHome::textStack("Beta", {"beta"})}));
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(openPinned());
    wait(300);
    const QRect window = pinned();
    ASSERT_EQ(window.size(), pinnedSize(2));
    const auto titles = [&] {
        QStringList found;
        for (const QVariant& stack : PreparedHome::storedDropBars())
            found.append(stack.toMap().value("title").toString());
        return found;
    };
    ASSERT_EQ(titles(), (QStringList {"Alpha", "Beta"}));

    // Past the middle of the Drop Bar item, short of the middle of the stack it goes before.
    ASSERT_TRUE(dragPointer(pinnedIconCenter(window, 2, 3), pinnedIconCenter(window, 1, 3) - QPoint(50, 0)));
    EXPECT_TRUE(waitFor([&] {
        return titles() == QStringList {"Beta", "Alpha"};
    })) << titles().join(',').toStdString()
        << m_application.log().toStdString();

    wait(500);
    ASSERT_TRUE(dragPointer(pinnedIconCenter(window, 1, 3), pinnedIconCenter(window, 0, 3)));
    wait(1000);
    EXPECT_EQ(titles(), (QStringList {"Beta", "Alpha"})) << "the Drop Bar item stays first";
}

// Over a stack of the pinned grid, Space and Delete act on it whichever window has the keyboard;
// away from the pinned grid they are left to the other programs again.
TEST_F(PinnedDropBarTest, SpaceAndDeleteActOnTheStackUnderThePointer)
{
    QTemporaryDir files;
    const QString notes = files.filePath("notes.txt");
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("Notes of the day") > 0);
    file.close();
    ASSERT_EQ(runQb({"add", "--stack", notes}, m_bus.address()).exitCode, 0);
    ASSERT_TRUE(waitFor([] { return PreparedHome::storedDropBars().size() == 1; }));
    ASSERT_TRUE(openPinned());
    wait(300);
    const QRect window = pinned();
    const auto previewShows = [&] {
        return !windowGeometry(m_display, "Quillbin Preview").isEmpty();
    };

    ASSERT_TRUE(m_display.movePointer(window.bottomRight() + QPoint(200, 200)));
    wait(300);
    ASSERT_TRUE(m_display.pressKey("space"));
    wait(500);
    EXPECT_FALSE(previewShows()) << "Space away from the pinned grid is not taken";

    ASSERT_TRUE(m_display.movePointer(pinnedIconCenter(window, 1, 2)));
    wait(300);
    ASSERT_TRUE(m_display.pressKey("space"));
    ASSERT_TRUE(waitFor(previewShows)) << m_application.log().toStdString();
    ASSERT_TRUE(m_display.pressKey("space"));
    ASSERT_TRUE(waitFor([&] { return !previewShows(); }));

    ASSERT_TRUE(m_display.movePointer(pinnedIconCenter(window, 1, 2)));
    wait(300);
    ASSERT_TRUE(m_display.pressKey("Delete"));
    EXPECT_TRUE(waitFor([] { return PreparedHome::storedDropBars().isEmpty(); })) << m_application.log().toStdString();
    EXPECT_TRUE(QFile::exists(notes));
}

// The pinned Drop Bar stays open with the keyboard after a click on a text stack, so the paste would
// reach itself: the text stays on the clipboard and a notification says so.
TEST_F(PinnedDropBarTest, AClickedTextStackStaysOnTheClipboardWhileThePinnedGridHasTheKeyboard)
{
    ASSERT_TRUE(m_application.stop());
    ASSERT_TRUE(PreparedHome::writeDropBars({PreparedHome::textStack("Alpha", {"alpha", "beta"})}));
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    ASSERT_TRUE(openPinned());
    wait(300);
    ASSERT_TRUE(m_display.movePointer(pinnedIconCenter(pinned(), 1, 2)));
    wait(300);
    ASSERT_TRUE(xdotool({"click", "1"}));
    const auto notified = [&] {
        for (const auto& call : m_notifications->calls()) {
            if (call.summary == "Drop Bar Text Copied to Clipboard")
                return true;
        }
        return false;
    };
    EXPECT_TRUE(waitFor(notified)) << m_application.log().toStdString();
    EXPECT_EQ(QString::fromUtf8(m_display.run("xclip", {"-o", "-selection", "clipboard"})), "alpha\nbeta");
    EXPECT_FALSE(pinned().isEmpty()) << "the pinned Drop Bar stays open";
}

} // namespace
