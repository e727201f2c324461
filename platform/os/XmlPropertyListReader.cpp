/*
 * Reads an XML property list into a tree of QVariants, accepting a strict form and answering
 * nothing for whatever falls outside it. A Reader moves one cursor forward through the caller's
 * bytes: document() takes the prolog and the plist tag, then rootValue() reads the values, keeping
 * the open containers in a vector instead of calling itself. Simple values go through text(),
 * which finds and decodes their characters, and then through a converter for their type. A failure
 * is not undone: the empty result passes straight up and the Reader is finished with.
 */
#include "XmlPropertyListReader.h"

#include "platform/os/PropertyListLimits.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <cstring>
#include <limits>
#include <vector>

namespace XmlPropertyListReader {

namespace {

// Sixteen digits keep every integer read here far inside the range the library reads exactly.
constexpr qsizetype kMaximumIntegerDigits = 16;
const QString kArchiveReferenceKey = QStringLiteral("CF$UID");

bool isSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

class Reader
{
public:
    // Keeps pointers into the bytes, not a copy, so the array must stay alive and unchanged for as
    // long as the Reader is in use.
    explicit Reader(const QByteArray& bytes)
        : m_at(bytes.constData())
        , m_end(bytes.constData() + bytes.size())
    {
    }

    // The parts are taken in their fixed order: declaration and document type, both optional, then
    // the plist tag, exactly one root value and the closing tag. Bytes left over after that make
    // the whole result nothing, even though the root was read.
    std::optional<QVariant> document()
    {
        skipMarkupBetweenElements();
        if (take("<?xml")) {
            if (!skipPast("?>"))
                return std::nullopt;
            skipMarkupBetweenElements();
        }
        // A document type declaring anything of its own ('[') could define entities.
        if (take("<!DOCTYPE")) {
            // A document type that only names its public identifier and address passes, since
            // those are quoted; "<!DOCTYPE plist [" stops at the bracket.
            const char* end = tagEnd('[');
            if (!end)
                return std::nullopt;
            m_at = end;
            skipMarkupBetweenElements();
        }
        // The byte after the name is looked at so that a longer name such as "<plists>" is not
        // taken for plist; the end is tested first because that byte may not exist.
        if (!take("<plist") || m_at == m_end || !(isSpace(*m_at) || *m_at == '>'))
            return std::nullopt;
        // Refusing '/' outside quotes turns away "<plist/>", which has no root, while a slash
        // inside an attribute value does no harm.
        const char* end = tagEnd('/');
        if (!end)
            return std::nullopt;
        m_at = end;
        std::optional<QVariant> root = rootValue();
        if (!root)
            return std::nullopt;
        skipMarkupBetweenElements();
        if (!take("</plist>"))
            return std::nullopt;
        skipMarkupBetweenElements();
        return m_at == m_end ? std::move(root) : std::nullopt;
    }

private:
    // A dictionary or array whose end tag has not been read yet. Only the map or only the list is
    // filled, as isDictionary says.
    struct Container
    {
        bool isDictionary = false;
        QVariantList list;
        QVariantMap map;
        // The key read last in a dictionary, waiting for its value.
        std::optional<QString> key;
    };

    // The cursor moves only on a full match, so callers can try one spelling after another from
    // the same place.
    bool take(QByteArrayView text)
    {
        if (m_end - m_at < text.size() || std::memcmp(m_at, text.data(), std::size_t(text.size())) != 0)
            return false;
        m_at += text.size();
        return true;
    }

    bool skipPast(const char* text)
    {
        const std::size_t length = std::strlen(text);
        // memchr jumps to the next possible start, and a mismatch there moves on by one byte only,
        // so overlapping starts are found: in "--->" the search for "-->" fails at the first dash
        // and succeeds at the second. The cursor stays put when the text never comes.
        for (const char* at = m_at; std::size_t(m_end - at) >= length; ++at) {
            at = static_cast<const char*>(std::memchr(at, text[0], std::size_t(m_end - at)));
            if (!at || std::size_t(m_end - at) < length)
                return false;
            if (std::memcmp(at, text, length) == 0) {
                m_at = at + length;
                return true;
            }
        }
        return false;
    }

