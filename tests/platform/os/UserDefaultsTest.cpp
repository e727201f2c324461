/*
 * Exercises a settings store whose values live in a cache and in one property-list file. A change
 * goes through setValue() into the cache, where typed reads see it at once, and reaches the file
 * later; synchronize() or dropping the store makes sure that it has. Checks of what this process
 * wrote therefore come after one of those, and a second store opened on the same path stands for a
 * restart. Each test sets up its TemporaryHome before asking for the standard path, because that
 * path lies inside the home. Registered defaults form a second layer, which answers where nothing
 * is stored.
 */
#include "platform/os/UserDefaults.h"

#include "platform/os/PropertyList.h"
#include "support/TemporaryHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSize>
#include <QTimeZone>
#include <QUrl>

#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace {

QByteArray fileBytes(const QString& path)
{
    // A file that is missing or cannot be opened reads as empty, so a check on its first bytes
    // fails in the test itself.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray everyByte()
{
    QByteArray bytes;
    // The counter is an int because a char cannot reach 256 and the loop would not end. The result
    // holds NUL and bytes above 127, which plain text would not carry.
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes;
}

struct StoredValue
{
    const char* name;
    QVariant value;
    // Checked apart from the value, because QVariant finds numbers of different types equal:
    // qint64(1) equals 1.0.
    QMetaType::Type readType;
};

std::vector<StoredValue> everyType()
{
    // Placed inside both the array and the dictionary below, which makes each of them three
    // containers deep.
    const QVariantMap nested {{"Flag", true}, {"Count", qint64(3)}, {"Items", QVariantList {"a", qint64(-1)}}};
    // The values sit where a conversion would lose something. -9007199254740993 is one beyond 2^53
    // in size, so a detour through a double would change its last digit. The string mixes markup
    // characters, an entity that must stay literal text, quotes and non-ASCII letters. The empty
    // forms must come back as empty values of their own type, not as missing ones. 08:00 at an
    // offset of five hours is the instant 03:00 UTC, and dates compare by instant.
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

TEST(UserDefaultsTest, EveryTypeSurvivesTheFileInItsOwnType)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    {
        // The reference is kept to this block because resetShared() ends the store it refers to;
        // the code below has to fetch a new one.
        UserDefaults& defaults = UserDefaults::standardUserDefaults();
        EXPECT_EQ(defaults.filePath(), home.configHome() + "/Quillbin/com.velmora.Quillbin.plist");
        for (const StoredValue& entry : everyType())
            ASSERT_TRUE(defaults.setValue(entry.name, entry.value)) << entry.name;
    }

    // Dropping the store writes what was still on its way to the file.
    UserDefaults::resetShared();
    EXPECT_TRUE(fileBytes(path).startsWith("<?xml"));
    UserDefaults& reread = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(reread.isHealthy());
    // everyType() builds the same table again, so what was read is compared with fresh values and
    // not with anything the first store has touched.
    for (const StoredValue& entry : everyType()) {
        SCOPED_TRACE(entry.name);
        const QVariant value = reread.value(entry.name);
        EXPECT_EQ(value.typeId(), entry.readType);
        EXPECT_EQ(value, entry.value);
    }
}

namespace {

// Both values have the same types all the way down, and are equal.
::testing::AssertionResult sameStoredForm(const QVariant& read, const QVariant& cached)
{
    // Types are compared before values, since an int 3 and a qint64 3 would pass as equal further
    // down. This is also why lists and dictionaries are walked entry by entry instead of being
    // compared whole.
    if (read.typeId() != cached.typeId())
        return ::testing::AssertionFailure() << read.typeName() << " read, " << cached.typeName() << " cached";
    if (read.typeId() == QMetaType::QVariantList) {
        const QVariantList readList = read.toList();
        const QVariantList cachedList = cached.toList();
        // Equal lengths are what allow one index to serve both lists below.
        if (readList.size() != cachedList.size())
            return ::testing::AssertionFailure() << "lists of different lengths";
        for (qsizetype index = 0; index < readList.size(); ++index) {
            // The first difference found at any depth is handed up unchanged, with its own
            // message.
            if (::testing::AssertionResult same = sameStoredForm(readList[index], cachedList[index]); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (read.typeId() == QMetaType::QVariantMap) {
        const QVariantMap readMap = read.toMap();
        const QVariantMap cachedMap = cached.toMap();
        // A QVariantMap keeps its keys sorted, so the two key lists match whatever the order of
        // insertion. Once they do, the lookup by key in the loop cannot miss.
        if (readMap.keys() != cachedMap.keys())
            return ::testing::AssertionFailure() << "dictionaries with different keys";
        for (auto it = readMap.cbegin(); it != readMap.cend(); ++it) {
            if (::testing::AssertionResult same = sameStoredForm(it.value(), cachedMap.value(it.key())); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    // Two dates are equal when they name the same instant, so 08:00 at +05:00 equals 03:00 UTC.
    // The zones are compared here to tell those apart; the instants are left to the comparison
    // below.
    if (read.typeId() == QMetaType::QDateTime && read.toDateTime().timeZone() != cached.toDateTime().timeZone())
        return ::testing::AssertionFailure() << "dates in different time zones";
    if (read != cached)
        return ::testing::AssertionFailure() << "different values";
    return ::testing::AssertionSuccess();
}

} // namespace

// What a change leaves in the cache is what reading the file gives back after a restart.
TEST(UserDefaultsTest, AStoredValueReadsTheSameBeforeAndAfterARestart)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    // Most rows hold a type or a detail that the file cannot give back: short integers, a float, a
    // string list, a hash, milliseconds, or half of a surrogate pair, which has no UTF-8 form. The
    // cache must already hold the converted value, in keys and nested containers as well. The last
    // row is in stored form from the start and must pass through unharmed.
    const std::pair<const char*, QVariant> table[] = {
        {"Int", int(7)},
        {"UnsignedShort", QVariant::fromValue<ushort>(9)},
        {"Float", 1.5f},
        {"StringList", QStringList {"a", "b"}},
        {"Hash", QVariantHash {{"k", int(1)}}},
        {"DateWithMilliseconds", QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc())},
        {"DateWithOffset", QDateTime(QDate(1999, 12, 31), QTime(8, 0), QTimeZone(3600 * 5))},
        {"UnpairedSurrogate", QString(QChar(0xD800)) + "x"},
        {"KeyWithUnpairedSurrogate", QVariantMap {{QString(QChar(0xDC00)), 1}}},
        {"Nested", QVariantList {QVariantMap {{"n", short(3)}, {"kept", qint64(4)}}, QStringList {"c"}}},
        {"AlreadyInStoredForm", QVariantMap {{"a", qint64(1)}, {"b", "text"}, {"c", QByteArray("d")}}},
    };
    UserDefaults defaults(path);
    for (const auto& [key, value] : table)
        ASSERT_TRUE(defaults.setValue(key, value)) << key;
    // Without this the second store could read the file before the changes are in it.
    ASSERT_TRUE(defaults.synchronize());

    // The first store stays alive, so its cached values can be set against those read from the
    // file.
    const UserDefaults reread(path);
    for (const auto& [key, value] : table)
        EXPECT_TRUE(sameStoredForm(reread.value(key), defaults.value(key))) << key;
    // The loop only shows that cache and file agree. This pins down what they agree on:
    // 03:04:05.678 has become 03:04:05, cut to the whole second.
    EXPECT_EQ(reread.value("DateWithMilliseconds").toDateTime(),
              QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
}

TEST(UserDefaultsTest, ABinaryPropertyListIsReadAndRewrittenAsXml)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    // QFile::copy() makes no folders, so the one for the settings has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(QFile::copy(QUILLBIN_TEST_FIXTURES "/settings/binary-settings.plist", path));

    UserDefaults defaults(path);
    EXPECT_TRUE(defaults.isHealthy());
    EXPECT_FALSE(defaults.boolForKey("PlaySounds"));
    EXPECT_EQ(defaults.integerForKey("GridIconSize"), 72);
    EXPECT_EQ(defaults.doubleForKey("Scale"), 1.5);
    EXPECT_EQ(defaults.stringForKey("Name"), QStringLiteral("Zoë's grid"));
    // The length is given because the first byte is NUL, where a plain C string would already end.
    EXPECT_EQ(defaults.dataForKey("Bookmark"), QByteArray("\x00\x01\xfe\xff", 4));
    EXPECT_EQ(defaults.value("Installed").toDateTime(), QDateTime(QDate(2023, 4, 5), QTime(6, 7, 8), QTimeZone::utc()));
    // value(0) on an empty list gives an invalid variant, so a list that was not read fails the
    // comparison and does not index past its end.
    EXPECT_EQ(defaults.arrayForKey("RecentlyShared").value(0).toMap().value("url"), "https://example.org/a");

    // The fixture holds false here, so this is a real change and gives the store something to
    // write.
    ASSERT_TRUE(defaults.setValue("PlaySounds", true));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(fileBytes(path).startsWith("<?xml"));
    // Comparing the whole contents shows that keys nobody changed were carried over into the new
    // format too.
    EXPECT_EQ(UserDefaults(path).storedValues(), defaults.storedValues());
}

TEST(UserDefaultsTest, RegisteredDefaultsAnswerButAreNeverWritten)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    // PlaySounds is registered as true and later stored as false, so each read below tells which
    // of the two layers answered.
    defaults.registerDefaults({{"PlaySounds", true}, {"GridIconSize", qint64(64)}});

    EXPECT_FALSE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_TRUE(defaults.hasDefaultValue("PlaySounds"));
    EXPECT_TRUE(defaults.boolForKey("PlaySounds"));
    EXPECT_FALSE(defaults.hasDefaultValue("Missing"));
    EXPECT_FALSE(defaults.value("Missing").isValid());
    // Registering alone must not create the file.
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(defaults.setValue("PlaySounds", false));
    EXPECT_TRUE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_FALSE(defaults.boolForKey("PlaySounds"));
    ASSERT_TRUE(defaults.synchronize());
    // GridIconSize is registered but absent here, so the file holds only what was set. A file that
    // cannot be parsed gives no value and fails the comparison as well.
    EXPECT_EQ(PropertyList::fromData(fileBytes(path)), QVariant(QVariantMap {{"PlaySounds", false}}));

    // Removing the stored false uncovers the registered true again; the key does not become
    // missing.
    ASSERT_TRUE(defaults.removeValue("PlaySounds"));
    EXPECT_FALSE(defaults.hasStoredValue("PlaySounds"));
    EXPECT_TRUE(defaults.boolForKey("PlaySounds"));
    ASSERT_TRUE(defaults.synchronize());
    // The file remains after its last key has gone, holding an empty dictionary.
    EXPECT_EQ(PropertyList::fromData(fileBytes(path)), QVariant(QVariantMap()));
}

TEST(UserDefaultsTest, TheDefaultsResourceRegistersItsDictionary)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    ASSERT_TRUE(defaults.registerDefaultsFromFile(QUILLBIN_SHARE_DIR_BUILD "/Resources/DefaultUserDefaults.plist"));
    EXPECT_TRUE(defaults.hasDefaultValue("PlaySounds"));
    EXPECT_TRUE(defaults.hasDefaultValue("KeepTaskDescriptionFiles"));
    // What the resource registers goes to the defaults layer and leaves the stored one empty.
    EXPECT_TRUE(defaults.storedValues().isEmpty());

    QString error;
    EXPECT_FALSE(defaults.registerDefaultsFromFile(home.root() + "/none.plist", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UserDefaultsTest, TypedReadsConvertAsTheSettingsExpect)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    // Registered values go through the same typed reads as stored ones, so the conversions can be
    // tested without writing anything.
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
    // Each row gives the four answers for one key. "YES" counts as true but has no number in it,
    // so it reads as 0, while "12" is both true and 12. The real 2.9 is cut to 2, not rounded to
    // 3. Data, lists and missing keys have no scalar reading and give false, 0 and an empty
    // string.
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
    // The reads of data, arrays and dictionaries do not convert: a value of another type comes
    // back empty, so the text "12" is not handed out as bytes.
    EXPECT_TRUE(defaults.dataForKey("Text").isEmpty());
    EXPECT_EQ(defaults.arrayForKey("List"), QVariantList {1});
    EXPECT_TRUE(defaults.arrayForKey("Map").isEmpty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(defaults.dictionaryForKey("Map"), (QVariantMap {{"k", 1}}));
    EXPECT_TRUE(defaults.dictionaryForKey("List").isEmpty());
}

TEST(UserDefaultsTest, AValueThatCannotBeStoredChangesNothing)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    ASSERT_TRUE(defaults.setValue("Kept", "value"));
    ASSERT_TRUE(defaults.synchronize());
    const QByteArray before = fileBytes(path);
    // The spy starts after the first setValue(), so the count at the end covers the refused
    // changes alone.
    QSignalSpy changes(&defaults, &UserDefaults::valueChanged);

    // A URL and a size have no property-list type, and one hidden in a container spoils the whole
    // value. The largest quint64 does not fit a qint64, the year 2200 is refused as a date, and a
    // NUL character cannot stand in XML. An invalid variant is refused inside a list, though as
    // the value itself it removes the key.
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
        // The key already has a value, so a refusal that first cleared or replaced it would show
        // in the next line.
        EXPECT_FALSE(defaults.setValue("Kept", value));
        EXPECT_EQ(defaults.stringForKey("Kept"), "value");
    }
    EXPECT_FALSE(defaults.setValue(QString(QChar(0)), "key with a NUL"));
    // With nothing accepted since the last write this still succeeds, and the bytes compared next
    // must be the same.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(changes.count(), 0);
}

TEST(UserDefaultsTest, EveryChangeReachesTheFileWithThePreviousFileKept)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    QSignalSpy changes(&defaults, &UserDefaults::valueChanged);

    ASSERT_TRUE(defaults.setValue("Step", qint64(1)));
    ASSERT_TRUE(defaults.synchronize());
    // The first write finds no file to keep, so there is no copy yet.
    EXPECT_FALSE(QFile::exists(path + ".bak"));
    ASSERT_TRUE(defaults.setValue("Step", qint64(2)));
    // Each change is written out before the next is made. The file goes from 1 to 2 to no Step at
    // all, and the copy follows one write behind, with 1 and then 2. Changes that shared a write
    // would skip a version.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(path + ".bak").integerForKey("Step"), 1);
    EXPECT_EQ(UserDefaults(path).integerForKey("Step"), 2);
    // Setting an invalid variant removes the key, and counts as the third change for the spy.
    ASSERT_TRUE(defaults.setValue("Step", QVariant()));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_FALSE(UserDefaults(path).hasStoredValue("Step"));
    EXPECT_EQ(UserDefaults(path + ".bak").integerForKey("Step"), 2);

    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(2).at(0).toString(), "Step");
    // An exact listing, hidden files included, shows that writing leaves no temporary file behind.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList {"com.velmora.Quillbin.plist", "com.velmora.Quillbin.plist.bak"}));
}

// The settings hold parked Drop Bar texts and recently shared entries, which may be passwords; a file
// left readable by an earlier version is private after the next change, and so is the copy kept of it.
TEST(UserDefaultsTest, TheFileAndItsPreviousVersionAreTheUsersAlone)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        ASSERT_GT(earlier.write(*PropertyList::toXml(QVariantMap {{"Text", "hunter2"}})), 0);
    }
    // The mode is set outright because the one a new file gets depends on the umask of whoever
    // runs the test.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);

    UserDefaults defaults(path);
    ASSERT_TRUE(defaults.setValue("Step", qint64(1)));
    ASSERT_TRUE(defaults.synchronize());
    ASSERT_TRUE(defaults.setValue("Step", qint64(2)));
    ASSERT_TRUE(defaults.synchronize());

    for (const QString& file : {path, path + ".bak"}) {
        struct stat status = {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0) << file.toStdString();
        // The mask drops the file type from st_mode and keeps the permission and special bits;
        // 0600 is reading and writing for the owner only.
        EXPECT_EQ(status.st_mode & 07777, 0600) << file.toStdString();
    }
}

