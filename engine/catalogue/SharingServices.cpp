/*
 * Finds the default mail application and takes the sharing icon from it.
 */
#include "SharingServices.h"

#include "platform/os/Workspace.h"

namespace {

constexpr int kIconSide = 512;

} // namespace

QString SharingServices::emailName()
{
    // The same in every language, because iconForActionName() compares action names with it.
    return QStringLiteral("Email");
}

std::optional<DesktopEntry> SharingServices::emailHandler()
{
    return Workspace::knownDefaultApplicationForUrlScheme(QStringLiteral("mailto"));
}

QImage SharingServices::iconForActionName(const QString& name)
{
    if (name == emailName())
        return emailIcon();
    return {};
}

QImage SharingServices::emailIcon()
{
    const std::optional<DesktopEntry> handler = emailHandler();
    return handler ? handler->icon(kIconSide) : QImage();
}
