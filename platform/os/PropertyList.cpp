/*
 * Converts between the bytes of property lists and Qt values. Reading goes from fromFile to
 * fromData, which tries the one-pass XML reader first, then lets two checks refuse the bytes
 * before libplist parses them and toVariant walks the tree; writing goes through toNode to
 * libplist's XML. normalized predicts a write followed by a read without doing either, so a change
 * to the types toNode or toVariant handles must be made in normalizedValue too. A failure at any
 * depth ends the whole conversion with an empty optional.
 */
#include "PropertyList.h"

#include "platform/core/DeviceReading.h"
#include "platform/os/BinaryPropertyListCheck.h"
#include "platform/os/FileDescriptor.h"
#include "platform/os/XmlPropertyListCheck.h"
#include "platform/os/XmlPropertyListReader.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QTimeZone>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <sys/stat.h>

namespace PropertyList {

namespace {

// plist_free on a container frees its children as well, so a Node may hold only a tree's root or a
// node not yet put into a container.
struct NodeDeleter
{
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Node = std::unique_ptr<void, NodeDeleter>;

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Property lists hold signed 64-bit integers, so an unsigned one must fit in that range.
std::optional<qint64> storableInteger(qulonglong number, QString* error)
{
    // 9223372036854775807 still passes; one more is refused, because the cast below would turn it
    // into a negative number.
    if (number > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
        setError(error, QStringLiteral("the integer %1 is larger than a property list can hold").arg(number));
        return std::nullopt;
    }
    return static_cast<qint64>(number);
}

// Seconds from the reference date; the stored form has room for whole seconds in 32 bits only.
std::optional<int32_t> referenceDateSeconds(const QDateTime& date, QString* error)
{
    // One minute past the reference date is 978307260 seconds in Unix time and gives 60; a date
    // before 2001 gives a negative number. 32 bits reach about 68 years either way.
    const qint64 seconds = date.toSecsSinceEpoch() - kReferenceDateOffset;
    // The date's validity is tested on its own, since the seconds of an invalid date mean nothing
    // and could still fall within the range.
    if (!date.isValid() || seconds < std::numeric_limits<int32_t>::min()
        || seconds > std::numeric_limits<int32_t>::max()) {
        setError(
            error,
            QStringLiteral("the date %1 is outside what a property list can hold").arg(date.toString(Qt::ISODate)));
        return std::nullopt;
    }
    return static_cast<int32_t>(seconds);
}

// keys: the dictionary keys read so far. A list of many dictionaries repeats the same few keys, which
// then share one copy each instead of costing every dictionary its own.
std::optional<QVariant> toVariant(plist_t node, int depth, QSet<QString>& keys, QString* error)
{
    // Each container passes depth + 1 to its items, so a value at depth 256 is still read and one
    // at 257 ends the conversion. This bounds the recursion, which takes stack for every level.
    if (depth > kMaximumDepth) {
        setError(error, QStringLiteral("values are nested too deeply"));
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        // The XML form writes integers as signed 64-bit numbers; the bits are kept as they are.
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // An unsigned 18446744073709551615 thus comes out as -1.
        return QVariant(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        // The pointer is lent by the node and must not be freed; the QString made from it below is
        // a copy that outlives the tree. The length comes separately, so the NUL search covers the
        // whole string instead of stopping at its first NUL.
        const char* text = plist_get_string_ptr(node, &length);
        // The XML reader lets a NUL byte into a string, which could never be written back.
        if (!text || std::memchr(text, '\0', length)) {
            setError(error, QStringLiteral("a string holds a NUL character"));
            return std::nullopt;
        }
        return QVariant(QString::fromUtf8(text, static_cast<qsizetype>(length)));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        // This constructor copies the bytes, which the node still owns and frees with the tree.
        return QVariant(QByteArray(bytes, static_cast<qsizetype>(length)));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // The offset is a 64-bit number, so the sum cannot overflow even at the ends of the 32-bit
        // range: -978307200 gives 1970-01-01 00:00:00 UTC. The microseconds are fetched with the
        // seconds but dropped.
        return QVariant(QDateTime::fromSecsSinceEpoch(seconds + kReferenceDateOffset, QTimeZone::utc()));
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t index = 0; index < count; ++index) {
            // The item stays the array's own, so it is not wrapped in a Node. One item that cannot
            // be converted fails the whole list; no partial list is returned.
            std::optional<QVariant> item = toVariant(plist_array_get_item(node, index), depth + 1, keys, error);
            if (!item)
                return std::nullopt;
            list.append(*item);
        }
        return QVariant(list);
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // The iterator is allocated by libplist and left to the caller to free; the owner does so
        // on the early return inside the loop too.
        std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iterator, &key, &item);
            // A null item marks the end of the dictionary; it is the only way out of the loop
            // besides a failed value.
            if (!item) {
                std::free(key);
                break;
            }
            // insert returns the entry already in the set when an equal key was read before, so
            // the name shares that entry's characters and the new copy is dropped. The key from
            // libplist is the caller's to free, which is done before the recursion so that a
            // failing value cannot leak it.
            const QString name = *keys.insert(QString::fromUtf8(key));
            std::free(key);
            std::optional<QVariant> value = toVariant(item, depth + 1, keys, error);
            if (!value)
                return std::nullopt;
            // Should a key come twice, the later value replaces the earlier one.
            map.insert(name, *value);
        }
        return QVariant(map);
    }
    default:
        setError(error, QStringLiteral("the property list holds a value of an unsupported kind"));
        return std::nullopt;
    }
}

