/*
 * Routes files, text and clicks to the email service, after checking that the action's type is
 * "Email".
 */
#include "SharingServices.h"

#include "engine/gridaction/GridAction.h"
#include "engine/sharing/EmailSharingService.h"
#include "platform/core/Logging.h"

namespace SharingServices {

namespace {

// The shared gate for the three entry points. Type names are compared exactly, case included, and
// a mismatch is only logged, so callers need no handling of their own.
bool isEmail(const GridAction& action)
{
    if (action.type() == QLatin1String("Email"))
        return true;
    qCWarning(lcEngine).noquote() << QStringLiteral("No sharing service for the action %1").arg(action.type());
    return false;
}

} // namespace

void shareItems(const QStringList& paths, const GridAction& action)
{
    if (isEmail(action))
        EmailSharingService::shareItems(paths);
}

void shareTextItem(const QString& text, const GridAction& action)
{
    if (isEmail(action))
        EmailSharingService::shareTextItem(text);
}

void handleClickWithAction(const GridAction& action)
{
    if (isEmail(action))
        EmailSharingService::handleClick();
}

} // namespace SharingServices
