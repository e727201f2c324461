/*
 * Keeps a popup menu in step with the list of recently shared results and a button in step with
 * both that list and the status lines. A change of the list rebuilds the whole menu and then
 * rechecks the button; a change of the status messages rechecks only the button. Choosing an entry
 * closes the grid, fills the clipboard and sends a notification. The menu belongs to this
 * controller, while the button belongs to the layer it was put in and may vanish at a rebuild of
 * the grid, so methods test the pointer before using it.
 */
#include "RecentlySharedMenuController.h"

#include "engine/EngineHooks.h"
#include "engine/notifications/NotificationController.h"
#include "engine/recentlyshared/RecentlySharedController.h"
#include "grid/controller/GridSurface.h"
#include "grid/menus/GridMenuAppearance.h"
#include "grid/menus/RecentlySharedButton.h"
#include "grid/menus/SuperlayerPlacement.h"
#include "grid/status/GridStatusMessageController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/Pasteboard.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

constexpr int kMenuIconSide = 16;
// The menu's top-left corner stands a point left of and five points under the button's bottom left.
const QPoint kMenuOffset(-1, 5);

// A missing key gives an empty string, which updatePopupMenu() takes as a reason to skip the
// entry.
QString stringValue(const QVariantMap& entry, const char* key)
{
    return entry.value(QLatin1String(key)).toString();
}

// Only an address that a click may open as it stands goes with the notification: the click opens any
// other text as a web address or a local file.
QString clickAddress(const QVariantMap& entry)
{
    const QString item = stringValue(entry, "item");
    const bool isWebAddress = item.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || item.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Type 1 marks a URL, as in redoPbCopy(). An item such as "report.pdf" gives an empty address
    // even with type 1.
    return entry.value(QStringLiteral("type")).toInt() == 1 && isWebAddress ? item : QString();
}

} // namespace

RecentlySharedMenuController::RecentlySharedMenuController()
{
    connect(&RecentlySharedController::sharedRecentlySharedController(), &RecentlySharedController::itemsChanged, this,
            &RecentlySharedMenuController::updatePopupMenu);
    connect(&GridStatusMessageController::sharedGridStatusMessageController(),
            &GridStatusMessageController::statusMessagesChanged, this,
            &RecentlySharedMenuController::updateButtonVisibility);
    // Builds the first menu right away, before there is a button; the button's visibility check
    // then simply returns.
    updatePopupMenu();
}

RecentlySharedMenuController::~RecentlySharedMenuController()
{
    // The menu is created without a parent, so nothing else deletes it.
    delete m_recentlySharedMenu;
}

void RecentlySharedMenuController::addRecentlySharedMenuButton(Layer* layer, bool dark)
{
    // The layer is the parent item and deletes the button along with itself; the QPointer then
    // turns null.
    m_recentlySharedButton = new RecentlySharedButton(tr("Recently Shared"), dark, layer);
    m_recentlySharedButton->setToolTip(tr("Recently Shared"));
    m_recentlySharedButton->setName(kButtonName);
    m_recentlySharedButton->setUnhighlightsOnMouseUp(true);
    m_recentlySharedButton->setAction([this] { popupMenu(); });
    layoutButton();
    // Also sets the new button's visibility, which depends on the list and the status lines at
    // this moment.
    updatePopupMenu();
}

void RecentlySharedMenuController::layoutButton()
{
    if (!m_recentlySharedButton)
        return;
    const QSizeF size = m_recentlySharedButton->size();
    // In a superlayer of 600 by 400, a button of 101 by 22 gets x = 300 - 8 - 50.5 = 241.5 and y =
    // 400 + 14 - 22 = 392, so it ends at 414, 14 past the layer's height.
    SuperlayerPlacement::place(m_recentlySharedButton, [size](const QSizeF& superSize) {
        return QRectF(superSize.width() / 2 + kCentreOffset - size.width() / 2,
                      superSize.height() + kTopOffset - size.height(), size.width(), size.height());
    });
}

