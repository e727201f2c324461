/*
 * Exercises UserDefaults against real property list files, each test in a TemporaryHome of its
 * own. Most tests change values through one object and open a second one on the same path, which
 * shows what reached the disk and not just what memory holds. Between them they cover type
 * fidelity, registered defaults as a fallback, converting reads, refused values and the backup
 * written with each change.
 */
#include "platform/UserDefaults.h"

#include "platform/PropertyList.h"
#include "support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSize>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>
#include <limits>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Covers null bytes, control characters and bytes that are not UTF-8, none of which could stand as
// plain text in an XML file.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

struct StoredValue
{
    const char* name;
    QVariant value;
    // The type the value must have after reading, checked apart from the value itself.
    QMetaType::Type readType;
};

std::vector<StoredValue> everyType()
{
    const QVariantMap nested {{"Flag", true}, {"Count", qint64(3)}, {"Items", QVariantList {"a", qint64(-1)}}};
    // Values picked to show losses. -9007199254740993 is -(2^53 + 1), which a double cannot hold,
    // so an integer that passed through one would come back changed. The string holds a literal
    // "&amp;" that must not turn into "&". Empty values must keep their type.
    return {
        {"BoolTrue", true, QMetaType::Bool},
        {"BoolFalse", false, QMetaType::Bool},
        {"Integer", qint64(42), QMetaType::LongLong},
        {"NegativeInteger", qint64(-9007199254740993), QMetaType::LongLong},
        {"LargestInteger", std::numeric_limits<qint64>::max(), QMetaType::LongLong},
        {"Real", 0.1, QMetaType::Double},
        {"TinyReal", -1e-300, QMetaType::Double},
        {"String", QStringLiteral("Zoë <b>&amp;</b> \"quoted\" 'single' 日本"), QMetaType::QString},
        {"EmptyString", QString(""), QMetaType::QString},
        {"Data", everyByte(), QMetaType::QByteArray},
        {"EmptyData", QByteArray(""), QMetaType::QByteArray},
        {"Date", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), QTimeZone::utc()), QMetaType::QDateTime},
        {"DateWithOffset", QDateTime(QDate(1999, 12, 31), QTime(8, 0), QTimeZone(3600 * 5)), QMetaType::QDateTime},
        {"Array", QVariantList {true, qint64(1), 2.5, "three", QByteArray("4"), nested}, QMetaType::QVariantList},
        {"EmptyArray", QVariantList(), QMetaType::QVariantList},
        {"Dictionary", QVariantMap {{"Inner", nested}, {"Text", "x"}}, QMetaType::QVariantMap},
        {"EmptyDictionary", QVariantMap(), QMetaType::QVariantMap},
    };
}

} // namespace

TEST(UserDefaultsTest, everyTypeSurvivesTheFileInItsOwnType)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    {
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        EXPECT_EQ(defaults.filePath(), home.configHome() + "/Quillbin/com.velmora.Quillbin.plist");
        for (const StoredValue& entry : everyType())
            ASSERT_TRUE(defaults.setValue(entry.name, entry.value)) << entry.name;
    }
    EXPECT_TRUE(readAll(path).startsWith("<?xml"));

    // Drops the shared instance, and with it the reference taken above, so the values below come
    // from the file and not from memory.
    UserDefaults::resetStandardUserDefaults();
    UserDefaults& reread = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(reread.isHealthy());
    for (const StoredValue& entry : everyType()) {
        SCOPED_TRACE(entry.name);
        const QVariant value = reread.value(entry.name);
        // The type is compared as well because QVariant's == can find numbers of different types
        // equal.
        EXPECT_EQ(value.typeId(), entry.readType);
        EXPECT_EQ(value, entry.value);
    }
}

