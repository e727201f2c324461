/*
 * Switches starting at login on and off by writing or removing a desktop entry in the user's
 * autostart folder. setEnabled picks the direction, and both helpers get the file's place from
 * autostartEntryPath, so they act on the same entry. When writing, the program path passes through
 * execArgument, which quotes it for the Exec line. Failures return false and put a reason in
 * error, which may be null.
 */
#include "LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace LoginItem {

namespace {

QByteArray entryContents(const QString& program)
{
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Quillbin\n"
                          "Comment=Runs actions on dropped files and text\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(execArgument(program))
        .toUtf8();
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool writeEntry(const QString& program, QString* error)
{
    const QString path = autostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).absolutePath()));
        return false;
    }
    const QByteArray contents = entryContents(program);
    QSaveFile file(path);
    // The order matters: each step runs only if the one before succeeded, and an existing entry is
    // replaced only by commit, so a short write leaves the old one whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit()) {
        setError(error, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool removeEntry(QString* error)
{
    const QString path = autostartEntryPath();
    QFile file(path);
    // An entry that is already absent counts as removed. A link with a missing target fails
    // exists() but is still there, so it goes on to be removed.
    if (!file.exists() && !QFileInfo(path).isSymLink())
        return true;
    if (!file.remove()) {
        setError(error, QStringLiteral("Cannot remove %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

QString autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/quillbin.desktop");
}

bool setEnabled(bool enabled, const QString& program, QString* error)
{
    if (!enabled)
        return removeEntry(error);
    // Checked only when enabling, so an entry can be removed whatever the program path is.
    if (!QFileInfo(program).isAbsolute()) {
        setError(error, QStringLiteral("The program path %1 is not absolute").arg(program));
        return false;
    }
    return writeEntry(program, error);
}

QString execArgument(const QString& program)
{
    // Inside double quotes the launcher takes \" \` \$ and \\ as the characters themselves, and a "%"
    // would start a field code; the file's string escapes are undone before that, so every
    // backslash is doubled once more and control characters become their escapes.
    QString quoted;
    // First layer, for the launcher: a$b becomes a\$b, and 50% becomes 50%%.
    for (const QChar character : program) {
        if (character == QLatin1Char('"') || character == QLatin1Char('`') || character == QLatin1Char('$')
            || character == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += character;
        if (character == QLatin1Char('%'))
            quoted += QLatin1Char('%');
    }
    // Second layer, for the file's string escapes: a\$b becomes a\\$b, and a single backslash in
    // the path ends up as four. This has to come second, since it must also double the backslashes
    // the first pass added. A raw line break would end the Exec line early.
    QString escaped;
    for (const QChar character : quoted) {
        if (character == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (character == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (character == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else if (character == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else
            escaped += character;
    }
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace LoginItem
