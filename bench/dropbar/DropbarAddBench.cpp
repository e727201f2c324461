#include "AlternatingRuns.h"
#include "BenchApplication.h"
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

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

// Adding files to the Drop Bar, along the path the application takes today. It sets no grid rebuild
// hook yet, so after each add the controller reloads the stacks itself; that is measured too.
//
// 1. One file added (as `qb add` does) to a Drop Bar of 1,000 stacks (B), alternating with the same
//    add to an empty Drop Bar (A): the main thread's wall-clock and processor time, and beside them
//    the processor time of the thread that writes the settings file (the whole list, at every add).
//    Target: the main thread's share of an add to 1,000 stacks under 50 ms, so no add stalls the
//    application. Thumbnails are made on worker threads and not counted.
// 2. `qb add` of 10,000 files (B) against the running application, alternating with `qb add` of one
//    file (A), each round against a freshly started application: the time until qb has its answer
//    (which waits until the settings file is on disk) and the application's peak resident memory.
//    Targets: within 10 s and under 200 MiB.
namespace {

constexpr int kStackCount = 1000;
constexpr int kAddRounds = 15;
constexpr int kManyFiles = 10000;
constexpr int kManyRounds = 3;
constexpr double kAddTargetMs = 50;
constexpr double kManyTargetSeconds = 10;
constexpr double kManyTargetMiB = 200;

QString s_filesFolder;

qint64 cpuNanoseconds(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor time of this process's threads that kept the process's own name: the settings
// writer, a plain thread (Qt names the pool's, the bus's and the platform's threads), besides the
// main thread.
qint64 writerCpuNanoseconds()
{
    QFile ownName(QStringLiteral("/proc/self/comm"));
    if (!ownName.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = ownName.readAll();
    const QString self = QString::number(QCoreApplication::applicationPid());
    qint64 total = 0;
    for (const QString& thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(thread));
        if (thread == self || !comm.open(QIODevice::ReadOnly) || comm.readAll() != name)
            continue;
        QFile schedule(QStringLiteral("/proc/self/task/%1/schedstat").arg(thread));
        // Its first field: nanoseconds spent running.
        if (schedule.open(QIODevice::ReadOnly))
            total += schedule.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

struct AddFigures
{
    double mainMs = 0;
    double mainCpuMs = 0;
    double writerCpuMs = 0;
};

// One file added until its add has ended and the settings file holds it, then taken out again.
AddFigures addOneFile(DropbarController& controller, const QUrl& file)
{
    AddFigures figures;
    const qint64 writerBefore = writerCpuNanoseconds();
    bool done = false;
    QElapsedTimer timer;
    timer.start();
    qint64 cpu = cpuNanoseconds(CLOCK_THREAD_CPUTIME_ID);
    controller.addURLs({file}, [&done](bool) { done = true; });
    qint64 mainNs = timer.nsecsElapsed();
    qint64 mainCpuNs = cpuNanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpu;

    // The thumbnail is made on a worker, outside the main thread's time.
    QThreadPool::globalInstance()->waitForDone();
    timer.restart();
    cpu = cpuNanoseconds(CLOCK_THREAD_CPUTIME_ID);
    while (!done)
        QCoreApplication::processEvents();
    mainNs += timer.nsecsElapsed();
    mainCpuNs += cpuNanoseconds(CLOCK_THREAD_CPUTIME_ID) - cpu;
    UserDefaults::standardUserDefaults().synchronize();

    figures.mainMs = double(mainNs) / 1e6;
    figures.mainCpuMs = double(mainCpuNs) / 1e6;
    figures.writerCpuMs = double(writerCpuNanoseconds() - writerBefore) / 1e6;
    controller.removeItems(GridAction::kDropBarId + 1, true);
    controller.prepareDropbar(false);
    UserDefaults::standardUserDefaults().synchronize();
    return figures;
}

void setStacks(DropbarController& controller, const QVariantList& stacks)
{
    UserDefaults::standardUserDefaults().setValue(DropbarKeys::kDropBars, stacks);
    UserDefaults::standardUserDefaults().synchronize();
    controller.prepareDropbar(false);
}

const char* verdict(bool met)
{
    return met ? "MET" : "NOT MET";
}

void measureOneAdd()
{
    const QVariantList parked = ParkedFileStacks::make(s_filesFolder, kStackCount);
    DropbarController controller(std::make_unique<IconStackThumbnailMaker>());
    const QUrl file = QUrl::fromLocalFile(ParkedFileStacks::writeFile(s_filesFolder, QStringLiteral("report.odt")));
    std::vector<double> emptyMain, emptyCpu, emptyWriter, fullMain, fullCpu, fullWriter;
    for (int round = 0; round < kAddRounds + 1; ++round) {
        setStacks(controller, {});
        const AddFigures empty = addOneFile(controller, file);
        setStacks(controller, parked);
        const AddFigures full = addOneFile(controller, file);
        if (controller.numDropbars() != kStackCount + 1)
            std::fprintf(stderr, "dropbar: the add did not leave 1,000 stacks\n");
        // The first round warms the caches up.
        if (round == 0)
            continue;
        emptyMain.push_back(empty.mainMs);
        emptyCpu.push_back(empty.mainCpuMs);
        emptyWriter.push_back(empty.writerCpuMs);
        fullMain.push_back(full.mainMs);
        fullCpu.push_back(full.mainCpuMs);
        fullWriter.push_back(full.writerCpuMs);
    }
    using AlternatingRuns::median;
    std::printf("dropbar: one add, A empty Drop Bar: main thread %.2f ms (processor %.2f ms), settings writer "
                "processor %.2f ms\n",
                median(emptyMain), median(emptyCpu), median(emptyWriter));
    std::printf("dropbar: one add, B 1,000 stacks: main thread %.2f ms (processor %.2f ms), settings writer "
                "processor %.2f ms\n",
                median(fullMain), median(fullCpu), median(fullWriter));
    std::printf("dropbar: main thread per add to 1,000 stacks %.2f ms (%.1fx the empty Drop Bar); target < %.0f ms: "
                "%s\n",
                median(fullMain), AlternatingRuns::medianRatio(fullMain, emptyMain), kAddTargetMs,
                verdict(median(fullMain) < kAddTargetMs));
}

struct QbAddFigures
{
    double seconds = -1;
    double peakMiB = 0;
};

// A fresh application in a fresh home, so every round starts from an empty Drop Bar.
QbAddFigures qbAdd(const QStringList& files)
{
    const BenchHome home;
    BenchApplication application;
    // qb's requests wait for the end of the launch; a first one lets it end before the clock starts.
    if (!application.start() || application.runQb({QStringLiteral("list")}) != 0)
        return {};
    QElapsedTimer timer;
    timer.start();
    const int status = application.runQb(QStringList {QStringLiteral("add")} + files);
    QbAddFigures figures;
    if (status == 0)
        figures.seconds = double(timer.nsecsElapsed()) / 1e9;
    else
        std::fprintf(stderr, "dropbar: qb add of %lld files exited %d\n", static_cast<long long>(files.size()), status);
    figures.peakMiB = application.peakResidentMiB();
    return figures;
}

void measureManyFiles()
{
    QStringList many;
    for (int index = 0; index < kManyFiles; ++index)
        many.append(ParkedFileStacks::writeFile(s_filesFolder, QStringLiteral("many-%1.txt").arg(index)));
    const QStringList one {ParkedFileStacks::writeFile(s_filesFolder, QStringLiteral("one.txt"))};
    std::vector<double> oneSeconds, oneMiB, manySeconds, manyMiB;
    for (int round = 0; round < kManyRounds; ++round) {
        const QbAddFigures a = qbAdd(one);
        const QbAddFigures b = qbAdd(many);
        std::printf("round %d: A qb add of 1 file %.2f s, peak %.1f MiB | B qb add of 10,000 files %.2f s, peak "
                    "%.1f MiB\n",
                    round + 1, a.seconds, a.peakMiB, b.seconds, b.peakMiB);
        std::fflush(stdout);
        oneSeconds.push_back(a.seconds);
        oneMiB.push_back(a.peakMiB);
        manySeconds.push_back(b.seconds);
        manyMiB.push_back(b.peakMiB);
    }
    using AlternatingRuns::median;
    const double seconds = median(manySeconds);
    const double peak = *std::max_element(manyMiB.begin(), manyMiB.end());
    std::printf(
        "dropbar: qb add of 10,000 files %.2f s (1 file: %.2f s); target < %.0f s: %s\n", seconds, median(oneSeconds),
        kManyTargetSeconds,
        verdict(*std::min_element(manySeconds.begin(), manySeconds.end()) >= 0 && seconds < kManyTargetSeconds));
    std::printf("dropbar: application's peak resident memory %.1f MiB (1 file: %.1f MiB); target < %.0f MiB: %s\n",
                peak, median(oneMiB), kManyTargetMiB, verdict(peak < kManyTargetMiB));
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

    measureOneAdd();
    std::fflush(stdout);
    measureManyFiles();
    return 0;
}
