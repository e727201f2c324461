/*
 * Prepares a home folder, a login account, an sshd and three random files, then times the same
 * upload by two clients and prints the medians and ratios. Uploads runs one side at a time and
 * turns it into a Sample, or into nothing on failure; measure() asks for both sides in each round,
 * drops the warm-up and collects the rest by side. The objects in main() depend on those made
 * before them, and they are destroyed in reverse, so the server goes before its account and the
 * home folder goes last.
 */
#include "AlternatingRuns.h"
#include "BenchApplication.h"
#include "BenchHome.h"
#include "BenchLoginUser.h"
#include "RoundOrder.h"
#include "RunningQuillbin.h"
#include "support/SshServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <vector>

// Three files of 512 MiB uploaded to a local sshd over one connection: by the SFTP Upload action of
// the running application (`qb run` waits for its end), and by OpenSSH's sftp with the same key and
// host-key check, in alternating rounds. Wall time from the command's start to its end; processor time
// of the client side only (the application and qb, or sftp and its ssh), as the server's is shared.
// Target: the application's wall time at most that of OpenSSH.
namespace {

constexpr int kFileCount = 3;
constexpr qint64 kFileSize = qint64(512) << 20;
constexpr int kWarmupRounds = 1;
constexpr int kMeasuredRounds = 4;
constexpr double kTargetRatio = 1.0;

struct Sample
{
    double wallSeconds = 0;
    double processorSeconds = 0;
};

// Content that no cipher or compression finds a shortcut through.
bool writeRandomFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The shifts run left to right: 4 << 20 is 4194304 bytes, and >> 2 makes that 1048576 values
    // of 4 bytes, a block of 4 MiB. The loop writes whole blocks, 128 of them for 512 MiB, so
    // kFileSize must stay a multiple of 4 MiB or the files come out longer than uploadedWhole()
    // expects.
    std::vector<quint32> block(std::size_t(4) << 20 >> 2);
    for (qint64 written = 0; written < kFileSize; written += qint64(block.size() * sizeof(quint32))) {
        QRandomGenerator::global()->fillRange(block.data(), qsizetype(block.size()));
        if (file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(quint32))) < 0)
            return false;
    }
    return true;
}

// User and system time of the children that have ended and been waited for, as a running total
// since this process began. A caller takes it before and after a run and subtracts; a child still
// running adds nothing yet.
double childrenProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The server is on this machine, so its folder is read directly. A missing file has size 0 and
// counts as short. The remove stands outside the && chain, so each copy goes even after a
// mismatch, and the next round cannot pass on files left by this one.
bool uploadedWhole(const SshServer& server, const QStringList& files)
{
    bool whole = true;
    for (const QString& file : files) {
        const QString remote = server.remoteFolder() + QLatin1Char('/') + QFileInfo(file).fileName();
        whole = whole && QFileInfo(remote).size() == kFileSize;
        QFile::remove(remote);
    }
    return whole;
}

class Uploads
{
public:
    Uploads(const SshServer& server, BenchApplication& application, const QStringList& files, QString batchFile)
        : m_server(server)
        , m_application(application)
        , m_files(files)
        , m_batchFile(std::move(batchFile))
    {
    }

    // Empty when the upload failed or left a file short.
    std::optional<Sample> byQuillbin()
    {
        QElapsedTimer wall;
        // The application keeps running between rounds, so its time is not in the children's total
        // and is added from its own figure.
        const double before = m_application.processorSeconds() + childrenProcessorSeconds();
        wall.start();
        QStringList arguments {"run", "Upload", "dragged"};
        arguments += m_files;
        const int status = m_application.runQb(arguments);
        // Braces evaluate left to right: the wall clock is read first, so neither the processor
        // reading nor the size check below counts as upload time.
        const Sample sample {double(wall.nsecsElapsed()) / 1e9,
                             m_application.processorSeconds() + childrenProcessorSeconds() - before};
        if (status != 0 || !uploadedWhole(m_server, m_files)) {
            std::fprintf(stderr, "the SFTP Upload action failed (qb's status %d)\n", status);
            return std::nullopt;
        }
        return sample;
    }

    std::optional<Sample> byOpenSsh()
    {
        QProcess sftp;
        sftp.setStandardOutputFile(QProcess::nullDevice());
        sftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer wall;
        const double before = childrenProcessorSeconds();
        wall.start();
        // The wait below has no time limit, so BatchMode matters: a login that needs a prompt
        // fails instead of hanging the benchmark. IdentitiesOnly keeps keys from an agent out of
        // the login. The known_hosts file is named outright because ssh finds its default one
        // through the account's home directory, not through HOME.
        sftp.start(QStringLiteral("sftp"),
                   {"-q", "-b", m_batchFile, "-P", QString::number(m_server.port()), "-i", m_server.authorizedKey(),
                    "-o", "IdentitiesOnly=yes", "-o", "BatchMode=yes", "-o", "StrictHostKeyChecking=yes", "-o",
                    "UserKnownHostsFile=" + QDir::homePath() + "/.ssh/known_hosts",
                    SshServer::user() + QStringLiteral("@127.0.0.1")});
        const bool ended = sftp.waitForFinished(-1) && sftp.exitStatus() == QProcess::NormalExit;
        const Sample sample {double(wall.nsecsElapsed()) / 1e9, childrenProcessorSeconds() - before};
        if (!ended || sftp.exitCode() != 0 || !uploadedWhole(m_server, m_files)) {
            std::fprintf(stderr, "OpenSSH's sftp failed (status %d)\n", sftp.exitCode());
            return std::nullopt;
        }
        return sample;
    }

private:
    const SshServer& m_server;
    BenchApplication& m_application;
    const QStringList m_files;
    const QString m_batchFile;
};

