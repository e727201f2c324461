/*
 * Writes a shell script and a desktop entry that launches it, then follows the running script
 * through files alone. The script first puts its pid and arguments in the record, next blocks on
 * the FIFO until release() writes a line, and last creates the ended file. The test should wait
 * for pid() before calling release(), since the record shows that the FIFO has a reader.
 */
#include "GatedApplication.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

GatedApplication::GatedApplication(const QString& folder, const QString& dataHome)
    : m_gate(folder + QStringLiteral("/gate"))
    , m_record(folder + QStringLiteral("/record"))
    , m_ended(folder + QStringLiteral("/ended"))
    , m_desktopFile(dataHome + QStringLiteral("/applications/org.example.Gated.desktop"))
{
    // Found here, as the PATH it runs with may be a bare desktop's.
    const QString move
        = QStandardPaths::findExecutable(QStringLiteral("mv"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    const QString program = folder + QStringLiteral("/gated");
    // It holds the gate open before it writes down its pid and arguments, whole or not at all, so the
    // test can open the gate as soon as they are there.
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "exec 3<> '%1'\n"
                                          "printf '%s\\n' \"$$\" \"$@\" > '%2.new'\n"
                                          "'%3' '%2.new' '%2'\n"
                                          "read line <&3\n"
                                          "echo 'a late warning' >&2\n"
                                          "echo done > '%4'\n")
                               .arg(m_gate, m_record, move, m_ended);
    // The chain stops at the first failure. mkfifo fails if the gate exists, so each object needs
    // a folder not used before.
    m_valid = !move.isEmpty() && QDir().mkpath(folder) && QDir().mkpath(dataHome + QStringLiteral("/applications"))
        && ::mkfifo(QFile::encodeName(m_gate).constData(), 0600) == 0 && writeFile(program, script.toUtf8())
        && QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        && writeFile(m_desktopFile,
                     "[Desktop Entry]\nType=Application\nName=Gated\nExec=" + QFile::encodeName(program) + " %u\n");
}

bool GatedApplication::makeDefaultFor(const QString& mimeType, const QString& configHome) const
{
    // The list is replaced, not extended: a second MIME type for the same configHome drops the
    // first.
    return QDir().mkpath(configHome)
        && writeFile(configHome + QStringLiteral("/mimeapps.list"),
                     "[Default Applications]\n" + mimeType.toUtf8() + "=org.example.Gated.desktop;\n");
}

QStringList GatedApplication::record() const
{
    QFile file(m_record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "4321\n/tmp/a\n" gives "4321" and "/tmp/a". Empty arguments are dropped, so they cannot be
    // seen in arguments().
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<qint64> GatedApplication::pid() const
{
    const QStringList written = record();
    if (written.isEmpty())
        return std::nullopt;
    return written.first().toLongLong();
}

QStringList GatedApplication::arguments() const
{
    return record().mid(1);
}

bool GatedApplication::isRunning() const
{
    const std::optional<qint64> id = pid();
    // Signal 0 only asks whether the pid exists. An ended process not yet reaped by its parent
    // still does, hence the look at the ended file.
    return id && ::kill(pid_t(*id), 0) == 0 && !hasEnded();
}

bool GatedApplication::release() const
{
    // Without a reader the non-blocking open fails at once instead of waiting for one.
    const int fd = ::open(QFile::encodeName(m_gate).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The newline completes the script's read.
    const bool written = ::write(fd, "go\n", 3) == 3;
    ::close(fd);
    return written;
}

bool GatedApplication::hasEnded() const
{
    return QFile::exists(m_ended);
}
