#include "ServiceHandler.h"

#include "builtin_actions/shortener/ShortenURL.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/DragAcceptance.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/gridaction/GridAction.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/controller/GridSwitch.h"
#include "grid/status/GridStatusMessageController.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/UserDefaults.h"

#include <QFileInfo>

namespace {

bool hasAnyOf(const QStringList& types, const QStringList& wanted)
{
    for (const QString& type : wanted)
        if (types.contains(type))
            return true;
    return false;
}

// Opens at normal speed even while Shift is held: the user did not ask for the slow opening here.
} // namespace

ServiceHandler::ServiceHandler(QObject* parent)
    : QObject(parent)
{
}

void ServiceHandler::assignServiceKeys()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    if (defaults.value(kAssignedServiceKeysKey).isValid())
        return;

    GridDatabase& database = GridDatabase::sharedGridDatabase();
    bool ok = false;
    const QList<GridActionPtr> gridActions = database.getAllActions(&ok);
    if (!ok) {
        qCWarning(lcShell) << "Services keys not assigned: the grid actions could not be read";
        return;
    }
    // Each key is stored before the next is chosen, so the next lookup already sees it as taken.
    for (const GridActionPtr& gridAction : gridActions) {
        const QString servicesKey = GridAction::defaultServicesKeyForName(gridAction->name());
        if (!database.updateServicesKeyForActionId(gridAction->aId(), servicesKey)) {
            qCWarning(lcShell).noquote() << QStringLiteral(
                                                "Services keys not assigned: the key of %1 could not be stored")
                                                .arg(gridAction->description());
            return;
        }
    }
    defaults.setValue(kAssignedServiceKeysKey, true);
}

void ServiceHandler::runAction(const DragPasteboard& pasteboard)
{
    openGridWithPasteboard(pasteboard);
    // Usage events never leave the machine: they are only written to the debug log.
    qCDebug(lcShell) << "Usage event \"Use Services to Activate Quillbin\"";
}

std::optional<QString> ServiceHandler::shortenURL(const DragPasteboard& pasteboard)
{
    const QStringList types = pasteboard.types();
    auto shortener = std::make_shared<ShortenURL>();
    // A selection that is not text alone holds no address either.
    if (!hasAnyOf(types, DragAcceptance::validTextDragTypes()) || types.contains(PasteboardTypes::kTIFFType))
        return shortener->refuseInvalidURL();
    return shortener->shortenURL(pasteboard.string());
}

std::optional<QString> ServiceHandler::selectionLabel(const DragPasteboard& pasteboard)
{
    const QStringList types = pasteboard.types();
    const QList<QUrl> urls = pasteboard.fileURLs();
    if (urls.size() > 1)
        return QStringLiteral("%1 items").arg(urls.size());
    if (urls.size() == 1)
        return QFileInfo(urls.constFirst().path()).fileName();
    // Text with a picture (a selection in a rich-text editor) is neither text alone nor files: image
    // data counts as files to receive only when no text comes with it.
    // An empty text is no text: no action has anything to run on.
    const bool hasText = hasAnyOf(types, DragAcceptance::validTextDragTypes()) && !pasteboard.string().isEmpty();
    if (hasText)
        return types.contains(PasteboardTypes::kTIFFType) ? std::nullopt
                                                          : std::optional<QString>(QStringLiteral("selected text"));
    // Files only promised (image data, a portal's key) have no name until they are received.
    if (hasAnyOf(types, DragAcceptance::validFileDragTypes()))
        return QStringLiteral("dropped files");
    return std::nullopt;
}

void ServiceHandler::openGridWithPasteboard(const DragPasteboard& pasteboard)
{
    // Kept before its contents are looked at: even a selection that opens nothing is the one a click
    // would use until the grid closes.
    m_pasteboard = pasteboard;
    m_activatedViaServices = true;
    const std::optional<QString> label = selectionLabel(pasteboard);
    if (!label) {
        AlertHelper::showCriticalAlertWithTitle(
            QStringLiteral("Quillbin cannot run an action on this selection"),
            QStringLiteral("Actions run on files or on a text, and the selection holds neither (an empty text, or "
                           "text with pictures in it, counts as neither)."));
        return;
    }

    const QString message = QStringLiteral("Choose action for %1").arg(*label);
    qCDebug(lcShell).noquote() << "Grid status message:" << message;
    GridStatusMessageController::sharedGridStatusMessageController().showStatusMessage(message);
    // A request that comes while an earlier one still waits for the grid rides on that wait.
    if (!m_waitingForGrid)
        openGridAfterWait();
}

void ServiceHandler::openGridAfterWait()
{
    m_waitingForGrid = false;
    // The grid was closed meanwhile (a hot key, Escape): that ended the request too.
    if (!m_activatedViaServices)
        return;
    if (GridSwitch& grid = GridSwitch::shared(); grid.gridInitialized()) {
        grid.openGrid(GridAnimationPace::Normal);
        return;
    }
    m_waitingForGrid = true;
    DelayScheduler::shared().schedule(kOpenRetryInterval, this, [this] { openGridAfterWait(); });
}

void ServiceHandler::activationCompleted()
{
    m_activatedViaServices = false;
    m_pasteboard = DragPasteboard();
    GridStatusMessageController& statusMessages = GridStatusMessageController::sharedGridStatusMessageController();
    statusMessages.hideStatusMessage();
    statusMessages.hideDropBarStatusMessage();
}
