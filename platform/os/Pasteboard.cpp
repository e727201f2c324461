/*
 * Fills the clipboard with a text, its percent-encoded form or a list of files. Each paste ends in
 * setMimeData with a new QMimeData, which replaces the earlier contents as a whole; the clipboard
 * takes ownership, so nothing is deleted here. A QGuiApplication must exist first.
 */
#include "Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string_view>

namespace Pasteboard {

namespace {

bool isAllowedInQuery(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // "%" is not in this set, because the encoder judges it by the two characters after it.
    return std::string_view("-._~!$&'()*+,;=:@/?").find(c) != std::string_view::npos;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

void pasteString(const QString& text)
{
    auto* data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

void pasteFileUrls(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The format is the word "copy", then a newline before each encoded URL and none at the end.
    QByteArray copied("copy");
    for (const QUrl& url : urls)
        copied.append('\n').append(url.toEncoded());
    data->setData(QStringLiteral("x-special/gnome-copied-files"), copied);
    QGuiApplication::clipboard()->setMimeData(data);
}

void pasteURL(const QString& text)
{
    pasteString(percentEncodedForQuery(text));
}

// Results of actions are often URLs that are already encoded; encoding their "%" again would break
// them, so only a "%" that does not start a valid escape is encoded.
QString percentEncodedForQuery(const QString& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray encoded;
    encoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // The bound makes sure both digits exist: in "50%" the sign is last and becomes %25, while
        // "%2F" stays as it is.
        const bool validEscape
            = c == '%' && i + 2 < bytes.size() && isHexDigit(bytes.at(i + 1)) && isHexDigit(bytes.at(i + 2));
        if (isAllowedInQuery(c) || validEscape) {
            encoded.append(c);
        } else {
            // Unsigned, so that the shift gives an index from 0 to 15 for bytes above 127 too: "é"
            // is C3 A9 in UTF-8 and becomes %C3%A9.
            const auto byte = static_cast<unsigned char>(c);
            encoded.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0xF]);
        }
    }
    return QString::fromLatin1(encoded);
}

} // namespace Pasteboard