// Changes made faster than the file can be written are read back at once, and the file ends with
// the last of them; the file kept beside it is a whole earlier version.
TEST(UserDefaultsTest, ABurstOfChangesEndsWithTheLastOnDisk)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    constexpr qint64 kChanges = 200;
    // Step 0 is on disk before the burst, so even the first write during it has an earlier version
    // to keep.
    ASSERT_TRUE(defaults.setValue("Step", qint64(0)));
    ASSERT_TRUE(defaults.synchronize());
    for (qint64 step = 1; step <= kChanges; ++step) {
        ASSERT_TRUE(defaults.setValue("Step", step));
        // The list has as many entries as the step's number, so a file shows by itself which
        // moment of the burst it holds.
        ASSERT_TRUE(defaults.setValue("List", QVariantList(step, "entry")));
        ASSERT_EQ(defaults.integerForKey("Step"), step);
    }
    ASSERT_TRUE(defaults.synchronize());

    const UserDefaults written(path);
    EXPECT_EQ(written.storedValues(), defaults.storedValues());
    const UserDefaults kept(path + ".bak");
    EXPECT_TRUE(kept.isHealthy());
    // The copy must be an earlier state, not a duplicate of the final one.
    EXPECT_NE(kept.storedValues(), written.storedValues());
    // The writer may have caught any moment of the burst, even the one between the last step's two
    // changes, but never half of one change.
    const qint64 keptStep = kept.integerForKey("Step");
    EXPECT_GE(keptStep, 0);
    EXPECT_LE(keptStep, kChanges);
    const qsizetype keptListSize = kept.arrayForKey("List").size();
    // Step is set before List, so a write between the two for step 57 finds 57 with 56 entries.
    // The state before the burst fits as well: step 0 and no list, which reads as 0 entries.
    EXPECT_TRUE(keptListSize == keptStep || keptListSize == keptStep - 1)
        << keptListSize << " entries at step " << keptStep;
}

