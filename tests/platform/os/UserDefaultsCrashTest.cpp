/*
 * Starts a helper program that keeps rewriting the settings file, kills it after a random number
 * of confirmed writes, and checks what is left on disk. The helper first prints "ready" with the
 * counter it found, then a line with the counter for each write it has finished. Each round starts
 * from the file the last one left behind, so damage or a lost value carries over and is noticed.
 */
#include "../helpers/DefaultsWriterRecord.h"
#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <csignal>
#include <gtest/gtest.h>
#include <optional>

namespace {

constexpr int kRounds = 50;
constexpr int kWaitMilliseconds = 30000;

// The next whole line of the writer's output, waiting for it while the writer runs.
std::optional<QByteArray> nextLine(QProcess& writer)
{
    // Output may arrive with only part of a line, hence the loop. The time limit applies to each
    // wait, not to the line as a whole.
    while (!writer.canReadLine()) {
        if (!writer.waitForReadyRead(kWaitMilliseconds))
            return std::nullopt;
    }
    return writer.readLine().trimmed();
}

// Gives nullopt when the file cannot be opened or parsed. A file that parses but has no record
// gives an empty map instead.
std::optional<QVariantMap> recordOnDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QVariant> parsed = PropertyList::fromData(file.readAll());
    if (!parsed)
        return std::nullopt;
    return parsed->toMap().value("Record").toMap();
}

} // namespace

// A writer killed at any moment leaves a whole file holding either the value it was replacing or
// the one it was writing, never a mixture and never nothing.
TEST(UserDefaultsCrashTest, AWriterKilledMidWriteLeavesTheOldOrTheNewValue)
{
    // Must come before the path is asked for, so that the path lies in the temporary home and not
    // in the user's own.
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    const quint32 seed = QRandomGenerator::global()->generate();
    // The seed appears in any failure message, so the same numbers of turns can be drawn again.
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    qint64 onDisk = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess writer;
        // Errors go to the test's own output, which leaves the captured stream with counter lines
        // only.
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QUILLBIN_TEST_HELPERS_DIR "/defaults_writer", {path});
        ASSERT_TRUE(writer.waitForStarted(kWaitMilliseconds)) << writer.errorString().toStdString();

        const std::optional<QByteArray> ready = nextLine(writer);
        ASSERT_TRUE(ready.has_value());
        ASSERT_EQ(*ready, "ready " + QByteArray::number(onDisk)) << "the writer did not find the last value";

        qint64 confirmed = onDisk;
        // Gives 0 to 24. With 0 the writer is killed right after it reports ready, possibly before
        // any write.
        const int turnsBeforeKill = static_cast<int>(random.bounded(25));
        for (int turn = 0; turn < turnsBeforeKill; ++turn) {
            const std::optional<QByteArray> line = nextLine(writer);
            ASSERT_TRUE(line.has_value());
            confirmed = line->toLongLong();
        }
        ASSERT_EQ(::kill(static_cast<pid_t>(writer.processId()), SIGKILL), 0);
        ASSERT_TRUE(writer.waitForFinished(kWaitMilliseconds));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
        // The writer may have confirmed more writes before it died, and those lines are still
        // waiting here. If the last line read was 7 and 8 and 9 are pending, confirmed becomes 9
        // and the file may hold 9 or 10.
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                confirmed = line.toLongLong();
        }

        // Killed before its first write ever landed: no file is the old state, and the only one allowed.
        if (!QFile::exists(path)) {
            ASSERT_EQ(onDisk, 0) << "the settings file vanished";
            ASSERT_EQ(confirmed, 0) << "a confirmed write is not on disk";
            continue;
        }
        const std::optional<QVariantMap> record = recordOnDisk(path);
        ASSERT_TRUE(record.has_value()) << "the settings file does not parse";
        const qint64 counter = record->value("Counter").toLongLong();
        // One more than confirmed is allowed because the kill can fall after the new file is in
        // place but before its line is printed.
        EXPECT_TRUE(counter == confirmed || counter == confirmed + 1)
            << "found " << counter << " after the writer confirmed " << confirmed;
        EXPECT_EQ(*record, defaultsWriterRecord(counter)) << "the record is not the one of its counter";
        // Takes the counter from the file, not the confirmed one, since that is what the next
        // writer will find and report.
        onDisk = counter;
    }

    EXPECT_TRUE(UserDefaults(path).isHealthy());
    // A set-aside file here would mean that a writer or the check above had found the settings
    // unreadable in some round.
    const QStringList leftovers
        = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("corrupt");
    EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(", ").toStdString();
}