    // Whitespace and comments, which the library skips between elements.
    void skipMarkupBetweenElements()
    {
        for (;;) {
            while (m_at != m_end && isSpace(*m_at))
                ++m_at;
            if (!take("<!--") || !skipPast("-->"))
                return;
        }
    }

    // Just past the '>' ending the tag begun before m_at, with quoted values skipped; nothing when it
    // never ends or `refused` stands outside the quotes.
    const char* tagEnd(char refused) const
    {
        // Holds the quote character that opened the current value, or 0 outside one; the other
        // kind of quote is plain text in between.
        char quote = 0;
        for (const char* at = m_at; at != m_end; ++at) {
            if (quote)
                quote = *at == quote ? 0 : quote;
            else if (*at == '"' || *at == '\'')
                quote = *at;
            else if (*at == refused)
                return nullptr;
            else if (*at == '>')
                return at + 1;
        }
        return nullptr;
    }

    // The text up to the closing tag `close`, with the named entities replaced; nothing when it holds
    // other markup, a character reference, a NUL or a carriage return (which XML turns into a line
    // feed), or the tag does not follow.
    std::optional<QByteArray> text(QByteArrayView close)
    {
        const char* end = static_cast<const char*>(std::memchr(m_at, '<', std::size_t(m_end - m_at)));
        if (!end)
            return std::nullopt;
        const char* begin = m_at;
        m_at = end;
        if (!take(close))
            return std::nullopt;
        const qsizetype length = end - begin;
        if (std::memchr(begin, '\0', std::size_t(length)) || std::memchr(begin, '\r', std::size_t(length)))
            return std::nullopt;
        // Without an entity the result points into the input instead of copying it. It is valid
        // only as long as those bytes, so each caller turns it into a value of its own before
        // returning.
        if (!std::memchr(begin, '&', std::size_t(length)))
            return QByteArray::fromRawData(begin, length);
        static constexpr struct
        {
            const char* name;
            char byte;
        } kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
        QByteArray decoded;
        // An entity always shrinks to one byte, so the decoded text never outgrows the raw length.
        decoded.reserve(length);
        // One pass, whose output is never read again: "&amp;lt;" becomes the four characters
        // "&lt;" and not "<".
        for (const char* at = begin; at != end;) {
            if (*at != '&') {
                decoded.append(*at++);
                continue;
            }
            ++at;
            bool known = false;
            for (const auto& entity : kEntities) {
                const std::size_t nameLength = std::strlen(entity.name);
                if (std::size_t(end - at) >= nameLength && std::memcmp(at, entity.name, nameLength) == 0) {
                    decoded.append(entity.byte);
                    at += nameLength;
                    known = true;
                    break;
                }
            }
            if (!known)
                return std::nullopt;
        }
        return decoded;
    }

    // Takes an optional minus and digits, nothing else: "-" alone, "+5", "007" and surrounding
    // spaces are refused, while "0" and "-0" pass. With at most sixteen digits the conversion
    // cannot overflow.
    static std::optional<QVariant> integer(const QByteArray& digits)
    {
        const qsizetype sign = digits.startsWith('-') ? 1 : 0;
        if (digits.size() == sign || digits.size() - sign > kMaximumIntegerDigits)
            return std::nullopt;
        // The library reads a leading zero as the start of an octal number.
        if (digits.size() - sign > 1 && digits.at(sign) == '0')
            return std::nullopt;
        for (qsizetype index = sign; index < digits.size(); ++index) {
            if (!isDigit(digits.at(index)))
                return std::nullopt;
        }
        return QVariant(digits.toLongLong());
    }

