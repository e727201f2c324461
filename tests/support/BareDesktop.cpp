/*
 * Fills a folder with links to the system's real tools, makes it the whole of PATH and clears the
 * variables that name a browser or desktop. The old values are kept for the destructor, which puts
 * each variable back as it was.
 */
#include "BareDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

BareDesktop::BareDesktop(const QString& root)
    : m_bin(root + QStringLiteral("/bin"))
{
    QDir().mkpath(m_bin);
    // The openers and the tools xdg-open itself runs on, and none of the programs they would hand
    // things to: the system's own, never a test's stand-ins that may be first on PATH.
    const QStringList system {QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/bin")};
    for (const char* tool : {"xdg-open", "xdg-mime", "grep",    "egrep",    "sed",      "cut", "tr",    "head",  "tail",
                             "awk",      "basename", "dirname", "readlink", "realpath", "cat", "which", "uname", "ls",
                             "env",      "printf",   "test",    "expr",     "mkdir",    "id",  "file",  "gio"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool), system);
        // A tool the system lacks is skipped without an error, so callers ask hasOpener or hasGio
        // before relying on one.
        if (!found.isEmpty())
            QFile::link(found, m_bin + QLatin1Char('/') + QString::fromLatin1(tool));
    }
    // Saved before the changes below. An unset variable is kept as nullopt, because restoring it
    // as an empty string would not be the same to programs that read it.
    for (const char* name : {"PATH", "BROWSER", "XDG_CURRENT_DESKTOP"})
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    qputenv("PATH", QFile::encodeName(m_bin));
    qunsetenv("BROWSER");
    qunsetenv("XDG_CURRENT_DESKTOP");
}

BareDesktop::~BareDesktop()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

bool BareDesktop::hasOpener() const
{
    // Looks at the link's target, so the answer is also false when no link was made.
    return QFileInfo(m_bin + QStringLiteral("/xdg-open")).isExecutable();
}

bool BareDesktop::hasGio() const
{
    return QFileInfo(m_bin + QStringLiteral("/gio")).isExecutable();
}
