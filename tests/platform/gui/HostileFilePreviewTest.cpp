#include "platform/gui/ImageDecodingLimit.h"
#include "platform/gui/ImageHelpers.h"
#include "support/HostileFiles.h"

#include <QImage>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

class HostileFilePreview : public ::testing::Test
{
protected:
    // The image bombs are refused under the limit the application sets at start, not only under Qt's
    // lower default.
    void SetUp() override { ImageDecodingLimit::apply(); }

    QTemporaryDir m_folder;
    const QList<HostileFiles::HostileFile> m_files = HostileFiles::make(m_folder.path());
};

// Each preview is made on a thread of its own, so that a file that would block its reader fails the
// case instead of hanging the suite; a thread left blocked goes with the process.
TEST_F(HostileFilePreview, NoPreviewIsMadeOfAFileThatIsNoOrdinaryPictureAndNoneWaits)
{
    ASSERT_EQ(m_files.size(), 10);
    for (const HostileFiles::HostileFile& file : m_files) {
        auto preview = std::make_shared<std::promise<QImage>>();
        std::future<QImage> made = preview->get_future();
        std::thread([preview, path = file.path] {
            preview->set_value(ImageHelpers::imagePreviewOfFileAtPath(path, {150, 150}, true));
        }).detach();
        ASSERT_EQ(made.wait_for(10s), std::future_status::ready) << file.name.toStdString() << " blocked its reader";
        EXPECT_TRUE(made.get().isNull()) << file.name.toStdString();
    }
}

// On the main thread such files get their type's icon, judged without reading them.
TEST_F(HostileFilePreview, TheMainThreadShowsTheirTypeIconWithoutReadingThem)
{
    for (const HostileFiles::HostileFile& file : m_files) {
        const QImage icon = ImageHelpers::fileTypeIcon(ImageHelpers::fileTypeByName(file.path), {64, 64}, true);
        EXPECT_EQ(icon.size(), QSize(64, 64)) << file.name.toStdString();
    }
    const QString pipe = m_folder.filePath("pipe.png");
    EXPECT_EQ(ImageHelpers::fileTypeByName(pipe).name(), "image/png");
    EXPECT_EQ(ImageHelpers::fileTypeByName(m_folder.filePath("folder.png")).name(), "inode/directory");
    EXPECT_EQ(ImageHelpers::imageWithPreviewOfFileAtPath(pipe, {64, 64}, true).size(), QSize(64, 64));
}

} // namespace
