/*
 * Fills a new user's grid. create() first adds the Downloads folder and the image viewer by path,
 * then looks up the named actions in the catalogue and stores each with its position. prefetch()
 * should run earlier, as it asks in advance for the two default applications create() needs.
 */
#include "FirstLaunchGridActions.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/SharingServiceActions.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/Workspace.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace FirstLaunchGridActions {

namespace {

const QString kEmail = QStringLiteral("Email");
const QString kImageType = QStringLiteral("image/png");
const QString kMailScheme = QStringLiteral("mailto");

// Skips an empty path and one that GridAction makes no action of, so callers need not check first.
void addItemForPath(const QString& path)
{
    if (path.isEmpty())
        return;
    if (const GridActionPtr gridAction = GridAction::initWithPath(path))
        gridAction->createWithReload(false);
}

// The catalogue's own sharing actions decide whether "Email" is offered, so the name is listed
// only when an action stands behind it.
bool hasEmailSharingAction()
{
    const ActionFileList sharing = SharingServiceActions::sharingServiceActionFiles();
    return std::any_of(sharing.cbegin(), sharing.cend(),
                       [](const ActionFilePtr& actionFile) { return actionFile->actionName() == kEmail; });
}

} // namespace

// The index in this list becomes the grid position: "Imgur" is at 1 with email and at 0 without.
QStringList actionNames(bool hasEmail)
{
    QStringList names {QStringLiteral("Imgur"), QStringLiteral("Shorten URL")};
    if (hasEmail)
        names.prepend(kEmail);
    return names;
}

void prefetch()
{
    Workspace::prefetchDefaultApplicationForMimeType(kImageType);
    Workspace::prefetchDefaultApplicationForUrlScheme(kMailScheme);
}

void create()
{
    // Empty when the folder is missing, so nothing is added for it.
    addItemForPath(QFileInfo(QDir::homePath() + QStringLiteral("/Downloads")).canonicalFilePath());
    if (const std::optional<DesktopEntry> viewer = Workspace::defaultApplicationForMimeType(kImageType))
        addItemForPath(viewer->path());

    // The grid stored now is kept, so the first launch waits for the mail handler the catalogue
    // otherwise learns of in the background; prefetch() asked for it early.
    Workspace::defaultApplicationForUrlScheme(kMailScheme);
    // Must come after the wait for the mail handler and before the lookups below, which would
    // otherwise be answered from actions cached before the handler was known.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    const QStringList names = actionNames(hasEmailSharingAction());
    // The position counts names, not stored actions: if "Imgur" is missing from the three,
    // "Shorten URL" still goes to 2.
    for (qsizetype position = 0; position < names.size(); ++position) {
        const ActionFilePtr actionFile
            = ActionFileParser::sharedActionFileParser().getActionWithType(names.at(position));
        if (!actionFile)
            continue;
        GridAction gridAction;
        gridAction.setName(actionFile->actionName());
        gridAction.setServicesKey(GridAction::defaultServicesKeyForName(actionFile->actionName()));
        gridAction.setIcon(actionFile->icon());
        gridAction.setType(actionFile->actionName());
        gridAction.setPosition(position);
        gridAction.setCategory(GridAction::kActionsCategory);
        gridAction.setUsingDefaultIcon(true);
        gridAction.createWithReload(false);
    }
}

} // namespace FirstLaunchGridActions
