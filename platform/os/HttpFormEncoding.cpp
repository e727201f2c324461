#include "HttpFormEncoding.h"

#include <QUrl>

namespace HttpFormEncoding {

namespace {

QByteArray encodeText(const QString& text)
{
    // "~" is unreserved in a URL but encoded in a form; a space is first encoded, then written as "+".
    return QUrl::toPercentEncoding(text, "*", "~").replace("%20", "+");
}

} // namespace

QByteArray encode(const Fields& fields)
{
    QByteArrayList pairs;
    for (const auto& [name, value] : fields)
        pairs << encodeText(name) + '=' + encodeText(value);
    return pairs.join('&');
}

} // namespace HttpFormEncoding