void RecentlySharedMenuController::updatePopupMenu()
{
    // Deleting the old menu takes its actions and their connections with it, so the rebuild starts
    // from nothing.
    delete m_recentlySharedMenu;
    m_recentlySharedMenu = new QMenu;
    m_recentlySharedMenu->setObjectName(QStringLiteral("RecentlySharedMenu"));
    for (const QVariant& stored : RecentlySharedController::sharedRecentlySharedController().items()) {
        const QVariantMap entry = stored.toMap();
        QImage icon;
        icon.loadFromData(entry.value(QStringLiteral("icon")).toByteArray());
        // Entries without a title, an item or a decodable icon are left out of the menu;
        // loadFromData() leaves the image null when it fails.
        if (stringValue(entry, "title").isEmpty() || stringValue(entry, "item").isEmpty() || icon.isNull())
            continue;
        // The aspect ratio is kept, so an icon of 64 by 32 becomes 16 by 8.
        const QPixmap pixmap = QPixmap::fromImage(
            icon.scaled(kMenuIconSide, kMenuIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QAction* item = m_recentlySharedMenu->addAction(QIcon(pixmap), stringValue(entry, "title"));
        // The entry is captured by value: the loop's variable is gone by the time of the click.
        connect(item, &QAction::triggered, this, [this, entry] { redoPbCopy(entry); });
    }
    m_recentlySharedMenu->addSeparator();
    connect(m_recentlySharedMenu->addAction(tr("Clear Menu")), &QAction::triggered, this,
            &RecentlySharedMenuController::clearMenu);
    updateButtonVisibility();
}

void RecentlySharedMenuController::updateButtonVisibility()
{
    if (!m_recentlySharedButton)
        return;
    // Either status line stands where the button does.
    const GridStatusMessageController& messages = GridStatusMessageController::sharedGridStatusMessageController();
    const bool listEmpty = RecentlySharedController::sharedRecentlySharedController().items().isEmpty();
    m_recentlySharedButton->setHidden(listEmpty || messages.isShowingStatusMessage()
                                      || messages.isShowingDropBarStatusMessage());
}

void RecentlySharedMenuController::popupMenu()
{
    if (!m_recentlySharedButton || !m_recentlySharedMenu)
        return;
    GridSurface& main = GridSurface::shared();
    // No menu will open, so the pressed look is taken back here.
    if (!main.isGridOpen()) {
        m_recentlySharedButton->setHighlighted(false);
        return;
    }
    const QGraphicsView* view = main.gridWindow()->gridView();
    // The corner goes from the button to the scene, then to the viewport and last to the screen.
    // mapFromScene() answers in viewport coordinates, so the viewport, not the view, has to map
    // them to global ones.
    const QPointF bottomLeft = m_recentlySharedButton->mapToScene(m_recentlySharedButton->boundingRect().bottomLeft());
    // Applied at each opening, because updatePopupMenu() replaces the menu and the grid's mode may
    // have changed since.
    GridMenuAppearance::apply(m_recentlySharedMenu);
    m_recentlySharedMenu->popup(view->viewport()->mapToGlobal(view->mapFromScene(bottomLeft)) + kMenuOffset);
}

// Both the way of copying and the wording follow from the type: 1 is copied as a URL, anything
// else as a string. Text entries send no description and an empty click address.
void RecentlySharedMenuController::redoPbCopy(const QVariantMap& entry)
{
    EngineHooks::shared().grid.closeGrid();
    const bool isURL = entry.value(QStringLiteral("type")).toInt() == 1;
    const QString item = stringValue(entry, "item");
    if (isURL)
        Pasteboard::pasteURL(item);
    else
        Pasteboard::pasteString(item);
    const QString title = tr("%1 is now on clipboard").arg(isURL ? tr("URL") : tr("Text"));
    const QString description = isURL ? tr("Click here to open the URL") : QString();
    NotificationController::shared().sendNotificationWithTitle(title, description, QImage(), clickAddress(entry));
}

void RecentlySharedMenuController::clearMenu()
{
    // The rebuild reads the list, so clearing has to come first.
    RecentlySharedController::sharedRecentlySharedController().clearItems();
    updatePopupMenu();
    EngineHooks::shared().grid.closeGrid();
}
