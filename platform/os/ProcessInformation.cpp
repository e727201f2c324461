/*
 * Asks uname for the machine and kernel names and walks the /proc file system for the arguments of
 * running processes. Nothing is kept between calls, so each one asks the system anew, and a failed
 * read gives an empty result without a reason.
 */
#include "ProcessInformation.h"

#include <QDir>
#include <QFile>

#include <sys/utsname.h>

namespace {

QString withoutControlCharacters(const char* field)
{
    QString text = QString::fromLatin1(field);
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return text;
}

} // namespace

namespace ProcessInformation {

QString machineHardwareName()
{
    utsname info {};
    if (uname(&info) != 0)
        return {};
    return withoutControlCharacters(info.machine);
}

bool isArm64(const QString& name)
{
    return name == QLatin1String("arm64") || name == QLatin1String("aarch64");
}

QString kernelRelease()
{
    utsname info {};
    if (uname(&info) != 0)
        return {};
    return withoutControlCharacters(info.release);
}

QSet<QString> argumentsOfRunningProcesses()
{
    QSet<QString> arguments;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& process : processes) {
        bool isNumber = false;
        // Processes are the entries with a number for a name: "1234" passes, while "sys" or "self"
        // fails the conversion and is skipped.
        process.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        // A process that ended meanwhile, or one of another user hidden by the system, reads as nothing.
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(process));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        // The kernel separates arguments with NUL bytes, so "ls\0-l\0" splits into "ls", "-l" and
        // an empty last piece, which is dropped.
        for (const QByteArray& argument : commandLine.readAll().split('\0'))
            if (!argument.isEmpty())
                arguments.insert(QFile::decodeName(argument));
    }
    return arguments;
}

} // namespace ProcessInformation
