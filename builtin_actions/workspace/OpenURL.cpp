#include "OpenURL.h"

#include "HandOffRun.h"
#include "engine/gridaction/GridAction.h"

namespace {

// The text as it was made, so that the opener sees the address the user wrote.
std::optional<QString> webAddress(const QString& text)
{
    if (!QUrl(text).isValid())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> OpenURL::targetForValue(const QString& value)
{
    if (value.startsWith(QLatin1String("https://")) || value.startsWith(QLatin1String("http://")))
        return webAddress(value);
    // The rest is a path as it stands: "%20" stays three characters.
    if (value.startsWith(QLatin1String("file://"))) {
        const QString path = value.mid(7);
        return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
    }
    if (!value.startsWith(QLatin1Char('/')))
        return webAddress(QStringLiteral("https://") + value);
    return value;
}

void OpenURL::handleClick()
{
    const QString value
        = gridAction() ? gridAction()->extraVariables().value(QStringLiteral("url")).toString() : QString();
    if (const std::optional<QString> target = targetForValue(value))
        HandOffRun::openThenFinish(*this, *target);
    else
        failAction(QStringLiteral("Could not open \"%1\": it is not a web address or a path.").arg(value));
}
