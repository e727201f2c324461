/*
 * Fills a home with parked stacks and later turns the samples measured in such homes into a cost
 * per stack. prepareHome works on the home the environment names at the time of the call: files
 * and thumbnails go to disk first, and the settings that refer to them are written last.
 * reportPerStack takes samples in the order of kStackCounts, with entry 0 as the baseline.
 */
#include "ParkedStacks.h"

#include "AlternatingRuns.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "engine/database/GridDatabase.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

// A thumbnail as the application makes them: 150 pixels square, with a picture that does not
// compress to nothing.
QImage thumbnailPicture(int index)
{
    QImage image(150, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int card = 0; card < 4; ++card) {
        // The hue depends on both index and card, so neighbouring thumbnails differ: index 10,
        // card 2 gives (370 + 122) % 360 = 132.
        painter.setBrush(QColor::fromHsv((index * 37 + card * 61) % 360, 160, 220));
        // Each card sits 12 pixels right of and above the last: card 0 starts at (0, 40), card 3
        // at (36, 4), and all four fit the 150-pixel square.
        painter.drawRoundedRect(QRectF(card * 12, 40 - card * 12, 110, 110), 12, 12);
        painter.drawText(QPointF(card * 12 + 10, 70 - card * 12), QString::number(index));
    }
    return image;
}

} // namespace

bool ParkedStacks::prepareHome(int count)
{
    if (!GridDatabase(DirectoryLocations::gridDatabasePath()).loadDatabase())
        return false;
    const QString files = qEnvironmentVariable("HOME") + QStringLiteral("/parked");
    const QString thumbnails = DropbarThumbnails::thumbnailsDirectory();
    if (!QDir().mkpath(files) || !QDir().mkpath(thumbnails))
        return false;
    QVariantList stacks;
    for (int index = 0; index < count; ++index) {
        const QString name = QStringLiteral("parked-%1.txt").arg(index);
        QFile file(files + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write("parked for later\n") < 0)
            return false;
        // Closing flushes the text to disk before the bookmark is made from the file; fileName()
        // still answers the path afterwards.
        file.close();
        // One uuid names the thumbnail's file and is stored in the stack, which ties the two
        // together, so both must use this same value.
        const QString uuid = UUIDGenerator::uuid();
        if (!thumbnailPicture(index).save(thumbnails + QLatin1Char('/') + uuid + QStringLiteral(".png"), "png"))
            return false;
        stacks.append(QVariantMap {
            {DropbarKeys::kItems,
             QVariantList {
                 DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(file.fileName())))}},
            {DropbarKeys::kTitle, name},
            {DropbarKeys::kId, qint64(index + 1 + 100000)},
            {DropbarKeys::kLocked, false},
            {DropbarKeys::kUuid, uuid},
        });
    }
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(QStringLiteral("NumLaunches"), qint64(10));
    defaults.setValue(QStringLiteral("CurrentAppVersion"), 4.0);
    defaults.setValue(QStringLiteral("AssignedServiceKeys"), true);
    defaults.setValue(QStringLiteral("LaunchAtLogin"), false);
    defaults.setValue(DropbarKeys::kDropBars, stacks);
    const bool written = defaults.synchronize();
    // The benchmarks prepare several homes in one process, so the shared settings are dropped
    // before the next home's turn. This comes after the last use of `defaults`, with the write's
    // result already kept.
    UserDefaults::resetShared();
    return written;
}

void ParkedStacks::reportPerStack(const char* memoryName,
                                  const std::vector<double> memoryMiB[kHomeCount],
                                  const char* timeName,
                                  const std::vector<double> timeMs[kHomeCount],
                                  const char* overallName)
{
    using AlternatingRuns::median;
    const auto verdict = [](bool met) {
        return met ? "MET" : "NOT MET";
    };
    std::printf("baseline, no stack: %s %.1f ms, %s %.1f MiB\n", timeName, median(timeMs[0]), memoryName,
                median(memoryMiB[0]));
    bool allMet = true;
    // Starting at 1 skips the baseline, whose count of 0 would be a divisor below.
    for (std::size_t home = 1; home < kHomeCount; ++home) {
        const int count = kStackCounts[home];
        std::vector<double> kibPerStack;
        std::vector<double> msPerStack;
        for (std::size_t round = 0; round < timeMs[home].size(); ++round) {
            // Samples are paired by round, so both arrays need the same number of rounds for every
            // home. With 10,000 stacks, 130 MiB against 100 MiB gives 30 * 1024 / 10000 = 3.07
            // KiB, within the target of 4.
            kibPerStack.push_back((memoryMiB[home][round] - memoryMiB[0][round]) * 1024 / count);
            msPerStack.push_back((timeMs[home][round] - timeMs[0][round]) / count);
        }
        // The verdict rests on the median of the per-round differences, which can differ from the
        // difference of the medians printed.
        const bool memoryMet = median(kibPerStack) <= kTargetKiBPerStack;
        const bool timeMet = median(msPerStack) <= kTargetMsPerStack;
        allMet = allMet && memoryMet && timeMet;
        std::printf("%5d stacks: %s %.1f MiB, %.2f KiB per stack; target at most %.0f KiB: %s\n", count, memoryName,
                    median(memoryMiB[home]), median(kibPerStack), kTargetKiBPerStack, verdict(memoryMet));
        std::printf("%5d stacks: %s %.1f ms, %.3f ms per stack; target at most %.1f ms: %s\n", count, timeName,
                    median(timeMs[home]), median(msPerStack), kTargetMsPerStack, verdict(timeMet));
    }
    std::printf("%s overall: %s\n", overallName, verdict(allMet));
}
