#include "AppVersion.h"

#include "QuillbinVersion.h"

#include <QStringView>

namespace AppVersion {

QString shortVersionString()
{
    return QStringLiteral(QUILLBIN_VERSION);
}

namespace {

bool isAsciiSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

qsizetype skipDigits(QStringView text, qsizetype from)
{
    while (from < text.size() && text.at(from) >= u'0' && text.at(from) <= u'9')
        ++from;
    return from;
}

} // namespace

// Read by hand: a regular expression here would load and compile the pattern engine at every start
// for one short text.
double leadingNumber(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isAsciiSpace(text.at(start)))
        ++start;
    qsizetype end = start;
    if (end < text.size() && (text.at(end) == u'+' || text.at(end) == u'-'))
        ++end;
    const qsizetype integerEnd = skipDigits(text, end);
    const bool hasInteger = integerEnd > end;
    end = integerEnd;
    if (end < text.size() && text.at(end) == u'.') {
        const qsizetype fractionEnd = skipDigits(text, end + 1);
        if (!hasInteger && fractionEnd == end + 1)
            return 0;
        end = fractionEnd;
    } else if (!hasInteger) {
        return 0;
    }
    return QStringView(text).mid(start, end - start).toDouble();
}

} // namespace AppVersion
