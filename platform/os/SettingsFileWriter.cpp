#include "SettingsFileWriter.h"

#include "platform/core/FreedMemory.h"
#include "platform/core/Logging.h"
#include "platform/os/PrivateDirectory.h"
#include "platform/os/PropertyList.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The settings hold parked Drop Bar texts and recently shared entries, which may be passwords.
constexpr mode_t kPrivateMode = S_IRUSR | S_IWUSR;

QString backupPath(const QString& filePath)
{
    return filePath + QStringLiteral(".bak");
}

// Set on the open file before a byte is written, so the contents are never readable by others; the
// file then keeps its mode when it replaces the old one.
bool makePrivate(QSaveFile& file)
{
    if (::fchmod(file.handle(), kPrivateMode) == 0)
        return true;
    file.cancelWriting();
    return false;
}

} // namespace

SettingsFileWriter::SettingsFileWriter(const QString& filePath, qint64 maximumSize)
    : m_filePath(filePath)
    , m_maximumSize(maximumSize)
{
}

SettingsFileWriter::~SettingsFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wakeWriter.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void SettingsFileWriter::scheduleWrite(const QVariantMap& values)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = values;
        ++m_scheduledCount;
        if (!m_thread.joinable())
            m_thread = std::thread(&SettingsFileWriter::run, this);
    }
    m_wakeWriter.notify_one();
}

bool SettingsFileWriter::waitForPendingWrite()
{
    std::unique_lock lock(m_mutex);
    const quint64 awaited = m_scheduledCount;
    m_writeEnded.wait(lock, [this, awaited] { return m_endedCount >= awaited; });
    return m_lastWriteSucceeded;
}

void SettingsFileWriter::notifyWhenWritten(std::function<void(bool written)> written)
{
    std::unique_lock lock(m_mutex);
    if (m_endedCount >= m_scheduledCount) {
        const bool succeeded = m_lastWriteSucceeded;
        lock.unlock();
        written(succeeded);
        return;
    }
    m_notifications.emplace_back(m_scheduledCount, std::move(written));
}

void SettingsFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wakeWriter.wait(lock, [this] { return m_pending.has_value() || m_stopping; });
        if (!m_pending)
            return;
        QVariantMap values = std::move(*m_pending);
        m_pending.reset();
        const quint64 written = m_scheduledCount;
        lock.unlock();
        const bool succeeded = writeFile(values);
        // The last reference to an old snapshot is often this one: freeing it here spares the caller.
        values = QVariantMap();
        // The XML form of a large settings dictionary took several times its size.
        FreedMemory::returnToSystem();
        lock.lock();
        m_endedCount = written;
        m_lastWriteSucceeded = succeeded;
        m_writeEnded.notify_all();
        std::vector<std::function<void(bool)>> due;
        std::erase_if(m_notifications, [&due, written](auto& notification) {
            if (notification.first > written)
                return false;
            due.push_back(std::move(notification.second));
            return true;
        });
        if (due.empty())
            continue;
        lock.unlock();
        for (const std::function<void(bool)>& notify : due)
            notify(succeeded);
        lock.lock();
    }
}

bool SettingsFileWriter::writeFile(const QVariantMap& values) const
{
    QString error;
    const std::optional<QByteArray> xml = PropertyList::toXml(values, &error);
    if (!xml) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, error);
        return false;
    }
    // A file the next start would refuse as damaged must never replace one it can read.
    if (xml->size() > m_maximumSize) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2")
                                               .arg(m_filePath,
                                                    QStringLiteral("the settings need %1 bytes, more than the %2 a "
                                                                   "settings file may hold")
                                                        .arg(xml->size())
                                                        .arg(m_maximumSize));
        return false;
    }
    if (!PrivateDirectory::make(QFileInfo(m_filePath).absolutePath(), &error)) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, error);
        return false;
    }
    if (!keepPreviousVersion())
        return false;

    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || !makePrivate(file) || file.write(*xml) != xml->size() || !file.commit()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, file.errorString());
        return false;
    }
    return true;
}

// The previous file becomes the ".bak" before the new one replaces it. A hard link is atomic and
// copies nothing; the new file then gets a fresh inode through QSaveFile's rename, so the link keeps
// the old contents.
bool SettingsFileWriter::keepPreviousVersion() const
{
    const QFileInfo current(m_filePath);
    if (!current.exists() || !current.isFile())
        return true;
    const QByteArray source = QFile::encodeName(m_filePath);
    const QByteArray backup = QFile::encodeName(backupPath(m_filePath));
    const QByteArray staged = backup + "-new";
    ::unlink(staged.constData());
    if (::link(source.constData(), staged.constData()) == 0) {
        // The link shares the previous file's mode, which a file written before it was private lacks.
        if (::chmod(staged.constData(), kPrivateMode) == 0 && ::rename(staged.constData(), backup.constData()) == 0)
            return true;
        ::unlink(staged.constData());
    }

    // File systems without hard links get a copy, itself written atomically.
    QFile original(m_filePath);
    QSaveFile copy(backupPath(m_filePath));
    if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly) || !makePrivate(copy)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error writing file at %1\n%2").arg(backupPath(m_filePath), copy.errorString());
        return false;
    }
    const QByteArray contents = original.readAll();
    if (copy.write(contents) != contents.size() || !copy.commit()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error writing file at %1\n%2").arg(backupPath(m_filePath), copy.errorString());
        return false;
    }
    return true;
}
