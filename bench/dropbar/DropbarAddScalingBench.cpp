#include "AlternatingRuns.h"
#include "BenchHome.h"
#include "ParkedFileStacks.h"
#include "engine/bookmarks/URLBookmarks.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/IconStackThumbnailMaker.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThreadPool>

#include <cstdio>
#include <memory>
#include <vector>

// What one add to the Drop Bar costs as the number of parked stacks grows: one file added (as
// `qb add` does) until its add has ended and the settings file on disk holds it, to a Drop Bar of
// 1,000 stacks (A) and of 10,000 stacks (B), alternating A B A B so that the machine's load falls on
// both alike. Thumbnails are made on worker threads and waited for outside the clock.
// Target: an add to 10,000 stacks costs at most 1.5 times an add to 1,000 (the add's cost does not
// grow with the number of stacks).
namespace {

constexpr int kFewStacks = 1000;
constexpr int kManyStacks = 10000;
constexpr int kRounds = 10;
constexpr double kTargetRatio = 1.5;

QString s_filesFolder;

void setStacks(DropbarController& controller, const QVariantList& stacks)
{
    UserDefaults::standardUserDefaults().setValue(DropbarKeys::kDropBars, stacks);
    UserDefaults::standardUserDefaults().synchronize();
    controller.prepareDropbar(false);
    QThreadPool::globalInstance()->waitForDone();
}

// Milliseconds from the add's start until it has ended and the settings file holds it, the
// thumbnail's making left out.
double addOneFile(DropbarController& controller, const QUrl& file)
{
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    controller.addURLs({file}, [&done](bool) { done = true; });
    qint64 elapsed = timer.nsecsElapsed();
    QThreadPool::globalInstance()->waitForDone();
    timer.restart();
    while (!done)
        QCoreApplication::processEvents();
    UserDefaults::standardUserDefaults().synchronize();
    elapsed += timer.nsecsElapsed();
    return double(elapsed) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchHome home;
    QDir().mkpath(home.path() + QStringLiteral("/files"));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    s_filesFolder = home.path() + QStringLiteral("/files");

    const QVariantList few = ParkedFileStacks::make(s_filesFolder, kFewStacks);
    const QVariantList many = ParkedFileStacks::make(s_filesFolder, kManyStacks);
    const QUrl file = QUrl::fromLocalFile(ParkedFileStacks::writeFile(s_filesFolder, QStringLiteral("report.odt")));
    DropbarController controller(std::make_unique<IconStackThumbnailMaker>());
    std::vector<double> fewMs, manyMs;
    for (int round = 0; round < kRounds + 1; ++round) {
        setStacks(controller, few);
        const double a = addOneFile(controller, file);
        setStacks(controller, many);
        const double b = addOneFile(controller, file);
        if (controller.numDropbars() != kManyStacks + 2)
            std::fprintf(stderr, "dropbar add: the add did not leave 10,001 stacks\n");
        // The first round warms the caches up.
        if (round == 0)
            continue;
        std::printf("round %d: A 1,000 stacks %.2f ms | B 10,000 stacks %.2f ms\n", round, a, b);
        std::fflush(stdout);
        fewMs.push_back(a);
        manyMs.push_back(b);
    }
    using AlternatingRuns::median;
    const double ratio = AlternatingRuns::medianRatio(manyMs, fewMs);
    std::printf("dropbar add: one add to 10,000 stacks %.2f ms, baseline one add to 1,000 stacks %.2f ms: %.2fx; "
                "target <= %.1fx: %s\n",
                median(manyMs), median(fewMs), ratio, kTargetRatio, ratio <= kTargetRatio ? "MET" : "NOT MET");
    return 0;
}
