/*
 * Appends time-stamped text to a file whose path is fixed at construction, opening it anew for
 * each message; write does nothing while disabled.
 */
#include "StatusItemPositionLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

StatusItemPositionLog::StatusItemPositionLog(bool enabled, const QString& folder)
    : m_enabled(enabled)
    , m_filePath(QDir(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) : folder)
                     .filePath(kFileName))
{
}

void StatusItemPositionLog::write(const QString& message) const
{
    if (!m_enabled)
        return;
    // Both values go in one arg call, so a %1 inside the message stays text instead of being
    // replaced.
    const QString line = QStringLiteral("%1 %2\n").arg(
        QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm")), message);
    // Always UTF-8, the first line too: screen names and paths need not be ASCII.
    QFile file(m_filePath);
    // Append keeps what earlier calls and runs wrote.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8());
}

QString StatusItemPositionLog::describe(const QRectF& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}
