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

#include <algorithm>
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
    std::vector<quint32> block(std::size_t(4) << 20 >> 2);
    for (qint64 written = 0; written < kFileSize; written += qint64(block.size() * sizeof(quint32))) {
        QRandomGenerator::global()->fillRange(block.data(), qsizetype(block.size()));
        if (file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(quint32))) < 0)
            return false;
    }
    return true;
}

double childrenProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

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
        const double before = m_application.processorSeconds() + childrenProcessorSeconds();
        wall.start();
        QStringList arguments {"run", "Upload", "dragged"};
        arguments += m_files;
        const int status = m_application.runQb(arguments);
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The median over rounds of the application's figure divided by OpenSSH's in the same round.
double medianRatio(const std::vector<Sample>& quillbin, const std::vector<Sample>& openSsh, double Sample::*figure)
{
    std::vector<double> ratios;
    for (std::size_t round = 0; round < quillbin.size(); ++round)
        ratios.push_back(quillbin[round].*figure / (openSsh[round].*figure));
    return median(ratios);
}

double medianOf(const std::vector<Sample>& samples, double Sample::*figure)
{
    std::vector<double> values;
    for (const Sample& sample : samples)
        values.push_back(sample.*figure);
    return median(values);
}

bool measure(Uploads& uploads)
{
    std::vector<Sample> quillbin;
    std::vector<Sample> openSsh;
    for (int round = 0; round < kWarmupRounds + kMeasuredRounds; ++round) {
        for (const std::size_t side : RoundOrder::of(2, std::size_t(round))) {
            const std::optional<Sample> sample = side == 0 ? uploads.byQuillbin() : uploads.byOpenSsh();
            if (!sample)
                return false;
            if (round >= kWarmupRounds)
                (side == 0 ? quillbin : openSsh).push_back(*sample);
        }
    }
    const double megabytes = double(kFileCount * kFileSize) / double(1 << 20);
    const double wallRatio = medianRatio(quillbin, openSsh, &Sample::wallSeconds);
    std::printf("%d files of %lld MiB, %d rounds after %d warm-up\n", kFileCount, kFileSize >> 20, kMeasuredRounds,
                kWarmupRounds);
    std::printf("SFTP Upload: %.2f s wall (%.0f MiB/s), %.2f s processor\n", medianOf(quillbin, &Sample::wallSeconds),
                megabytes / medianOf(quillbin, &Sample::wallSeconds), medianOf(quillbin, &Sample::processorSeconds));
    std::printf("OpenSSH sftp: %.2f s wall (%.0f MiB/s), %.2f s processor\n", medianOf(openSsh, &Sample::wallSeconds),
                megabytes / medianOf(openSsh, &Sample::wallSeconds), medianOf(openSsh, &Sample::processorSeconds));
    std::printf("wall time beside OpenSSH: %.2fx   target: at most %.1fx   %s\n", wallRatio, kTargetRatio,
                wallRatio <= kTargetRatio ? "MET" : "NOT MET");
    std::printf("processor time beside OpenSSH: %.2fx\n", medianRatio(quillbin, openSsh, &Sample::processorSeconds));
    return true;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const BenchHome home;
    qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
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
        batch += "put \"" + files.last().toUtf8() + "\"\n";
        if (!QDir().mkpath(home.path() + QStringLiteral("/files")) || !writeRandomFile(files.last())) {
            std::fprintf(stderr, "bench_sftp: could not write %s\n", qPrintable(files.last()));
            return 1;
        }
    }
    const QString batchFile = home.path() + QStringLiteral("/sftp-batch");
    const QVariantMap options {
        {"server", "127.0.0.1"},
        {"port", QString::number(server.port())},
        {"username", SshServer::user()},
        {"path", server.authorizedKey()},
        {"path_secondary", server.authorizedKey() + ".pub"},
        {"blank_password", "1"},
    };
    if (!writeFile(batchFile, batch)
        || !writeFile(QDir::homePath() + QStringLiteral("/.ssh/known_hosts"), server.knownHostsLine(true, false))
        || !RunningQuillbin::writeSingleAction(RunningQuillbin::supportFolder(), QStringLiteral("Upload"),
                                               QStringLiteral("SFTP Upload"), options)) {
        std::fprintf(stderr, "bench_sftp: could not prepare the home folder\n");
        return 1;
    }

    BenchApplication application;
    if (!application.start())
        return 1;
    Uploads uploads(server, application, files, batchFile);
    return measure(uploads) ? 0 : 1;
}