TEST(UserDefaultsTest, aStoredValueReadsTheSameBeforeAndAfterARestart)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    // None of these three elements comes back as given: the int becomes a qint64, the string list
    // a QVariantList, and the date loses its 678 milliseconds, since property list dates hold
    // whole seconds.
    const QVariantList written {int(7), QStringList {"a", "b"},
                                QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc())};
    UserDefaults defaults(path);
    ASSERT_TRUE(defaults.setValue("Mixed", written));

    UserDefaults reread(path);
    // The object that wrote the value must already return the converted form, or a setting would
    // change its type at the next start.
    EXPECT_EQ(defaults.value("Mixed"), reread.value("Mixed"));
    const QVariantList read = reread.arrayForKey("Mixed");
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0], QVariant(qint64(7)));
    EXPECT_EQ(read[1], QVariant(QVariantList {"a", "b"}));
    EXPECT_EQ(read[2].toDateTime(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
}

TEST(UserDefaultsTest, aBinaryPropertyListIsReadAndRewrittenAsXml)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    // QFile::copy does not create folders, so the settings folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(QFile::copy(QUILLBIN_TEST_FIXTURES "/settings/binary-settings.plist", path));

    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.isHealthy());
    EXPECT_FALSE(defaults.boolForKey("PlaySounds"));
    EXPECT_EQ(defaults.integerForKey("GridIconSize"), 72);
    EXPECT_EQ(defaults.doubleForKey("Scale"), 1.5);
    EXPECT_EQ(defaults.stringForKey("Name"), QStringLiteral("Zoë's grid"));
    // The length is given because the data starts with a null byte, where a plain literal would
    // end.
    EXPECT_EQ(defaults.dataForKey("Bookmark"), QByteArray("\x00\x01\xfe\xff", 4));
    EXPECT_EQ(defaults.value("Installed").toDateTime(), QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8), QTimeZone::utc()));
    EXPECT_EQ(defaults.arrayForKey("RecentlyShared").value(0).toMap().value("url"), "https://example.org/a");

    // A single change rewrites the whole file as XML, so the other values from the binary file
    // have to be carried over. The comparison of all stored values below checks that.
    ASSERT_TRUE(defaults.setValue("PlaySounds", true));
    EXPECT_TRUE(readAll(path).startsWith("<?xml"));
    EXPECT_EQ(UserDefaults(path).storedValues(), defaults.storedValues());
}

TEST(UserDefaultsTest, registeredDefaultsAnswerButAreNeverWritten)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    // Registered values live in memory beside the stored ones. A read takes the stored value first
    // and falls back to the registered one.
    defaults.registerDefaults({{"PlaySounds", true}, {"GridIconSize", qint64(64)}});

    EXPECT_FALSE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_TRUE(defaults.hasDefaultValue("PlaySounds"));
    EXPECT_TRUE(defaults.boolForKey("PlaySounds"));
    EXPECT_FALSE(defaults.hasDefaultValue("Missing"));
    EXPECT_FALSE(defaults.value("Missing").isValid());
    // Neither registering nor reading creates the settings file.
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(defaults.setValue("PlaySounds", false));
    EXPECT_TRUE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_FALSE(defaults.boolForKey("PlaySounds"));
    // The file holds just the key that was set; the registered GridIconSize is not in it.
    EXPECT_EQ(PropertyList::fromData(readAll(path)), QVariant(QVariantMap {{"PlaySounds", false}}));

    // Removing the stored false uncovers the registered true again. The file stays, now with an
    // empty dictionary.
    ASSERT_TRUE(defaults.removeValue("PlaySounds"));
    EXPECT_FALSE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_TRUE(defaults.boolForKey("PlaySounds"));
    EXPECT_EQ(PropertyList::fromData(readAll(path)), QVariant(QVariantMap()));
}

