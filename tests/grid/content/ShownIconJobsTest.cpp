#include "GridContentFixture.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/ShownIconQueue.h"
#include "grid/window/GridWindow.h"
#include "support/ImageBytes.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QImageReader>
#include <QPaintEvent>

#include <atomic>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// An icon of 100 points leaves 9 percent at each side: its picture is 82 pixels wide on a screen of one
// pixel per point.
constexpr int kIconSize = 100;
constexpr int kPictureSide = 82;

// A file on a disk as slow as the test wants: a named pipe whose reader waits until release() gives it
// its bytes, or until the time given has passed, for code that would wait for it on the main thread
// and so never let the test release it.
class SlowFile
{
public:
    SlowFile(const QString& path, std::chrono::milliseconds releasedAfter)
        : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(QFileInfo(path).path());
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
            return;
        // Holding it open for writing lets the reader open it at once and wait in its first read.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR);
        m_watchdog = std::thread([this, releasedAfter] {
            std::unique_lock lock(m_mutex);
            if (!m_released.wait_for(lock, releasedAfter, [this] { return m_bytes.has_value(); })) {
                m_timedOut = true;
                m_bytes = QByteArray();
            }
            writeAndClose(*m_bytes);
        });
    }
    ~SlowFile()
    {
        release({});
        if (m_watchdog.joinable())
            m_watchdog.join();
    }

    bool isOpen() const { return m_fd >= 0; }
    // Whether the reader was let go by the time-out rather than by the test.
    bool timedOut() const { return m_timedOut; }
    void release(const QByteArray& bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_bytes)
                m_bytes = bytes;
        }
        m_released.notify_all();
    }

private:
    void writeAndClose(const QByteArray& bytes)
    {
        // The pipe holds far more than a small PNG, so this never waits for the reader.
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t now = ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
            if (now <= 0)
                break;
            written += now;
        }
        // Gone before its writer closes, so that a reader coming late finds no file rather than a pipe
        // nobody will ever write to; a file saved in its place meanwhile stays.
        struct stat now = {};
        struct stat pipe = {};
        if (::stat(m_path.constData(), &now) == 0 && ::fstat(m_fd, &pipe) == 0 && now.st_ino == pipe.st_ino
            && now.st_dev == pipe.st_dev)
            ::unlink(m_path.constData());
        ::close(m_fd);
    }

    const QByteArray m_path;
    int m_fd = -1;
    std::mutex m_mutex;
    std::condition_variable m_released;
    std::optional<QByteArray> m_bytes;
    std::atomic<bool> m_timedOut = false;
    std::thread m_watchdog;
};

// Sets the file's modification time to that of another, as the icon cache does for a small copy.
void copyModificationTime(const QString& from, const QString& to)
{
    struct stat status
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(from).constData(), &status), 0);
    const timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(to).constData(), times, 0), 0);
}

class ShownIconJobsTest : public GridContentFixture
{
protected:
    // The icon cache of the test's home.
    ShownIconJobsTest() { Icons::resetShared(); }
    ~ShownIconJobsTest() override
    {
        ShownIconQueue::resetShared();
        Icons::resetShared();
    }

    // A grid action showing its cached icon rather than its action file's.
    qint64 addCachedIconAction(const QString& name, const QString& type = QStringLiteral("Copy Files"))
    {
        const std::optional<qint64> id = GridDatabase::sharedGridDatabase().addAction(
            {
                {"name", name},
                {"services_key", name.left(1).toLower()},
                {"type", type},
                {"category_id", kActionsCategory},
                {"position", 1000},
                {"bundled_icon", QVariant()},
                {"using_default_icon", 0},
            },
            {});
        EXPECT_TRUE(id.has_value()) << name.toStdString();
        return id.value_or(0);
    }

    qint64 addIcon(const QString& name, const QColor& colour)
    {
        const qint64 id = addCachedIconAction(name);
        QImage icon(512, 512, QImage::Format_ARGB32);
        icon.fill(colour);
        EXPECT_TRUE(Icons::sharedIcons().saveIcon(icon, id));
        return id;
    }

    // The colour of the picture kept for that row at the grid's side; invalid while none is kept.
    QColor shownColour(qint64 id)
    {
        const IconLayer* layer = iconLayer(id);
        if (!layer || !layer->gridAction()->hasShownIcon(kPictureSide))
            return {};
        const QImage picture = layer->gridAction()->shownIcon(kPictureSide);
        return picture.pixelColor(kPictureSide / 2, kPictureSide / 2);
    }

    QGraphicsView* view() { return controller().gridWindow()->gridView(); }
};

// Whether the view repainted a layer's place while it watched.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* viewport, QRect watched)
        : m_viewport(viewport)
        , m_watched(watched)
    {
        viewport->installEventFilter(this);
    }
    ~PaintWatch() override { m_viewport->removeEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && static_cast<QPaintEvent*>(event)->region().intersects(m_watched))
            painted = true;
        return false;
    }

private:
    QWidget* m_viewport;
    QRect m_watched;
};

