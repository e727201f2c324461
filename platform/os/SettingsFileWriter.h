#pragma once

#include "platform/os/PropertyList.h"

#include <QString>
#include <QVariantMap>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Writes the settings file on a thread of its own, so that a change costs the thread that makes it
// no more than handing over its values: converting a large settings dictionary to XML and syncing it
// to disk takes far longer than a frame.
//
// Writes happen one at a time, in the order the values were handed over. Values still waiting when
// newer ones arrive are dropped unwritten, since the newer ones hold every change they held. Each
// write goes to a file beside the settings file, is synced and renamed into place, and the previous
// file is kept as "<file>.bak", so a crash at any moment leaves a whole file.
class SettingsFileWriter
{
public:
    // A file larger than maximumSize is never written: the next start would refuse it as damaged.
    explicit SettingsFileWriter(const QString& filePath, qint64 maximumSize = PropertyList::kMaximumFileSize);
    // Writes whatever is still waiting before it returns.
    ~SettingsFileWriter();

    SettingsFileWriter(const SettingsFileWriter&) = delete;
    SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;

    // Returns at once; the values must be storable in a property list.
    void scheduleWrite(const QVariantMap& values);
    // Waits until the values handed over last are on disk; false when that write failed.
    bool waitForPendingWrite();
    // Returns at once; `written` is called once the values handed over so far are on disk (true) or
    // their write failed (false). It runs on the writer's thread, or on the caller's when nothing is
    // waiting, and must not call back into the writer.
    void notifyWhenWritten(std::function<void(bool written)> written);

private:
    void run();
    bool writeFile(const QVariantMap& values) const;
    bool keepPreviousVersion() const;

    const QString m_filePath;
    const qint64 m_maximumSize;
    std::mutex m_mutex;
    // Wakes the writer: values are waiting, or it must stop.
    std::condition_variable m_wakeWriter;
    // Wakes the callers of waitForPendingWrite: a write has ended.
    std::condition_variable m_writeEnded;
    std::optional<QVariantMap> m_pending;
    // Each waits for the write that ends the count it was given with.
    std::vector<std::pair<quint64, std::function<void(bool)>>> m_notifications;
    quint64 m_scheduledCount = 0;
    quint64 m_endedCount = 0;
    bool m_lastWriteSucceeded = true;
    bool m_stopping = false;
    // Started with the first write, so that a store only read costs no thread.
    std::thread m_thread;
};
