/*
 * Puts shell scripts in place of the desktop's tools, so that tests choose the mail handler and
 * can see what was launched. Scripts and test talk through files beside each script: ".queries"
 * and ".launches" are written by the script and read here, while ".held" is made here and makes
 * xdg-mime wait. The mail handler is set through mimeapps.list under XDG_CONFIG_HOME, so that
 * variable must already point at the test's home.
 */
#include "FakeDesktop.h"

#include "platform/os/Workspace.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const char* name, const QString& value)
    : m_name(name)
{
    // An empty m_saved means the variable was not set, which differs from set but empty; the
    // destructor then removes it again.
    if (qEnvironmentVariableIsSet(name))
        m_saved = qgetenv(name);
    qputenv(name, QFile::encodeName(value));
}

// Objects for the same variable must end in the reverse order of their making, or an older value
// comes back too early.
ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (m_saved)
        qputenv(m_name.constData(), *m_saved);
    else
        qunsetenv(m_name.constData());
}

namespace {

// Each launch appends its arguments, each ended by NUL, then a line feed, in one write: launches side
// by side never mix their records.
const QString kRecordLaunch = QStringLiteral("record=\"$0.$$\"\n"
                                             "printf '%s\\0' \"$@\" > \"$record\"\n"
                                             "printf '\\n' >> \"$record\"\n"
                                             "cat \"$record\" >> \"$0.launches\"\n"
                                             "rm -f \"$record\"\n");

} // namespace

FakeDesktop::FakeDesktop(const QString& root, const QString& dataHome)
    : m_bin(root + QStringLiteral("/bin"))
    , m_dataHome(dataHome)
{
    QDir().mkpath(m_bin);
    QDir().mkpath(m_dataHome + QStringLiteral("/applications"));
    // The query is logged before the wait, so queries() counts held ones as well. For
    // "x-scheme-handler/mailto" the line "x-scheme-handler/mailto=test-mail.desktop;" gives
    // "test-mail.desktop": sed drops the key, cut what follows the semicolon.
    writeProgram(
        QStringLiteral("xdg-mime"),
        QStringLiteral("[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                       "printf '%s\\n' \"$3\" >> \"$0.queries\"\n"
                       "while [ -e \"$0.held\" ]; do sleep 0.02; done\n"
                       "sed -n \"s|^$3=||p\" \"$XDG_CONFIG_HOME/mimeapps.list\" 2>/dev/null | cut -d';' -f1\n"));
    writeProgram(QStringLiteral("xdg-open"), kRecordLaunch);
    // gio fails, as when the application cannot take the files, while QUILLBIN_TEST_GIO_ERROR is set.
    writeProgram(
        QStringLiteral("gio"),
        kRecordLaunch
            + QStringLiteral(
                "[ -z \"$QUILLBIN_TEST_GIO_ERROR\" ] || { echo \"$QUILLBIN_TEST_GIO_ERROR\" >&2; exit 1; }\n"));
    // Only the stand-ins and the few tools they use are on PATH, so no real editor or opener on this
    // machine can ever be started by a test.
    const QString tools = root + QStringLiteral("/tools");
    // The real tools must be found and linked before PATH is replaced below, since
    // findExecutable() searches PATH.
    QDir().mkpath(tools);
    for (const char* tool : {"sed", "cut", "cat", "dirname", "sleep", "rm"})
        QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)),
                    tools + QLatin1Char('/') + QLatin1String(tool));
    m_path.emplace("PATH", m_bin + QLatin1Char(':') + tools);
}

void FakeDesktop::writeProgram(const QString& name, const QString& body)
{
    QFile file(m_bin + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("#!/bin/sh\n" + body.toUtf8());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void FakeDesktop::setMailHandler(const QString& desktopFileId, const QString& name)
{
    const QString iconPath = m_dataHome + QStringLiteral("/mail-icon.png");
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    icon.save(iconPath);

    QFile entry(m_dataHome + QStringLiteral("/applications/") + desktopFileId);
    entry.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Both values are filled in at once, so a "%2" inside the name is left alone, and "%u" is no
    // placeholder and stays as written.
    entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nIcon=%2\nExec=true %u\n")
                    .arg(name, iconPath)
                    .toUtf8());
    // Closed here, as the list is below, so the contents are on disk before another process reads
    // them.
    entry.close();
    QFile list(mimeAppsList());
    list.open(QIODevice::WriteOnly | QIODevice::Truncate);
    list.write("[Default Applications]\nx-scheme-handler/mailto=" + desktopFileId.toUtf8() + ";\n");
    list.close();
    askForMailHandler();
}

void FakeDesktop::removeMailHandler()
{
    // Without the list, sed has nothing to print, and the answer to the query is empty.
    QFile::remove(mimeAppsList());
    askForMailHandler();
}

void FakeDesktop::askForMailHandler()
{
    Workspace::defaultApplicationForUrlScheme(QStringLiteral("mailto"));
}

QString FakeDesktop::mimeAppsList() const
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/mimeapps.list");
}

int FakeDesktop::queries() const
{
    QFile log(m_bin + QStringLiteral("/xdg-mime.queries"));
    // One line feed per query; no log yet means that nothing has asked.
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
}

void FakeDesktop::holdAnswers(bool held)
{
    // The script looks for this file every 0.02 seconds and goes on once it is gone, so a held
    // query stays open until this is called with false.
    QFile gate(m_bin + QStringLiteral("/xdg-mime.held"));
    if (held)
        gate.open(QIODevice::WriteOnly);
    else
        gate.remove();
}

void FakeDesktop::installCodeEditor()
{
    // Uses the same record form as kRecordLaunch, so recordedArguments() reads both.
    writeProgram(QStringLiteral("code"),
                 QStringLiteral("printf '%s\\0' \"$@\" >> \"$0.launches\"\n"
                                "printf '\\n' >> \"$0.launches\"\n"));
}

QStringList FakeDesktop::recordedArguments(const QString& program) const
{
    QFile file(m_bin + QLatin1Char('/') + program + QStringLiteral(".launches"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList launches;
    // Each launch is its arguments, each ended by NUL, then a line feed.
    for (const QByteArray& launch : file.readAll().split('\n')) {
        if (launch.isEmpty())
            continue;
        QStringList arguments;
        // The last NUL is cut off first, or each launch would end in an extra empty argument.
        // Arguments "a" and "b c" come back as "a|b c". A launch without arguments still writes
        // one NUL, so it counts as an empty text and is not skipped.
        for (const QByteArray& argument : launch.chopped(1).split('\0'))
            arguments.append(QString::fromUtf8(argument));
        launches.append(arguments.join(QLatin1Char('|')));
    }
    return launches;
}

bool FakeDesktop::waitForLaunches(const QString& program, int count) const
{
    // Waits up to ten seconds for at least this many launches. It returns as soon as they are
    // there, so it does not show that no more will follow.
    return QTest::qWaitFor([&] { return recordedArguments(program).size() >= count; }, 10000);
}
