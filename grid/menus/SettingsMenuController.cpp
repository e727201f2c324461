/*
 * Builds one application menu for the life of the controller and pops it up from a gear button
 * that is replaced whenever the grid is built anew. Most entries forward to the shared GridHooks
 * commands; the console entry and quitting are handled differently. The console entry exists from
 * the start but is inserted and removed as a MenuAltKeyWatcher reports the Alt key. The button is
 * held by a QPointer, because its layer owns it and can take it away while the menu lives on.
 */
#include "SettingsMenuController.h"

#include "engine_windows/console/DebugConsoleController.h"
#include "grid/GridHooks.h"
#include "grid/content/LayerButton.h"
#include "grid/controller/GridSurface.h"
#include "grid/menus/GridMenuAppearance.h"
#include "grid/menus/MenuAltKeyWatcher.h"
#include "grid/menus/SuperlayerPlacement.h"
#include "grid/window/GridWindow.h"
#include "platform/core/ApplicationQuit.h"
#include "platform/widgets/ScreenHelpers.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMenu>

SettingsMenuController::SettingsMenuController()
    : m_settingsMenu(new QMenu)
{
    m_settingsMenu->setObjectName(QStringLiteral("SettingsMenu"));
    // Being a reference, it lets the lambdas below capture the shared commands object itself and
    // not a local that ends with this constructor.
    GridHooks::Commands& commands = GridHooks::shared().commands;
    connect(m_settingsMenu->addAction(tr("About Quillbin")), &QAction::triggered, this,
            [&commands] { commands.showAbout(); });
    m_settingsItem = m_settingsMenu->addAction(tr("Settings..."));
    m_settingsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(m_settingsItem, &QAction::triggered, this, [&commands] { commands.showSettings(); });
    // Only parented to the menu, not added to it: the menu owns the action, but it stays unlisted
    // until Alt is held.
    m_debugConsoleItem = new QAction(tr("Action Console"), m_settingsMenu);
    m_debugConsoleItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(m_debugConsoleItem, &QAction::triggered, this, &SettingsMenuController::openDebugConsole);
    m_settingsMenu->addSeparator();
    connect(m_settingsMenu->addAction(tr("Documentation")), &QAction::triggered, this,
            [&commands] { commands.showDocumentation(); });
    connect(m_settingsMenu->addAction(tr("Contact Support")), &QAction::triggered, this,
            [&commands] { commands.contactSupport(); });
    connect(m_settingsMenu->addAction(tr("Show Introduction")), &QAction::triggered, this,
            [&commands] { commands.showIntroduction(); });
    m_settingsMenu->addSeparator();
    // Queued, so that quitting starts from the event loop once the menu has finished handling the
    // click. The application object is the receiver and must therefore exist before this
    // controller.
    connect(m_settingsMenu->addAction(tr("Quit Quillbin")), &QAction::triggered, QCoreApplication::instance(),
            &quitApplication, Qt::QueuedConnection);

    // No pointer is kept, since the watcher makes itself a child of the menu.
    new MenuAltKeyWatcher(m_settingsMenu, [this](bool altHeld) { updateDebugConsoleMenuItemVisibility(altHeld); });
    // popup() returns at once, so the button's highlight can't be cleared after that call; it
    // stays while the menu is open and ends here. The button may be gone by then.
    connect(m_settingsMenu, &QMenu::aboutToHide, this, [this] {
        if (m_settingsButton)
            m_settingsButton->setHighlighted(false);
    });
}

SettingsMenuController::~SettingsMenuController()
{
    delete m_settingsMenu;
}

void SettingsMenuController::addSettingsMenuButton(Layer* layer, bool dark)
{
    m_settingsButton = new LayerButton(QStringLiteral("gear"), dark, QSizeF(kGearPictureSide, kGearPictureSide), layer);
    m_settingsButton->setName(kButtonName);
    m_settingsButton->setToolTip(tr("Menu"));
    // The frame is 46 by 36 around a picture of 16 by 16.
    m_settingsButton->setFrame(QRectF(0, 0, kGearPictureSide + 30, kGearPictureSide + 20));
    m_settingsButton->setAction([this] { popupMenu(); });
    layoutButton();
}

void SettingsMenuController::layoutButton()
{
    if (!m_settingsButton)
        return;
    const QSizeF size = m_settingsButton->size();
    // In a superlayer of 600 by 400, the 46 by 36 button gets x = 600 + 9 - 46 = 563 and y = 400 +
    // 21 - 36 = 385, so it reaches 9 past the width and 21 past the height.
    SuperlayerPlacement::place(m_settingsButton, [size](const QSizeF& superSize) {
        return QRectF(superSize.width() + kRightOffset - size.width(), superSize.height() + kTopOffset - size.height(),
                      size.width(), size.height());
    });
}

void SettingsMenuController::popupMenu()
{
    GridSurface& main = GridSurface::shared();
    if (!main.isGridOpen()) {
        // The menu never opens here, so its aboutToHide won't clear the highlight.
        if (m_settingsButton)
            m_settingsButton->setHighlighted(false);
        return;
    }
    const QGraphicsView* view = main.gridWindow()->gridView();
    GridMenuAppearance::apply(m_settingsMenu);
    // In a view 800 wide the menu's corner is at (755, 66), then mapped to the screen.
    m_settingsMenu->popup(view->mapToGlobal(QPoint(view->width() - kMenuLeftFromRight, kMenuTop)));
}

void SettingsMenuController::updateDebugConsoleMenuItemVisibility(bool altHeld)
{
    // Comparing with the menu's present actions makes repeated calls with the same key state
    // harmless: the item is neither inserted twice nor removed when absent.
    const bool present = m_settingsMenu->actions().contains(m_debugConsoleItem);
    if (altHeld && !present) {
        const QList<QAction*> items = m_settingsMenu->actions();
        const qsizetype settings = items.indexOf(m_settingsItem);
        // With About, Settings and a separator at 0, 1 and 2, the console item goes in before the
        // separator. If "Settings..." were last or not found, the null action makes insertAction()
        // append at the end.
        QAction* before = settings >= 0 && settings + 1 < items.size() ? items.at(settings + 1) : nullptr;
        m_settingsMenu->insertAction(before, m_debugConsoleItem);
        // The open menu grows to the right and down for the item and its shortcut, past the screen's
        // edge when it was opened near one.
        ScreenHelpers::keepOnScreen(m_settingsMenu);
    } else if (!altHeld && present) {
        // removeAction() takes the item off the menu without deleting it, so the next press of Alt
        // can insert the same action again.
        m_settingsMenu->removeAction(m_debugConsoleItem);
    }
}

void SettingsMenuController::openDebugConsole()
{
    DebugConsoleController::sharedDebugConsoleController().showDebugConsole();
}