TEST(UserDefaultsTest, theDefaultsResourceRegistersItsDictionary)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    ASSERT_TRUE(defaults.registerDefaultsFromFile(QUILLBIN_SHARE_DIR_BUILD "/Resources/DefaultUserDefaults.plist"));
    EXPECT_TRUE(defaults.hasDefaultValue("PlaySounds"));
    EXPECT_TRUE(defaults.hasDefaultValue("KeepTaskDescriptionFiles"));
    // Registered values do not count as stored, even when they were loaded from a file.
    EXPECT_TRUE(defaults.storedValues().isEmpty());

    QString error;
    EXPECT_FALSE(defaults.registerDefaultsFromFile(home.root() + "/none.plist", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UserDefaultsTest, typedReadsConvertAsTheSettingsExpect)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    defaults.registerDefaults({{"Yes", "YES"},
                               {"True", "true"},
                               {"One", "1"},
                               {"No", "NO"},
                               {"Real", 2.9},
                               {"Integer", qint64(5)},
                               {"Text", "12"},
                               {"Data", QByteArray("d")},
                               {"List", QVariantList {1}},
                               {"Map", QVariantMap {{"k", 1}}}});

    struct Row
    {
        const char* key;
        bool asBool;
        qint64 asInteger;
        double asDouble;
        QString asString;
    };
    // Text counts as true for "YES", "true", "1" and "12", and as false for "NO". Text that is no
    // number reads as 0, and 2.9 is cut to 2, not rounded to 3. Data, lists and missing keys give
    // false, 0 and an empty string.
    const Row table[] = {
        {"Yes", true, 0, 0, "YES"},   {"True", true, 0, 0, "true"},  {"One", true, 1, 1, "1"},
        {"No", false, 0, 0, "NO"},    {"Real", true, 2, 2.9, "2.9"}, {"Integer", true, 5, 5, "5"},
        {"Text", true, 12, 12, "12"}, {"Data", false, 0, 0, ""},     {"List", false, 0, 0, ""},
        {"Missing", false, 0, 0, ""},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(defaults.boolForKey(row.key), row.asBool);
        EXPECT_EQ(defaults.integerForKey(row.key), row.asInteger);
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(row.key), row.asDouble);
        EXPECT_EQ(defaults.stringForKey(row.key), row.asString);
    }
    EXPECT_EQ(defaults.dataForKey("Data"), QByteArray("d"));
    // The data, array and dictionary reads do not convert: a value of another type gives an empty
    // result.
    EXPECT_TRUE(defaults.dataForKey("Text").isEmpty());
    EXPECT_EQ(defaults.arrayForKey("List"), QVariantList {1});
    EXPECT_TRUE(defaults.arrayForKey("Map").isEmpty());
    EXPECT_EQ(defaults.dictionaryForKey("Map"), (QVariantMap {{"k", 1}}));
    EXPECT_TRUE(defaults.dictionaryForKey("List").isEmpty());
}

TEST(UserDefaultsTest, aValueThatCannotBeStoredChangesNothing)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    ASSERT_TRUE(defaults.setValue("Kept", "value"));
    const QByteArray before = readAll(path);
    // Created after the first setValue, so it counts only signals from the refused values.
    QSignalSpy changes(&defaults, &UserDefaults::valueChanged);

    // A property list has no type for a URL or a size, and no null element. One bad value inside a
    // list or map refuses the whole of it. The largest quint64 does not fit a qint64, and XML
    // cannot hold a null character.
    const QVariant unstorable[] = {
        QUrl("https://example.org"),
        QSize(1, 2),
        QVariantList {QVariant()},
        QVariantMap {{"Nested", QUrl("x")}},
        QDateTime(QDate(2200, 1, 1), QTime(0, 0), QTimeZone::utc()),
        QVariant(std::numeric_limits<quint64>::max()),
        QString(QChar(0)),
    };
    for (const QVariant& value : unstorable) {
        SCOPED_TRACE(value.typeName());
        EXPECT_FALSE(defaults.setValue("Kept", value));
        EXPECT_EQ(defaults.stringForKey("Kept"), "value");
    }
    // Comparing bytes shows that a refused value leaves the file's content as it was, besides the
    // value in memory.
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(changes.count(), 0);
}

TEST(UserDefaultsTest, everyChangeIsWrittenAtOnceWithThePreviousFileKept)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    QSignalSpy changes(&defaults, &UserDefaults::valueChanged);

    ASSERT_TRUE(defaults.setValue("Step", qint64(1)));
    // The first write has no earlier file to keep, so there is no backup yet.
    EXPECT_FALSE(QFile::exists(path + ".bak"));
    ASSERT_TRUE(defaults.setValue("Step", qint64(2)));
    // After the second write the backup holds 1 and the file 2: the backup is one change behind.
    EXPECT_EQ(UserDefaults(path + ".bak").integerForKey("Step"), 1);
    EXPECT_EQ(UserDefaults(path).integerForKey("Step"), 2);
    // An invalid QVariant as the value itself removes the key, while one inside a list is refused.
    // The backup then still holds 2.
    ASSERT_TRUE(defaults.setValue("Step", QVariant()));
    EXPECT_FALSE(UserDefaults(path).hasStoredValue("Step"));
    EXPECT_EQ(UserDefaults(path + ".bak").integerForKey("Step"), 2);

    // Two writes and one removal: a removal is announced like any other change, with the key as
    // argument.
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(2).at(0).toString(), "Step");
    // Hidden files are listed too, so a temporary file left behind by a write would show up here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList {"com.velmora.Quillbin.plist", "com.velmora.Quillbin.plist.bak"}));
}
