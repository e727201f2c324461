/*
 * Keeps settings in a property list file, with registered defaults behind them. A lookup takes the
 * stored value first and the default second, and the typed getters convert what it finds. A change
 * is made on a copy of the stored map, written out whole, and taken into memory only once the
 * write has succeeded. Each write first keeps the previous file as a backup, which load() falls
 * back on when the main file can't be read.
 */
#include "UserDefaults.h"

#include "platform/Logging.h"
#include "platform/PropertyList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

std::unique_ptr<UserDefaults> s_standardUserDefaults;

QString backupPath(const QString& filePath)
{
    return filePath + QStringLiteral(".bak");
}

// Booleans count as numbers, so the getters can read a flag as 0 or 1.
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

// Created, and its file read, on first use.
UserDefaults& UserDefaults::standardUserDefaults()
{
    if (!s_standardUserDefaults)
        s_standardUserDefaults = std::make_unique<UserDefaults>(standardFilePath());
    return *s_standardUserDefaults;
}

// References handed out earlier are invalid afterwards; the next call of standardUserDefaults()
// reads the file anew.
void UserDefaults::resetStandardUserDefaults()
{
    s_standardUserDefaults.reset();
}

QString UserDefaults::standardFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quillbin/com.velmora.Quillbin.plist");
}

UserDefaults::UserDefaults(const QString& filePath, QObject* parent)
    : QObject(parent)
    , m_filePath(filePath)
{
    load();
}

// Ends in one of four states: no file, so nothing stored; the file's values; the backup's values
// after the bad file was moved aside; or nothing stored, with writing blocked if the move failed.
// m_healthy stays false after an unreadable file, even when the backup could be restored.
void UserDefaults::load()
{
    const QFileInfo info(m_filePath);
    // exists() follows links, so a link whose target is gone would look like a first start; it is
    // treated as unreadable instead.
    if (!info.exists() && !info.isSymLink())
        return;
    QString error;
    if (std::optional<QVariantMap> values = readFile(m_filePath, &error)) {
        m_stored = std::move(*values);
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
    // setAside() has moved the main file away, so the write below finds no previous version to
    // keep and leaves this backup in place.
    m_stored = std::move(*restored);
    // Written back at once, so the next start finds a whole file again even if nothing changes now.
    write(m_stored);
}

// Used for the settings file, its backup and files of defaults alike; it changes no state and
// leaves the logging to its callers.
std::optional<QVariantMap> UserDefaults::readFile(const QString& path, QString* error) const
{
    if (QFileInfo(path).isDir()) {
        *error = QStringLiteral("a folder is in the place of the file");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    std::optional<QVariant> parsed = PropertyList::fromData(file.readAll(), error);
    if (!parsed)
        return std::nullopt;
    // Settings are looked up by key, so a valid list with, say, an array at the top is refused
    // too.
    if (parsed->typeId() != QMetaType::QVariantMap) {
        *error = QStringLiteral("the property list does not hold a dictionary");
        return std::nullopt;
    }
    return parsed->toMap();
}

// Moves the unreadable file to a name with a time stamp. On false the file is still in its place,
// and load() then blocks writing.
bool UserDefaults::setAside(const QString& reason)
{
    const QString stem = m_filePath + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    // Tries the plain name, then "-1", "-2" and so on, since rename() would replace an existing
    // file. isSymLink() catches links without a target, which exists() misses.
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

// Replaces the whole file, in an order that keeps the old one until the end: convert, make the
// folder, keep the previous version, then swap in the new file. A failure at any step returns
// false with the old settings file untouched.
bool UserDefaults::write(const QVariantMap& values)
{
    if (!m_writable) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2")
                                               .arg(m_filePath, "the unreadable file there could not be moved aside");
        return false;
    }
    QString error;
    // Converted before the disk is touched, so values that can't be written cost neither the file
    // nor its backup.
    const std::optional<QByteArray> xml = PropertyList::toXml(values, &error);
    if (!xml) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, error);
        return false;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, "cannot create " + folder);
        return false;
    }
    // Without a backup the write is given up, so the previous version is never replaced unkept.
    if (!keepPreviousVersion())
        return false;

    // QSaveFile writes to a temporary file and renames it over the target in commit(); without a
    // commit the target stays as it was.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(*xml) != xml->size() || !file.commit()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("Error writing file at %1\n%2").arg(m_filePath, file.errorString());
        return false;
    }
    return true;
}

