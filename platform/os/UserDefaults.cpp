#include "UserDefaults.h"

#include "platform/core/FreedMemory.h"
#include "platform/core/Logging.h"
#include "platform/os/PropertyList.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString backupPath(const QString& filePath)
{
    return filePath + QStringLiteral(".bak");
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<UserDefaults> UserDefaults::makeShared()
{
    return std::make_unique<UserDefaults>(standardFilePath());
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillbin/com.velmora.Quillbin.plist");
}

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
    , m_writer(filePath)
{
    load();
    // Nothing may still be on its way to the file when the process ends.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &UserDefaults::synchronize);
}

UserDefaults::~UserDefaults()
{
    synchronize();
}

void UserDefaults::load()
{
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return;
    QString error;
    if (std::optional<QVariantMap> values = readFile(m_filePath, &error)) {
        m_stored = std::move(*values);
        // Parsing took several times the size of the values kept.
        FreedMemory::returnToSystem();
        return;
    }

    // Nothing may act on an empty store as if the user had never set anything: the values are only
    // unreadable, and the file is kept for whoever wants to recover it.
    m_healthy = false;
    qCWarning(lcPlatform).noquote() << QStringLiteral("Error reading file at %1\n%2").arg(m_filePath, error);
    if (!setAside(error)) {
        // Writing now would replace the only copy of the values with whatever this run stores.
        m_writable = false;
        return;
    }

    const QString backup = backupPath(m_filePath);
    if (!QFileInfo::exists(backup))
        return;
    std::optional<QVariantMap> restored = readFile(backup, &error);
    if (!restored) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error reading file at %1\n%2").arg(backup, error);
        return;
    }
    qCWarning(lcPlatform).noquote() << "Restored the settings from" << backup;
    m_stored = std::move(*restored);
    // Written back at once, so the next start finds a whole file again even if nothing changes now.
    m_writer.scheduleWrite(m_stored);
    m_writer.waitForPendingWrite();
}

std::optional<QVariantMap> UserDefaults::readFile(const QString& path, QString* error) const
{
    std::optional<QVariant> parsed = PropertyList::fromFile(path, error);
    if (!parsed)
        return std::nullopt;
    if (parsed->typeId() != QMetaType::QVariantMap) {
        *error = QStringLiteral("the property list does not hold a dictionary");
        return std::nullopt;
    }
    return parsed->toMap();
}

bool UserDefaults::setAside(const QString& reason)
{
    const QString stem = m_filePath + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int attempt = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++attempt)
        target = stem + QLatin1Char('-') + QString::number(attempt);
    // A plain rename, never a copy and delete: a folder in the file's place moves aside whole.
    if (::rename(QFile::encodeName(m_filePath).constData(), QFile::encodeName(target).constData()) != 0) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error moving unreadable file at %1\n%2")
                                               .arg(m_filePath, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qCWarning(lcPlatform).noquote() << QStringLiteral("Moved unreadable settings file to %1 (%2)").arg(target, reason);
    return true;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    m_defaults.insert(defaults);
}

bool UserDefaults::registerDefaultsFromFile(const QString& plistPath, QString* error)
{
    QString reason;
    std::optional<QVariantMap> defaults = readFile(plistPath, &reason);
    if (!defaults) {
        if (error)
            *error = reason;
        return false;
    }
    registerDefaults(*defaults);
    return true;
}

QVariant UserDefaults::value(const QString& key) const
{
    const auto stored = m_stored.constFind(key);
    if (stored != m_stored.cend())
        return *stored;
    return m_defaults.value(key);
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant found = value(key);
    if (isNumber(found))
        return found.toDouble() != 0;
    if (found.typeId() == QMetaType::QString) {
        const QString text = found.toString().trimmed();
        return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toLongLong() != 0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant found = value(key);
    if (isNumber(found))
        return found.typeId() == QMetaType::Double ? static_cast<qint64>(found.toDouble()) : found.toLongLong();
    if (found.typeId() == QMetaType::QString)
        return found.toString().trimmed().toLongLong();
    return 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant found = value(key);
    if (isNumber(found) || found.typeId() == QMetaType::QString)
        return found.toDouble();
    return 0;
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant found = value(key);
    if (found.typeId() == QMetaType::Bool)
        return found.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(found) || found.typeId() == QMetaType::QString)
        return found.toString();
    return {};
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant found = value(key);
    return found.typeId() == QMetaType::QByteArray ? found.toByteArray() : QByteArray();
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant found = value(key);
    return found.typeId() == QMetaType::QVariantList ? found.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant found = value(key);
    return found.typeId() == QMetaType::QVariantMap ? found.toMap() : QVariantMap();
}

bool UserDefaults::setValue(const QString& key, const QVariant& value)
{
    if (!value.isValid())
        return removeValue(key);
    // Checked and converted here, so that the cache reads as the file will, and the writer is never
    // handed something it cannot write.
    QString error;
    std::optional<QVariant> storable = PropertyList::normalized(QVariantMap {{key, value}}, &error);
    if (!storable) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error storing the setting %1\n%2").arg(key, error);
        return false;
    }
    const QVariantMap entry = storable->toMap();
    QVariantMap next = m_stored;
    next.insert(entry.firstKey(), entry.first());
    return store(std::move(next), key);
}

bool UserDefaults::removeValue(const QString& key)
{
    if (!m_stored.contains(key))
        return true;
    QVariantMap next = m_stored;
    next.remove(key);
    return store(std::move(next), key);
}

bool UserDefaults::store(QVariantMap values, const QString& changedKey)
{
    if (!m_writable) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2")
                                               .arg(m_filePath, "the unreadable file there could not be moved aside");
        return false;
    }
    m_stored = std::move(values);
    // The writer shares the values rather than copying them; the next change here detaches.
    m_writer.scheduleWrite(m_stored);
    emit valueChanged(changedKey);
    return true;
}

bool UserDefaults::synchronize()
{
    if (m_writer.waitForPendingWrite())
        return true;
    // The failed write may have met a passing condition (a full disk since cleared); every value is
    // in the cache, so one more try costs nothing but time.
    if (!m_writable)
        return false;
    m_writer.scheduleWrite(m_stored);
    return m_writer.waitForPendingWrite();
}

void UserDefaults::whenSynchronized(QObject* context, std::function<void(bool written)> done)
{
    // Posted to this object, which outlives its writer's thread; the context is checked on arrival.
    m_writer.notifyWhenWritten([this, guard = QPointer<QObject>(context), done = std::move(done)](bool written) {
        QMetaObject::invokeMethod(
            this,
            [guard, done, written] {
                if (guard)
                    done(written);
            },
            Qt::QueuedConnection);
    });
}
