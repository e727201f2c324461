/*
 * Turns a URL into an action name or a reason for refusing it. The checks run on the
 * percent-decoded form, so an encoded "%2E%2E" is caught just like a plain "..". Their order
 * matters: the length is measured on bytes, then the bytes become text, and only that text is
 * searched for hidden characters and dot segments.
 */
#include "AddOnActionURL.h"

#include <QByteArray>
#include <QList>
#include <QStringDecoder>
#include <QStringView>

namespace {

// Control characters, and the formatting ones (right-to-left overrides, zero-width characters) that
// make a name show as something other than what it is.
bool isHiddenCharacter(QChar character)
{
    const QChar::Category category = character.category();
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line
        || category == QChar::Separator_Paragraph;
}

} // namespace

std::optional<QString> AddOnActionURL::actionName(const QString& url, QString* refusal)
{
    // Lets each check refuse in one statement; refusal may be null when the caller needs no
    // reason.
    const auto refuse = [refusal](const QString& reason) -> std::optional<QString> {
        if (refusal)
            *refusal = reason;
        return std::nullopt;
    };
    if (!url.startsWith(kSchemePrefix))
        return refuse(QStringLiteral("not a quillbin:// URL"));

    const QByteArray decoded = QByteArray::fromPercentEncoding(url.mid(kSchemePrefix.size()).toUtf8());
    if (decoded.isEmpty())
        return refuse(QStringLiteral("it names no action"));
    // Counts UTF-8 bytes, not characters: "%C3%A9" is one letter but takes two of the 255.
    if (decoded.size() > kMaximumNameBytes)
        return refuse(QStringLiteral("the name is longer than %1 bytes").arg(kMaximumNameBytes));
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call. Decoding happens on conversion to QString, so hasError() means something only after
    // name is made.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8.decode(decoded);
    if (utf8.hasError())
        return refuse(QStringLiteral("the name is not UTF-8 text"));
    for (const QChar character : name)
        if (isHiddenCharacter(character))
            return refuse(QStringLiteral("the name holds a control character"));
    // Only whole segments count: "a/../b" is refused, "..a" is not.
    for (const QStringView segment : QStringView(name).split(QLatin1Char('/')))
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return refuse(QStringLiteral("the name holds a \"%1\" segment").arg(segment));
    return name;
}