// The previous file becomes the ".bak" before the new one replaces it. A hard link is atomic and
// copies nothing; the new file then gets a fresh inode through QSaveFile's rename, so the link keeps
// the old contents.
bool UserDefaults::keepPreviousVersion()
{
    // Nothing to keep is a success, as on the first write or after setAside().
    const QFileInfo current(m_filePath);
    if (!current.exists() || !current.isFile())
        return true;
    const QByteArray source = QFile::encodeName(m_filePath);
    const QByteArray backup = QFile::encodeName(backupPath(m_filePath));
    // link() can't replace an existing name, so the link is made under this one and renamed over
    // the backup, which is therefore never absent in between. A leftover from an earlier run would
    // make link() fail and is removed first.
    const QByteArray staged = backup + "-new";
    ::unlink(staged.constData());
    if (::link(source.constData(), staged.constData()) == 0) {
        if (::rename(staged.constData(), backup.constData()) == 0)
            return true;
        ::unlink(staged.constData());
    }

    // File systems without hard links get a copy, itself written atomically.
    QFile original(m_filePath);
    // The old backup stays until commit(), so a failed copy doesn't lose it.
    QSaveFile copy(backupPath(m_filePath));
    if (!original.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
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

// Adds to the defaults registered before; for a key given twice the later value wins. Defaults are
// not written to the file, and no signal is sent.
void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    m_defaults.insert(defaults);
}

// The caller may pass no error pointer, but readFile() needs one, hence the local reason. On
// failure the registered defaults stay as they were.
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

// Gives an invalid QVariant for a key that is in neither map, which the typed getters turn into
// false, 0 or an empty value.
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
        // Text counts as true for "yes" or "true" in any case, or for a whole number other than 0:
        // "2" is true, while "0.5" is not a whole number and gives false, although a stored double
        // of 0.5 is true.
        return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text.toLongLong() != 0;
    }
    return false;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant found = value(key);
    // The cast cuts towards zero, 3.9 to 3 and -3.9 to -3, where QVariant's own conversion would
    // round. The text "3.9" is no whole number and gives 0.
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
    // QVariant would turn a boolean into "true" or "false"; here it reads as "1" or "0", like a
    // number.
    if (found.typeId() == QMetaType::Bool)
        return found.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isNumber(found) || found.typeId() == QMetaType::QString)
        return found.toString();
    return {};
}

// Data, arrays and dictionaries are not converted from other types, so an empty result can mean a
// missing key, another type or an empty value.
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
    // Storing an invalid value is the way to clear a setting.
    if (!value.isValid())
        return removeValue(key);
    QString error;
    // The normalized form is what goes into memory as well as into the file.
    std::optional<QVariant> storable = PropertyList::normalized(value, &error);
    if (!storable) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("Error storing the setting %1\n%2").arg(key, error);
        return false;
    }
    // Worked on as a copy, so a failed write leaves memory as it was, without the rejected change.
    QVariantMap next = m_stored;
    next.insert(key, *storable);
    if (!write(next))
        return false;
    m_stored = std::move(next);
    // Sent after m_stored has changed, so a receiver that reads the key gets the new value. It is
    // also sent when the new value equals the old one.
    emit valueChanged(key);
    return true;
}

bool UserDefaults::removeValue(const QString& key)
{
    // Looks at stored values only: a key that has just a default is already removed, so nothing is
    // written and no signal is sent.
    if (!m_stored.contains(key))
        return true;
    QVariantMap next = m_stored;
    next.remove(key);
    if (!write(next))
        return false;
    m_stored = std::move(next);
    // From here on a registered default for the key shows through again, so the value read may be
    // that default and not an empty one.
    emit valueChanged(key);
    return true;
}
