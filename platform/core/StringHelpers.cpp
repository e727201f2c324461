/*
 * Shortens text, compares dotted version numbers, strips characters from file names and finds web
 * links. The two truncating functions measure differently: truncateToLength() counts UTF-16 units,
 * truncateToCharacters() counts graphemes, so the same number can cut at different places.
 */
#include "StringHelpers.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace StringHelpers {

namespace {

// Cutting between the two halves of a surrogate pair would leave a broken character behind.
qsizetype cutPosition(const QString& text, qsizetype position)
{
    // The bounds are tested first because at() needs a valid index; 0 and text.size() come back
    // unchanged.
    if (position > 0 && position < text.size() && text.at(position - 1).isHighSurrogate()
        && text.at(position).isLowSurrogate())
        return position - 1;
    return position;
}

// Leading decimal digits without their leading zeros, so values of any length compare exactly.
QStringView leadingDigits(QStringView component)
{
    qsizetype end = 0;
    while (end < component.size() && component.at(end) >= u'0' && component.at(end) <= u'9')
        ++end;
    qsizetype start = 0;
    while (start < end && component.at(start) == u'0')
        ++start;
    // "007b" gives "7", while "0", "beta" and an empty component all give an empty view and so
    // compare as equal.
    return component.sliced(start, end - start);
}

int compareIntegerValues(QStringView left, QStringView right)
{
    const QStringView a = leadingDigits(left);
    const QStringView b = leadingDigits(right);
    // Without leading zeros the number with more digits is larger, so 10 beats 9 by length alone;
    // at equal lengths, text order is numeric order.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// One per thread, so link detection is safe from worker threads too.
const QRegularExpression& linkPattern()
{
    // The last character class lacks ? ! : , . and ; so a link that ends a sentence is matched
    // without its full stop.
    thread_local const QRegularExpression pattern(
        QStringLiteral(R"((\b(https?):\/\/[-A-Z0-9+&@#\/%?=~_|!:,.;]*[-A-Z0-9+&@#\/%=~_|]))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QString truncateToLength(const QString& text, qsizetype length, bool addEllipsis)
{
    length = std::max<qsizetype>(length, 0);
    if (text.size() <= length)
        return text;

    // Searching from length lets a word finish, unless that takes more than 15 further units: for
    // length 10, a blank at 14 cuts at 14, but one at 26 cuts at 10.
    const qsizetype blank = text.indexOf(u' ', length);
    qsizetype cut = blank >= 0 ? blank : length;
    if (cut > length + 15)
        cut = length;
    QString result = text.left(cutPosition(text, cut)).trimmed();
    if (addEllipsis)
        result += QStringLiteral("...");
    return result;
}

QString
truncateToCharacters(const QString& text, qsizetype maxCharacters, qsizetype keptCharacters, const QString& tail)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype characters = 0;
    qsizetype truncationPosition = 0;
    while (finder.toNextBoundary() != -1) {
        ++characters;
        // With maxCharacters 5 and keptCharacters 3, the sixth grapheme triggers a return of the
        // first three plus tail; five graphemes come back whole.
        if (characters == keptCharacters)
            truncationPosition = finder.position();
        if (characters > maxCharacters)
            return text.left(truncationPosition) + tail;
    }
    return text;
}

int compareVersion(const QString& receiver, const QString& other)
{
    const QStringList own = receiver.split(u'.');
    const QStringList theirs = other.split(u'.');
    const qsizetype common = std::min(own.size(), theirs.size());
    for (qsizetype i = 0; i < common; ++i) {
        // The other version goes first, so the result is negative when receiver is higher: "1.10"
        // against "1.9" gives -1. Components beyond the shorter list are not compared.
        if (const int order = compareIntegerValues(theirs.at(i), own.at(i)))
            return order;
    }
    return 0;
}

QString sanitizeFilename(const QString& name)
{
    // The dot goes too, so "a.txt" becomes "atxt" and a name of dots alone becomes empty.
    static const QString removed = QStringLiteral("/\\?%*|\"<>.") + QChar(u'\0');
    QString result;
    result.reserve(name.size());
    for (const QChar c : name) {
        if (!removed.contains(c))
            result += c;
    }
    return result;
}

QStringList arrayOfLinks(const QString& text)
{
    QStringList links;
    for (const QRegularExpressionMatch& match : locationsOfLinks(text))
        links += match.captured(0);
    return links;
}

// Matches come in text order without overlapping, and each carries its offsets in text.
QList<QRegularExpressionMatch> locationsOfLinks(const QString& text)
{
    QList<QRegularExpressionMatch> matches;
    QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
    while (it.hasNext())
        matches += it.next();
    return matches;
}

} // namespace StringHelpers
