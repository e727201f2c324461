#pragma once

#include <QRectF>
#include <QString>

// A diagnostic record of how the tray item's frame was worked out, kept in a text file on the Desktop
// while "GridPositionLoggingEnabled" is on, for users whose grid opens in the wrong place to send in.
// Each line starts with the local time; a message may span several lines. A file that cannot be
// written is skipped without a word: the log must never disturb the application.
class StatusItemPositionLog
{
public:
    static inline const QString kEnabledKey = QStringLiteral("GridPositionLoggingEnabled");
    static inline const QString kFileName = QStringLiteral("Quillbin-StatusItemLog.txt");

    // folder: where the file goes; empty for the user's Desktop folder.
    explicit StatusItemPositionLog(bool enabled, const QString& folder = {});

    bool isEnabled() const { return m_enabled; }
    QString filePath() const { return m_filePath; }
    void write(const QString& message) const;

    // A rectangle as the log writes it, {{x, y}, {width, height}}.
    static QString describe(const QRectF& rect);

private:
    bool m_enabled;
    QString m_filePath;
};