// Builds the libplist tree for a value, the counterpart of toVariant. A child is attached only
// once it is complete, and the container is held in a Node meanwhile, so a failure deep inside
// frees everything built up to then.
std::optional<Node> toNode(const QVariant& value, int depth, QString* error)
{
    if (depth > kMaximumDepth) {
        setError(error, QStringLiteral("values are nested too deeply"));
        return std::nullopt;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        // All the types above fit in a qint64, so no range check is needed here. A negative number
        // is passed as its bits: -1 becomes 18446744073709551615, which toVariant's cast turns
        // back into -1.
        return Node(plist_new_uint(static_cast<uint64_t>(value.toLongLong())));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const std::optional<qint64> number = storableInteger(value.toULongLong(), error);
        if (!number)
            return std::nullopt;
        return Node(plist_new_uint(static_cast<uint64_t>(*number)));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QString: {
        const QByteArray text = value.toString().toUtf8();
        // plist_new_string takes a C string and would stop at the first NUL, silently storing "ab"
        // for "ab\0cd"; refusing the value keeps that loss from going unnoticed.
        if (text.contains('\0')) {
            setError(error, QStringLiteral("a string holds a NUL character"));
            return std::nullopt;
        }
        return Node(plist_new_string(text.constData()));
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Node(plist_new_data(bytes.constData(), static_cast<uint64_t>(bytes.size())));
    }
    case QMetaType::QDateTime: {
        const std::optional<int32_t> seconds = referenceDateSeconds(value.toDateTime(), error);
        if (!seconds)
            return std::nullopt;
        return Node(plist_new_date(*seconds, 0));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        Node array(plist_new_array());
        for (const QVariant& item : value.toList()) {
            std::optional<Node> child = toNode(item, depth + 1, error);
            if (!child)
                return std::nullopt;
            // The array takes over the child, so the Node must release it; merely lending it with
            // get() would free it twice.
            plist_array_append_item(array.get(), child->release());
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        Node dictionary(plist_new_dict());
        // A hash is turned into a map here, so its entries are added in the order of their keys
        // and not in the hash's own, which can vary.
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QByteArray key = it.key().toUtf8();
            if (key.contains('\0')) {
                setError(error, QStringLiteral("a key holds a NUL character"));
                return std::nullopt;
            }
            std::optional<Node> child = toNode(it.value(), depth + 1, error);
            if (!child)
                return std::nullopt;
            // The dictionary makes its own copy of the key but takes over the child, which is why
            // only the child is released.
            plist_dict_set_item(dictionary.get(), key.constData(), child->release());
        }
        return dictionary;
    }
    default:
        setError(error,
                 QStringLiteral("a value of type %1 cannot be stored in a property list")
                     .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "(none)")));
        return std::nullopt;
    }
}