// Stops at the first failed upload and prints no figures then, since a lost round would leave the
// two sides with different numbers of samples.
bool measure(Uploads& uploads)
{
    // By side (0 the application, 1 OpenSSH), one figure a round.
    std::vector<std::vector<double>> wall(2);
    std::vector<std::vector<double>> processor(2);
    for (int round = 0; round < kWarmupRounds + kMeasuredRounds; ++round) {
        for (const std::size_t side : RoundOrder::of(2, std::size_t(round))) {
            const std::optional<Sample> sample = side == 0 ? uploads.byQuillbin() : uploads.byOpenSsh();
            if (!sample)
                return false;
            // Round 0 is the warm-up; rounds 1 to 4 are kept. Both sides add one figure a round,
            // so the same index means the same round.
            if (round >= kWarmupRounds) {
                wall[side].push_back(sample->wallSeconds);
                processor[side].push_back(sample->processorSeconds);
            }
        }
    }
    // 3 files of 512 MiB make 1536 MiB; a median of 4 s would print as 384 MiB/s.
    const double mebibytes = double(kFileCount * kFileSize) / double(1 << 20);
    const double wallRatio = AlternatingRuns::medianRatio(wall[0], wall[1]);
    std::printf("%d files of %lld MiB, %d rounds after %d warm-up\n", kFileCount, kFileSize >> 20, kMeasuredRounds,
                kWarmupRounds);
    const char* names[] = {"SFTP Upload", "OpenSSH sftp"};
    for (std::size_t side = 0; side < 2; ++side) {
        const double seconds = AlternatingRuns::median(wall[side]);
        std::printf("%s: %.2f s wall (%.0f MiB/s), %.2f s processor\n", names[side], seconds, mebibytes / seconds,
                    AlternatingRuns::median(processor[side]));
    }
    std::printf("wall time beside OpenSSH: %.2fx   target: at most %.1fx   %s\n", wallRatio, kTargetRatio,
                wallRatio <= kTargetRatio ? "MET" : "NOT MET");
    std::printf("processor time beside OpenSSH: %.2fx\n", AlternatingRuns::medianRatio(processor[0], processor[1]));
    return true;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    // The result is not needed: if the folder is missing, the open below fails and reports it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Made first, because the paths below, QDir::homePath() among them, must lead into this folder
    // and not the user's own home.
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
    // Must come before the server, which reads the account from the variables set here.
    const BenchLoginUser user;
    if (!user.unavailableReason().isEmpty()) {
        std::fprintf(stderr, "bench_sftp: %s\n", qPrintable(user.unavailableReason()));
        return 1;
    }
    const SshServer server;
    if (!server.unavailableReason().isEmpty()) {
        std::fprintf(stderr, "bench_sftp: %s\n", qPrintable(server.unavailableReason()));
        return 1;
    }

    QStringList files;
    QByteArray batch;
    for (int index = 1; index <= kFileCount; ++index) {
        files.append(home.path() + QStringLiteral("/files/upload-%1.bin").arg(index));
        // A put without a remote path keeps the file's name and writes to the directory the
        // session starts in. uploadedWhole() looks in remoteFolder(), so the two must be the same
        // place. The quotes keep a path with spaces in one piece.
        batch += "put \"" + files.last().toUtf8() + "\"\n";
        if (!QDir().mkpath(home.path() + QStringLiteral("/files")) || !writeRandomFile(files.last())) {
            std::fprintf(stderr, "bench_sftp: could not write %s\n", qPrintable(files.last()));
            return 1;
        }
    }
    const QString batchFile = home.path() + QStringLiteral("/sftp-batch");
    if (!writeFile(batchFile, batch)
        || !writeFile(QDir::homePath() + QStringLiteral("/.ssh/known_hosts"), server.knownHostsLine(true, false))
        || !RunningQuillbin::writeSingleAction(RunningQuillbin::supportFolder(), QStringLiteral("Upload"),
                                               QStringLiteral("SFTP Upload"), server.keyLoginOptions())) {
        std::fprintf(stderr, "bench_sftp: could not prepare the home folder\n");
        return 1;
    }

    BenchApplication application;
    if (!application.start())
        return 1;
    Uploads uploads(server, application, files, batchFile);
    // The exit status tells whether the measurement was completed; a missed target is only printed
    // and still gives 0.
    return measure(uploads) ? 0 : 1;
}