    // Decimal notation only: the library reads names such as "nan" its own way.
    static std::optional<QVariant> real(const QByteArray& number)
    {
        qsizetype at = number.startsWith('-') ? 1 : 0;
        // Steps over a run of digits and tells whether there was one, which refuses ".5", "5." and
        // "1e". For "-12.5e+3" the runs are 12, 5 and 3, and `at` ends at 8, the size of the text.
        const auto digits = [&number, &at] {
            const qsizetype start = at;
            while (at < number.size() && isDigit(number.at(at)))
                ++at;
            return at > start;
        };
        if (!digits())
            return std::nullopt;
        if (at < number.size() && number.at(at) == '.') {
            ++at;
            if (!digits())
                return std::nullopt;
        }
        if (at < number.size() && (number.at(at) == 'e' || number.at(at) == 'E')) {
            ++at;
            if (at < number.size() && (number.at(at) == '-' || number.at(at) == '+'))
                ++at;
            if (!digits())
                return std::nullopt;
        }
        // The position catches anything left after the number, as in "1.5x"; ok catches what has
        // the right form but does not fit a double, such as "1e999".
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (at != number.size() || !ok)
            return std::nullopt;
        return QVariant(value);
    }

    // Base64 may be wrapped and indented, so whitespace goes first: "QUJD", a line feed and "REVG"
    // become eight characters and decode to "ABCDEF". Empty content gives an empty byte array.
    static std::optional<QVariant> data(const QByteArray& encoded)
    {
        QByteArray compact(encoded.size(), Qt::Uninitialized);
        char* out = compact.data();
        for (const char byte : encoded) {
            if (!isSpace(byte))
                *out++ = byte;
        }
        compact.truncate(out - compact.constData());
        // Only whole groups of four: the library and Qt part ways on anything shorter.
        if (compact.size() % 4 != 0)
            return std::nullopt;
        QByteArray::FromBase64Result decoded
            = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return QVariant(std::move(*decoded));
    }

    // "yyyy-MM-ddTHH:mm:ssZ", as the library writes dates, within the seconds it can hold.
    static std::optional<QVariant> date(const QByteArray& text)
    {
        // A '0' here stands for any digit; every other character must match exactly.
        static constexpr char kForm[] = "0000-00-00T00:00:00Z";
        if (text.size() != qsizetype(sizeof(kForm) - 1))
            return std::nullopt;
        for (qsizetype index = 0; index < text.size(); ++index) {
            if (kForm[index] == '0' ? !isDigit(text.at(index)) : text.at(index) != kForm[index])
                return std::nullopt;
        }
        const auto field = [&text](qsizetype from, qsizetype length) {
            return text.mid(from, length).toInt();
        };
        const QDate day(field(0, 4), field(5, 2), field(8, 2));
        const QTime time(field(11, 2), field(14, 2), field(17, 2));
        // The form alone lets through days and times that do not exist, such as 2023-02-30 or
        // 25:00:00.
        if (!day.isValid() || !time.isValid())
            return std::nullopt;
        const QDateTime moment(day, time, QTimeZone::utc());
        const qint64 seconds = moment.toSecsSinceEpoch() - PropertyList::kReferenceDateOffset;
        if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return QVariant(moment);
    }

    // A value that holds no other: the start tag has been read up to its name.
    std::optional<QVariant> scalar()
    {
        // Each name is matched together with its '>', so a tag with attributes or a space before
        // the '>' is refused. Of the types with content, only string and data have an empty form;
        // "<integer/>" gives nothing.
        if (take("string>")) {
            const std::optional<QByteArray> content = text("</string>");
            return content ? std::optional<QVariant>(QString::fromUtf8(*content)) : std::nullopt;
        }
        if (take("string/>"))
            return QVariant(QString());
        if (take("integer>")) {
            const std::optional<QByteArray> content = text("</integer>");
            return content ? integer(*content) : std::nullopt;
        }
        if (take("real>")) {
            const std::optional<QByteArray> content = text("</real>");
            return content ? real(*content) : std::nullopt;
        }
        if (take("true/>"))
            return QVariant(true);
        if (take("false/>"))
            return QVariant(false);
        if (take("data>")) {
            const std::optional<QByteArray> content = text("</data>");
            return content ? data(*content) : std::nullopt;
        }
        if (take("data/>"))
            return QVariant(QByteArray());
        if (take("date>")) {
            const std::optional<QByteArray> content = text("</date>");
            return content ? date(*content) : std::nullopt;
        }
        return std::nullopt;
    }