// A write that fails (here a folder stands where the previous file is kept) loses nothing: the
// values stay readable, synchronize() reports the failure, and the next try writes them all.
TEST(UserDefaultsTest, AFailedWriteIsReportedAndTriedAgain)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    ASSERT_TRUE(defaults.setValue("Step", qint64(1)));
    ASSERT_TRUE(defaults.synchronize());
    // The folder inside keeps .bak from being empty, so it can be neither replaced by a file nor
    // removed as an empty directory.
    ASSERT_TRUE(QDir().mkpath(path + ".bak/blocking"));

    ASSERT_TRUE(defaults.setValue("Step", qint64(2)));
    EXPECT_EQ(defaults.integerForKey("Step"), 2);
    EXPECT_FALSE(defaults.synchronize());
    // The failed write must leave the file on disk as it was, with the older value, while the
    // cache already holds 2.
    EXPECT_EQ(UserDefaults(path).integerForKey("Step"), 1);

    ASSERT_TRUE(QDir(path + ".bak").removeRecursively());
    // No new change is made before this call, so it succeeds with 2 on disk only if the store
    // remembered that the last one was still unwritten.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(path).integerForKey("Step"), 2);
    EXPECT_EQ(UserDefaults(path + ".bak").integerForKey("Step"), 1);
}

// The application quits without waiting for its settings store to be destroyed: the values must be
// on disk once the event loop has ended.
TEST(UserDefaultsTest, QuittingTheApplicationWritesTheLastChange)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    // A real process is needed, since the case under test is the end of an application's own event
    // loop. The helper gets the path as its argument, and its output is forwarded to that of the
    // test.
    QProcess quitter;
    quitter.setProcessChannelMode(QProcess::ForwardedChannels);
    quitter.start(QUILLBIN_TEST_HELPERS_DIR "/defaults_quitter", {path});
    ASSERT_TRUE(quitter.waitForFinished(30000));
    // The exit code means something only after a normal exit, so this is checked first.
    ASSERT_EQ(quitter.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(quitter.exitCode(), 0);
    EXPECT_EQ(UserDefaults(path).stringForKey("LastChange"), "before quitting");
}
