#include "grid/dropbar/IconStackThumbnailMaker.h"

#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>
#include <memory>

namespace {

class IconStackThumbnailMakerTest : public ::testing::Test
{
protected:
    QString imageFile(const QString& name, QRgb colour)
    {
        QImage image(10, 10, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_folder.path() + "/" + name;
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString textFile(const QString& name)
    {
        const QString path = m_folder.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("words");
        return path;
    }

    QTemporaryDir m_folder;
    IconStackThumbnailMaker m_maker;
};

TEST_F(IconStackThumbnailMakerTest, PilesTheLastFilesUpWithTheLastInFrontOnTheMainThread)
{
    const QStringList paths {imageFile("hidden.png", qRgb(0, 0, 255)), textFile("a.txt"), textFile("b.txt"),
                             imageFile("blue.png", qRgb(0, 0, 255)), imageFile("red.png", qRgb(255, 0, 0))};
    QObject context;
    QImage result;
    bool onMainThread = false;
    m_maker.makeThumbnail(paths, &context, [&](const QImage& thumbnail) {
        onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        result = thumbnail;
    });
    ASSERT_TRUE(waitFor([&] { return !result.isNull(); }));

    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(result.size(), QSize(150, 150));
    // Four files shown: the front one fills the bottom-left 84 by 84, the one behind it shows
    // 22 to the right of it.
    EXPECT_EQ(result.pixel(5, 145), qRgb(255, 0, 0));
    EXPECT_EQ(result.pixel(100, 120), qRgb(0, 0, 255));
}

// A thousand stacks of one text file each must not hold a thousand pictures: a lone file without a
// preview is shown by its type's icon, one picture in memory for all of them.
TEST_F(IconStackThumbnailMakerTest, LoneFilesOfOneTypeShareOnePicture)
{
    QObject context;
    QList<QImage> results;
    for (const char* name : {"one.txt", "two.txt"})
        m_maker.makeThumbnail({textFile(name)}, &context, [&](const QImage& thumbnail) { results.append(thumbnail); });
    ASSERT_TRUE(waitFor([&] { return results.size() == 2; }));

    EXPECT_EQ(results.at(0).size(), QSize(150, 150));
    EXPECT_EQ(results.at(0).constBits(), results.at(1).constBits());
}

TEST_F(IconStackThumbnailMakerTest, NothingIsDeliveredOnceTheAskerIsGone)
{
    auto context = std::make_unique<QObject>();
    bool delivered = false;
    m_maker.makeThumbnail({imageFile("one.png", qRgb(1, 2, 3))}, context.get(),
                          [&](const QImage&) { delivered = true; });
    // The thumbnail is made and on its way to the main thread when the asker goes.
    QThreadPool::globalInstance()->waitForDone();
    context.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(delivered);
}

} // namespace
