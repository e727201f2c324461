#include "DropbarTestEnvironment.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QImage>

#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace DropbarKeys;

namespace {

constexpr int kStackCount = 500;
// The side, in device pixels, the grid draws a stack's icon at here.
constexpr int kShownSide = 32;

// The names of the files opened in a folder, from the kernel's own account (inotify), in order.
class FileOpenings
{
public:
    explicit FileOpenings(const QString& folder)
        : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_descriptor.get(), QFile::encodeName(folder).constData(), IN_OPEN);
    }

    bool isWatching() const { return m_descriptor.get() >= 0; }

    // What was opened since the last call; the folder's own listing is no file opened.
    QStringList taken()
    {
        QStringList names;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t length; (length = ::read(m_descriptor.get(), buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                if (!(event->mask & IN_ISDIR) && event->len > 0)
                    names.append(QString::fromLocal8Bit(event->name));
                offset += qsizetype(sizeof(inotify_event)) + event->len;
            }
        }
        return names;
    }

private:
    FileDescriptor m_descriptor;
};

// The colour a stack's thumbnail is painted in, one of its own for each.
QColor colourOf(int index)
{
    return QColor::fromHsv(index * 7 % 360, 200, 100 + index % 150);
}

// What is done with a stack's grid action: take its picture in full (from the first stack), as a drag
// picture or the preview does, draw it in the grid at kShownSide, or load the stacks anew as every
// grid build does.
enum class Step { Draw, Show, Rebuild };

struct Reading
{
    const char* name;
    std::vector<std::pair<Step, int>> steps; // for Draw and Show: how many stacks, from the first
    int expectedOpenings;
};

class ParkedThumbnailsTest : public DropbarTest
{
protected:
    // Stacks of one text each, stored as a settings file holds them, each with its thumbnail file.
    QStringList parkStacks()
    {
        const QString folder = DropbarThumbnails::thumbnailsDirectory();
        EXPECT_TRUE(QDir().mkpath(folder));
        QVariantList stacks;
        QStringList uuids;
        for (int index = 0; index < kStackCount; ++index) {
            const QString uuid = UUIDGenerator::uuid();
            QImage thumbnail(150, 150, QImage::Format_ARGB32);
            thumbnail.fill(colourOf(index));
            EXPECT_TRUE(thumbnail.save(folder + "/" + uuid + ".png", "png"));
            stacks.append(QVariantMap {{kItems, QVariantList {}}, {kTitle, QString::number(index)}, {kUuid, uuid}});
            uuids.append(uuid);
        }
        UserDefaults::standardUserDefaults().setValue(kDropBars, stacks);
        EXPECT_TRUE(UserDefaults::standardUserDefaults().synchronize());
        return uuids;
    }
};

class DropbarThumbnailReadingTest : public ParkedThumbnailsTest, public ::testing::WithParamInterface<Reading>
{
};

using DropbarShownThumbnailTest = ParkedThumbnailsTest;

} // namespace

// Loading the stacks reads no thumbnail: each is read when its stack is first drawn, and a few
// hundred drawn ones stay in memory, so drawing them again reads nothing while the oldest drawn are
// read again once many more have been.
TEST_P(DropbarThumbnailReadingTest, ReadsAThumbnailWhenItsStackIsDrawn)
{
    const QStringList uuids = parkStacks();
    FileOpenings openings(DropbarThumbnails::thumbnailsDirectory());
    ASSERT_TRUE(openings.isWatching());

    restart();
    ASSERT_EQ(dropbar().dropBarGridActions().size(), kStackCount + 1);
    EXPECT_EQ(openings.taken().size(), 0) << "thumbnails were read when the stacks loaded";

    int opened = 0;
    for (const auto& [step, count] : GetParam().steps) {
        if (step == Step::Rebuild) {
            dropbar().prepareDropbar(false);
            continue;
        }
        for (int index = 0; index < count; ++index) {
            const GridActionPtr action = dropbar().dropBarGridActions().at(index + 1);
            const QImage drawn = step == Step::Show ? action->shownIcon(kShownSide) : action->icon();
            ASSERT_EQ(drawn.size(), step == Step::Show ? QSize(32, 32) : QSize(150, 150)) << index;
            ASSERT_EQ(drawn.pixel(drawn.width() / 2, drawn.height() / 2), colourOf(index).rgb()) << index;
        }
        opened += int(openings.taken().size());
    }
    EXPECT_EQ(opened, GetParam().expectedOpenings);
}

// A thumbnail set in this session replaces the small copy of the one drawn before, and a removed one
// leaves none.
TEST_F(DropbarShownThumbnailTest, SettingAThumbnailReplacesItsShownCopy)
{
    const QString uuid = parkStacks().constFirst();
    DropbarThumbnails thumbnails;
    ASSERT_EQ(thumbnails.thumbnail(uuid, kShownSide).pixel(16, 16), colourOf(0).rgb());

    QImage replacement(150, 150, QImage::Format_ARGB32);
    replacement.fill(colourOf(1));
    thumbnails.setThumbnail(uuid, replacement);
    const QImage shown = thumbnails.thumbnail(uuid, kShownSide);
    EXPECT_EQ(shown.size(), QSize(32, 32));
    EXPECT_EQ(shown.pixel(16, 16), colourOf(1).rgb());
    EXPECT_EQ(thumbnails.thumbnail(uuid).size(), QSize(150, 150));

    thumbnails.removeThumbnail(uuid);
    EXPECT_TRUE(thumbnails.thumbnail(uuid, kShownSide).isNull());
    EXPECT_TRUE(thumbnails.thumbnail(uuid).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Grid,
    DropbarThumbnailReadingTest,
    ::testing::Values(Reading {"NothingDrawn", {}, 0},
                      Reading {"OneDrawn", {{Step::Draw, 1}}, 1},
                      Reading {"DrawnAgainAfterARebuild", {{Step::Draw, 40}, {Step::Rebuild, 0}, {Step::Draw, 40}}, 40},
                      Reading {"OldestReadAgainAfterManyMore", {{Step::Draw, 500}, {Step::Draw, 1}}, 501},
                      // Only the small copy is kept: the full picture is read again when asked for.
                      Reading {"ShownKeepsNoFullPicture", {{Step::Show, 1}, {Step::Draw, 1}, {Step::Show, 1}}, 2},
                      // Small copies are cheap enough that a whole Drop Bar of them stays in memory.
                      Reading {
                          "ManyShownStayInMemory", {{Step::Show, 500}, {Step::Rebuild, 0}, {Step::Show, 500}}, 500}),
    [](const auto& info) { return std::string(info.param.name); });
