#pragma once

#include "platform/core/SharedInstance.h"
#include "platform/os/SettingsFileWriter.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The application's settings: typed property-list values (bool, integer, real, string, data, date,
// array, dictionary) in one XML property list, read once and cached. Every change is taken into the
// cache at once and the whole file rewritten on a background thread; synchronize() waits for that
// write, and runs by itself when the application quits and when the store is destroyed. Registered
// defaults answer for keys without a stored value and are never written to the file.
//
// The file is replaced atomically and its previous version kept as "<file>.bak", so a crash at any
// moment leaves a whole file. A file that cannot be read is renamed aside to "<file>.corrupt-<time>"
// (never deleted), the ".bak" is used in its place, and the store reports itself unhealthy.
class UserDefaults : public QObject, public SharedInstance<UserDefaults>
{
    Q_OBJECT
public:
    // The shared store is that of $XDG_CONFIG_HOME/Quillbin/com.velmora.Quillbin.plist; tests that change
    // XDG_CONFIG_HOME reset it, so the next use reads the file again.
    static UserDefaults& standardUserDefaults() { return shared(); }
    static std::unique_ptr<UserDefaults> makeShared();
    static QString standardFilePath();

    explicit UserDefaults(const QString& filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const { return m_filePath; }
    // False when the file was there but could not be read, so callers must not act on missing values
    // (for example delete files that no stored list mentions).
    bool isHealthy() const { return m_healthy; }

    void registerDefaults(const QVariantMap& defaults);
    // Reads a property list file (the DefaultUserDefaults.plist resource) and registers its top dictionary.
    bool registerDefaultsFromFile(const QString& plistPath, QString* error = nullptr);

    bool hasStoredValue(const QString& key) const { return m_stored.contains(key); }
    bool hasDefaultValue(const QString& key) const { return m_defaults.contains(key); }
    QVariant value(const QString& key) const; // stored value, else registered default, else invalid

    bool boolForKey(const QString& key) const;
    qint64 integerForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;

    // The change is read back at once and reaches the file shortly after; false (and nothing
    // changed) when the value cannot be stored or the store may not write its file. A failed write
    // is logged, and the next change or synchronize() writes every value again. An invalid QVariant
    // removes the key.
    bool setValue(const QString& key, const QVariant& value);
    bool removeValue(const QString& key);
    // Waits until the file holds every change made so far: call it before anything else (another
    // process, a file deleted on the strength of a change) depends on the file. False when the file
    // could not be written.
    bool synchronize();
    // As synchronize(), without waiting: `done` is called on this object's thread once the file holds
    // every change made so far (true) or could not be written (false), unless `context` is gone by then.
    void whenSynchronized(QObject* context, std::function<void(bool written)> done);

    QVariantMap storedValues() const { return m_stored; }

signals:
    void valueChanged(const QString& key);

private:
    void load();
    std::optional<QVariantMap> readFile(const QString& path, QString* error) const;
    bool setAside(const QString& reason);
    bool store(QVariantMap values, const QString& changedKey);

    QString m_filePath;
    QVariantMap m_stored;
    QVariantMap m_defaults;
    bool m_healthy = true;
    bool m_writable = true; // false while an unreadable file could not be moved out of the way
    SettingsFileWriter m_writer;
};
