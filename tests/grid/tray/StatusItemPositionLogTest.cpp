/*
 * Runs the position log on real folders and reads its file back: switched off, written by two log
 * objects in turn, and pointed at a folder that cannot be used.
 */
#include "grid/tray/StatusItemPositionLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty text, which then fails the match on the log's lines.
QString readLog(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(StatusItemPositionLogTest, WritesNothingWhileOff)
{
    QTemporaryDir desktop;
    const StatusItemPositionLog log(false, desktop.path());
    log.write(QStringLiteral("StatusItem awakeFromNib"));
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

TEST(StatusItemPositionLogTest, AppendsTimedLinesInUtf8FromTheFirstLineOn)
{
    QTemporaryDir desktop;
    const StatusItemPositionLog log(true, desktop.path());
    EXPECT_EQ(log.filePath(), desktop.filePath(StatusItemPositionLog::kFileName));
    // A screen name outside ASCII in the very first line, which starts the file.
    log.write(QStringLiteral("Screen 1: Écran gauche"));
    // One write gets one time stamp, so the text after the line break starts its line without one.
    log.write(QStringLiteral("frameOnScreen called\nstatusItemFrame: ")
              + StatusItemPositionLog::describe(QRectF(1100, 978, 26, 22)));
    // A later run adds to what the earlier one wrote.
    StatusItemPositionLog(true, desktop.path()).write(QStringLiteral("StatusItem awakeFromNib"));

    const QString text = readLog(log.filePath());
    // Anchored at both ends, so a missing, repeated or extra line fails. The time is matched by
    // its digits alone, whatever the clock says.
    const QRegularExpression expected(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d Screen 1: Écran gauche\\n"
                                                     "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d frameOnScreen called\\n"
                                                     "statusItemFrame: \\{\\{1100, 978\\}, \\{26, 22\\}\\}\\n"
                                                     "\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d StatusItem awakeFromNib\\n$"));
    EXPECT_TRUE(expected.match(text).hasMatch()) << text.toStdString();
}

TEST(StatusItemPositionLogTest, SkipsAFolderItCannotWriteIn)
{
    // The log is switched on here, so it is the folder and not the switch that keeps the file from
    // appearing.
    const StatusItemPositionLog log(true, QStringLiteral("/nonexistent/Desktop"));
    log.write(QStringLiteral("StatusItem awakeFromNib"));
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

} // namespace