    // Each turn opens a container, reads a key or completes a value, which then goes into the
    // innermost open container. For a dict holding key "a" and integer 1, the turns push the
    // dictionary, store "a", insert 1 under it, and at the end tag yield the map, which is the
    // root as nothing is open any more.
    std::optional<QVariant> rootValue()
    {
        std::vector<Container> open;
        for (;;) {
            skipMarkupBetweenElements();
            std::optional<QVariant> value;
            // Between entries a dictionary admits only its end tag or a key. Once a key waits, the
            // end tag is not looked for here and fails below as an unknown value, so a key without
            // a value is refused.
            if (!open.empty() && open.back().isDictionary && !open.back().key) {
                if (take("</dict>")) {
                    // The library reads a dictionary of the one key "CF$UID" as an archive's object
                    // reference, a kind of its own.
                    if (open.back().map.size() == 1 && open.back().map.contains(kArchiveReferenceKey))
                        return std::nullopt;
                    value = QVariant(std::move(open.back().map));
                    open.pop_back();
                } else if (take("<key>")) {
                    const std::optional<QByteArray> name = text("</key>");
                    if (!name)
                        return std::nullopt;
                    // A list of many dictionaries repeats the same few keys, which share one copy each.
                    open.back().key = *m_keys.insert(QString::fromUtf8(*name));
                    continue;
                } else {
                    return std::nullopt;
                }
            } else if (!open.empty() && !open.back().isDictionary && take("</array>")) {
                value = QVariant(std::move(open.back().list));
                open.pop_back();
            } else {
                if (!take("<"))
                    return std::nullopt;
                // The root is at depth 0, a value in it at 1, and nothing deeper than the limit is read.
                if (qsizetype(open.size()) > PropertyList::kMaximumDepth || ++m_values > PropertyList::kMaximumValues)
                    return std::nullopt;
                const bool isDictionary = take("dict>");
                if (isDictionary || take("array>")) {
                    open.push_back(Container {isDictionary, {}, {}, std::nullopt});
                    continue;
                }
                if (take("dict/>"))
                    value = QVariant(QVariantMap());
                else if (take("array/>"))
                    value = QVariant(QVariantList());
                else
                    value = scalar();
                if (!value)
                    return std::nullopt;
            }
            // The cursor is left just past the root, where document() expects the closing plist
            // tag.
            if (open.empty())
                return value;
            Container& parent = open.back();
            if (parent.isDictionary) {
                // The hint at the end makes insertion cheap when keys come in sorted order; other
                // orders still land correctly. A repeated key keeps its last value.
                parent.map.insert(parent.map.cend(), std::move(*parent.key), std::move(*value));
                // Moving the key out leaves the optional set, so without the reset the next turn
                // would look for a value instead of a key.
                parent.key.reset();
            } else {
                parent.list.append(std::move(*value));
            }
        }
    }

    // The next unread byte; it never passes m_end, which is one past the last byte and must not be
    // read.
    const char* m_at;
    const char* const m_end;
    QSet<QString> m_keys;
    // Counts values over the whole document, containers included and keys not, so many small
    // containers meet the limit as surely as one long list.
    int m_values = 0;
};

} // namespace

// Each call has its own Reader, so the value count and the shared keys start afresh. The result
// owns its data and may outlive the bytes.
std::optional<QVariant> read(const QByteArray& bytes)
{
    return Reader(bytes).document();
}

} // namespace XmlPropertyListReader
