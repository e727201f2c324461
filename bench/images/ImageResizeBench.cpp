#include "BenchHome.h"
#include "builtin_actions/images/ImageBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>

#include <atomic>
#include <benchmark/benchmark.h>

// Resizing 50 twelve-megapixel JPEG photos to a width of 1024 as a JPEG, one after another as a
// run does: reading, drawing, encoding and writing each. Beside it, the same work by ImageMagick's
// `convert -resize`, one process per photo, on the same files, as the baseline. Both report images
// per second.
namespace {

constexpr int kPhotoCount = 50;
constexpr QSize kPhotoSize(4000, 3000);

QStringList s_photos;
QString s_outputRoot;

// A photo-like picture: gradients with detail, so the encoder has real work.
QImage photo(int seed)
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kPhotoSize.width(), kPhotoSize.height());
    gradient.setColorAt(0, QColor::fromHsv(seed * 7 % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv(seed * 13 % 360, 120, 60));
    painter.fillRect(image.rect(), gradient);
    for (int index = 0; index < 400; ++index) {
        painter.setPen(QColor::fromHsv((seed + index) * 37 % 360, 180, 200));
        painter.drawEllipse(QPoint(index * 97 % kPhotoSize.width(), index * 61 % kPhotoSize.height()), 80, 40);
    }
    return image;
}

void makePhotos(const QString& folder)
{
    QDir().mkpath(folder);
    for (int index = 0; index < kPhotoCount; ++index) {
        const QString path = folder + QStringLiteral("/photo-%1.jpg").arg(index);
        QImageWriter writer(path);
        writer.setQuality(90);
        writer.write(photo(index));
        s_photos.append(path);
    }
}

QString freshOutputFolder()
{
    static int run = 0;
    const QString folder = s_outputRoot + QStringLiteral("/run-%1").arg(++run);
    QDir().mkpath(folder);
    return folder;
}

void reportImagesPerSecond(benchmark::State& state)
{
    state.counters["images_per_second"]
        = benchmark::Counter(double(kPhotoCount) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ResizeImagesBatch(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ImageBatchSettings settings;
        settings.extension = QStringLiteral("jpg");
        settings.writerFormat = "jpeg";
        settings.quality = 0.8F;
        settings.width = 1024;
        settings.outputFolder = freshOutputFolder();
        const ImageBatch batch(settings, s_photos);
        std::atomic_bool cancelled = false;
        state.ResumeTiming();
        const ImageBatch::Outcome outcome = batch.run(cancelled,
                                                      {[](const QString&) {},
                                                       [](int) {
                                                       }});
        if (outcome.outputPaths.size() != kPhotoCount)
            state.SkipWithError("not every photo was written");
    }
    reportImagesPerSecond(state);
}

void BM_ImageMagickConvert(benchmark::State& state)
{
    // One thread, as the batch has: on a busy machine ImageMagick's OpenMP threads wait on each other
    // for seconds per photo, which would measure the machine's load rather than the work.
    qputenv("MAGICK_THREAD_LIMIT", "1");
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshOutputFolder();
        state.ResumeTiming();
        for (const QString& photo : s_photos) {
            const int status = QProcess::execute(QStringLiteral("convert"),
                                                 {photo, QStringLiteral("-resize"), QStringLiteral("1024"),
                                                  QStringLiteral("-quality"), QStringLiteral("80"),
                                                  folder + QLatin1Char('/') + QFileInfo(photo).fileName()});
            if (status != 0) {
                state.SkipWithError("ImageMagick's convert did not run");
                return;
            }
        }
    }
    reportImagesPerSecond(state);
}

BENCHMARK(BM_ResizeImagesBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ImageMagickConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    BenchHome home;
    makePhotos(home.path() + QStringLiteral("/photos"));
    s_outputRoot = home.path() + QStringLiteral("/outputs");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