// A string as reading it back gives it: UTF-8 has no room for unpaired surrogates.
std::optional<QString> normalizedString(const QString& text, bool* changed, QString* error, const QString& nulError)
{
    // The NUL test comes first because a NUL is valid UTF-16 and would pass the test below.
    // `changed` is only ever set here, never cleared, so the caller must start it at false.
    if (text.contains(QChar(0))) {
        setError(error, nulError);
        return std::nullopt;
    }
    if (text.isValidUtf16())
        return text;
    *changed = true;
    return QString::fromUtf8(text.toUtf8());
}

// The same conversion as writing a value and reading it back, done directly on the value: settings
// hold long lists, and every change checks the whole value. What is already in its stored form is
// shared, not copied; `changed` tells whether anything had to be converted.
std::optional<QVariant> normalizedValue(const QVariant& value, int depth, bool* changed, QString* error)
{
    if (depth > kMaximumDepth) {
        setError(error, QStringLiteral("values are nested too deeply"));
        return std::nullopt;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
        // These are types toVariant itself returns, so a write and a read leave them as they are.
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *changed = true;
        // An int 5 and a qint64 5 hold the same number but differ in type, so this counts as a
        // change and makes the container around it take the new value.
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const std::optional<qint64> number = storableInteger(value.toULongLong(), error);
        if (!number)
            return std::nullopt;
        *changed = true;
        return QVariant(*number);
    }
    case QMetaType::Float:
        *changed = true;
        return QVariant(value.toDouble());
    case QMetaType::QString: {
        bool textChanged = false;
        std::optional<QString> text
            = normalizedString(value.toString(), &textChanged, error, QStringLiteral("a string holds a NUL character"));
        if (!text)
            return std::nullopt;
        *changed = *changed || textChanged;
        return textChanged ? QVariant(*text) : value;
    }
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        const std::optional<int32_t> seconds = referenceDateSeconds(date, error);
        if (!seconds)
            return std::nullopt;
        const QDateTime stored = QDateTime::fromSecsSinceEpoch(*seconds + kReferenceDateOffset, QTimeZone::utc());
        // Equality of QDateTime compares the moment alone: 13:00 at UTC+1 equals 12:00 UTC. The
        // time specification and zone are therefore compared as well, since reading gives UTC. A
        // date with 500 milliseconds already fails the first comparison, as the stored one has
        // none.
        if (date == stored && date.timeSpec() == stored.timeSpec() && date.timeZone() == stored.timeZone())
            return value;
        *changed = true;
        return QVariant(stored);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        // A QStringList counts as changed from the start, even when empty or when none of its
        // strings needs converting, because reading gives a QVariantList.
        bool listChanged = value.typeId() != QMetaType::QVariantList;
        const QVariantList list = value.toList();
        // The two lists share their data until the first write to result, so a list with nothing
        // to convert is never copied. Reading goes on from the untouched original.
        QVariantList result = list;
        for (qsizetype index = 0; index < list.size(); ++index) {
            bool itemChanged = false;
            std::optional<QVariant> item = normalizedValue(list.at(index), depth + 1, &itemChanged, error);
            if (!item)
                return std::nullopt;
            if (itemChanged) {
                result[index] = std::move(*item);
                listChanged = true;
            }
        }
        *changed = *changed || listChanged;
        return listChanged ? QVariant(result) : value;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        bool mapChanged = value.typeId() != QMetaType::QVariantMap;
        const QVariantMap map = value.toMap();
        // Changes go to result while the loop walks map: the first change gives result its own
        // data, so the iterators over map stay valid through the removals and insertions below.
        QVariantMap result = map;
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            bool keyChanged = false;
            std::optional<QString> key
                = normalizedString(it.key(), &keyChanged, error, QStringLiteral("a key holds a NUL character"));
            if (!key)
                return std::nullopt;
            bool itemChanged = false;
            std::optional<QVariant> item = normalizedValue(it.value(), depth + 1, &itemChanged, error);
            if (!item)
                return std::nullopt;
            // The entry under the old spelling has to go, or the result would hold the value under
            // both keys. The insertion below then runs even when the value itself is unchanged.
            if (keyChanged)
                result.remove(it.key());
            if (keyChanged || itemChanged) {
                result.insert(*key, std::move(*item));
                mapChanged = true;
            }
        }
        *changed = *changed || mapChanged;
        return mapChanged ? QVariant(result) : value;
    }
    default:
        setError(error,
                 QStringLiteral("a value of type %1 cannot be stored in a property list")
                     .arg(QString::fromLatin1(value.typeName() ? value.typeName() : "(none)")));
        return std::nullopt;
    }
}

} // namespace