// A cached icon's picture is read on another thread: while its small copy is slow to read, the grid
// shows the other icons and the event loop turns; when it comes, the icon is painted with it.
TEST_F(ShownIconJobsTest, ACachedPictureIsMadeOffTheMainThreadAndPaintedWhenItArrives)
{
    const qint64 slow = addIcon("Slow", Qt::red);
    const qint64 quick = addIcon("Quick", Qt::green);
    const QString copyPath = Icons::sharedIcons().shownCopyPath(slow);
    SlowFile slowCopy(copyPath, 10s);
    ASSERT_TRUE(slowCopy.isOpen());
    copyModificationTime(Icons::sharedIcons().fullPath(slow), copyPath);

    buildAndOpen(kIconSize);
    ASSERT_TRUE(waitFor([&] { return shownColour(quick) == QColor(Qt::green); }));
    EXPECT_FALSE(slowCopy.timedOut()) << "the grid's paint waited for the slow file";
    EXPECT_FALSE(shownColour(slow).isValid());
    EXPECT_EQ(ShownIconQueue::shared().jobs(), 1);

    PaintWatch watch(view()->viewport(), view()->mapFromScene(iconLayer(slow)->sceneBoundingRect()).boundingRect());
    // Not a picture: the icon is made from its 512 px file instead.
    slowCopy.release("not a picture");
    ASSERT_TRUE(waitFor([&] { return shownColour(slow) == QColor(Qt::red) && watch.painted; }));
    EXPECT_EQ(ShownIconQueue::shared().jobs(), 0);
    EXPECT_EQ(QImageReader(copyPath, "png").size(), QSize(kPictureSide, kPictureSide));
}

// The icon is saved anew while its old 512 px file is being decoded: the old picture is neither shown
// nor written as the small copy, and the new one shows.
TEST_F(ShownIconJobsTest, APictureOfAnIconChangedMeanwhileIsDropped)
{
    const qint64 id = addCachedIconAction("Changed");
    const QString fullPath = Icons::sharedIcons().fullPath(id);
    SlowFile oldFile(fullPath, 10s);
    ASSERT_TRUE(oldFile.isOpen());

    buildAndOpen(kIconSize);
    ASSERT_TRUE(waitFor([&] { return ShownIconQueue::shared().jobs() == 1; }));
    EXPECT_FALSE(oldFile.timedOut()) << "the grid's paint waited for the slow file";
    QImage blue(512, 512, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(Icons::sharedIcons().saveIcon(blue, id));
    oldFile.release(pngBytes(QSize(512, 512), Qt::red));

    bool redShown = false;
    ASSERT_TRUE(waitFor([&] {
        redShown = redShown || shownColour(id) == QColor(Qt::red);
        return shownColour(id) == QColor(Qt::blue) && ShownIconQueue::shared().jobs() == 0;
    }));
    EXPECT_FALSE(redShown);
    const QImage copy(Icons::sharedIcons().shownCopyPath(id), "png");
    ASSERT_EQ(copy.size(), QSize(kPictureSide, kPictureSide));
    EXPECT_EQ(copy.pixelColor(kPictureSide / 2, kPictureSide / 2), QColor(Qt::blue));
    EXPECT_TRUE(Icons::sharedIcons().hasShownCopy(id, kPictureSide));
}

// A cached file that does not decode ends in the icon shown without one (the action file's, or none
// for an unknown type) and is not read again at every paint.
TEST_F(ShownIconJobsTest, ADamagedCachedFileEndsInTheUncachedIcon)
{
    const struct
    {
        const char* type;
        bool pictureShown;
    } cases[] = {
        {"Copy Files", true},
        {"No Such Type", false},
    };
    QList<qint64> ids;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        const qint64 id = addCachedIconAction(row.type, row.type);
        ids.append(id);
        QFile damaged(Icons::sharedIcons().fullPath(id));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(pngBytes(QSize(512, 512), Qt::red).left(100));
        damaged.close();
    }
    buildAndOpen(kIconSize);
    ASSERT_TRUE(waitFor([&] { return ShownIconQueue::shared().jobs() == 0 && shownColour(ids[0]).isValid(); }));
    for (qsizetype index = 0; index < ids.size(); ++index) {
        SCOPED_TRACE(cases[index].type);
        const IconLayer* layer = iconLayer(ids[index]);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->gridAction()->hasShownIcon(kPictureSide), cases[index].pictureShown);
    }
    // A paint that started a job again would show here.
    view()->viewport()->repaint();
    EXPECT_EQ(ShownIconQueue::shared().jobs(), 0);
}

// The queue and the icon cache may end while a picture is still being made: neither waits for a
// delivery nor crashes, and a fresh queue shows the icon.
TEST_F(ShownIconJobsTest, EndingWhilePicturesAreMadeNeitherCrashesNorHangs)
{
    const qint64 id = addCachedIconAction("Slow");
    const QString fullPath = Icons::sharedIcons().fullPath(id);
    for (int index = 0; index < 6; ++index)
        addIcon(QStringLiteral("Icon %1").arg(index), Qt::green);
    SlowFile slowFile(fullPath, 500ms);
    ASSERT_TRUE(slowFile.isOpen());

    buildAndOpen(kIconSize);
    ASSERT_TRUE(waitFor([&] { return ShownIconQueue::shared().jobs() > 0; }));
    Icons::resetShared();
    // Its running job, if one started, ends when the slow file lets it go.
    ShownIconQueue::resetShared();

    QFile::remove(fullPath);
    QImage red(512, 512, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(Icons::sharedIcons().saveIcon(red, id));
    ASSERT_TRUE(iconLayer(id));
    iconLayer(id)->update();
    ASSERT_TRUE(waitFor([&] { return shownColour(id) == QColor(Qt::red); }));
}

} // namespace