std::optional<QVariant> fromData(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty() || bytes.size() > kMaximumFileSize) {
        setError(error, QStringLiteral("the file is empty or too large to be a property list"));
        return std::nullopt;
    }
    // The plain XML the settings are written in is read in one pass; anything else by the library.
    if (!bytes.startsWith("bplist")) {
        // Getting nothing from this reader is not yet a failure: the bytes go on to the checks and
        // the library, and it is these that give the reason when they fail too.
        if (std::optional<QVariant> read = XmlPropertyListReader::read(bytes))
            return read;
    }
    // Both checks must come before the library sees the bytes. The XML check runs only if the
    // binary one has no objection, so the first refusal found is the one reported.
    std::optional<QString> refusal = BinaryPropertyListCheck::refusal(bytes);
    if (!refusal)
        refusal = XmlPropertyListCheck::refusal(bytes);
    if (refusal) {
        setError(error, *refusal);
        return std::nullopt;
    }
    plist_t parsed = nullptr;
    // The size limit tested at the top also keeps this cast from losing anything: 64 MiB is
    // 67108864, well within 32 bits.
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &parsed);
    if (!parsed) {
        setError(error, QStringLiteral("the file is not a property list"));
        return std::nullopt;
    }
    Node root(parsed);
    // One set serves the whole walk, so equal keys are shared between dictionaries at any depth.
    // It can go afterwards, as the names in the result keep their characters alive.
    QSet<QString> keys;
    return toVariant(root.get(), 0, keys, error);
}

std::optional<QVariant> fromFile(const QString& path, QString* error)
{
    // Non-blocking, so a pipe put in the file's place cannot hold the caller waiting for a writer.
    FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    // The status is taken from the open descriptor and not from the path, so the file checked is
    // the file read, even if another is put at the path in between.
    struct stat status = {};
    if (!fd.isValid() || ::fstat(fd.get(), &status) != 0) {
        setError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // Opening a folder for reading succeeds on Linux, so it has to be recognized here and not by a
    // failed open.
    if (S_ISDIR(status.st_mode)) {
        setError(error, QStringLiteral("a folder is in the place of the file"));
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        setError(error, QStringLiteral("something other than a file is in its place"));
        return std::nullopt;
    }
    if (status.st_size > kMaximumFileSize) {
        setError(error,
                 QStringLiteral("the file holds %1 bytes, more than the %2 a property list may")
                     .arg(status.st_size)
                     .arg(kMaximumFileSize));
        return std::nullopt;
    }
    QFile file;
    // QFile does not close a descriptor handed to it this way. It stays with fd, which is declared
    // earlier and so outlives the QFile.
    if (!file.open(fd.get(), QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return std::nullopt;
    }
    // Asked for the file's size, not the limit: Qt allocates all it is asked for before reading. A
    // file that grew since the check is read no further than the limit allows.
    QByteArray bytes = file.read(status.st_size + 1);
    // The one byte asked for beyond the size reveals growth: a file of 100 bytes that gives 101
    // has grown, and the rest may then bring at most the limit less 101. A file that shrank gives
    // fewer bytes, and fromData judges what there is.
    if (bytes.size() > status.st_size) {
        const std::optional<QByteArray> rest = DeviceReading::readAtMost(file, kMaximumFileSize - bytes.size(), error);
        if (!rest)
            return std::nullopt;
        bytes += *rest;
    }
    return fromData(bytes, error);
}

std::optional<QByteArray> toXml(const QVariant& value, QString* error)
{
    std::optional<Node> root = toNode(value, 0, error);
    if (!root)
        return std::nullopt;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root->get(), &xml, &length);
    if (!xml) {
        setError(error, QStringLiteral("the property list could not be written as XML"));
        return std::nullopt;
    }
    // The buffer belongs to libplist, so the text is copied before the library's own function
    // frees it.
    QByteArray result(xml, static_cast<qsizetype>(length));
    plist_to_xml_free(xml);
    return result;
}

std::optional<QVariant> normalized(const QVariant& value, QString* error)
{
    bool changed = false;
    // The flag serves containers, which use it to decide whether to replace an item; at the root
    // only the value matters.
    return normalizedValue(value, 0, &changed, error);
}

} // namespace PropertyList
