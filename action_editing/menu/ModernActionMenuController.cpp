/*
 * Shows the popup window and routes input to it while it is open. showMenuAtPoint() builds a
 * window with a list, shares the rows and the Alt state with the coordinator, and sets up an
 * application event filter, a global pointer monitor and the Alt poller. A choice, Escape, an
 * outside click and hideMenu() end in closeMenu(), which takes the window down and tells the
 * delegate. Changes to the rows, the colours or Alt go through updateMenuView(), which replaces
 * the list if a window exists and otherwise does nothing, so rows and colours can be set before
 * the first opening.
 */
#include "ModernActionMenuController.h"

#include "action_editing/menu/MenuGeometry.h"
#include "action_editing/menu/MenuPopover.h"
#include "action_editing/menu/ModernActionMenuView.h"
#include "action_editing/menu/PopoverWindowController.h"
#include "platform/widgets/ActionPopupMenuItemView.h"
#include "platform/widgets/AltKeyPoller.h"
#include "platform/widgets/GlobalPointerMonitor.h"
#include "platform/widgets/WindowLevels.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kChevronRefreshMilliseconds = 50;

} // namespace

ModernActionMenuController::ModernActionMenuController()
    : m_popoverController(std::make_unique<PopoverWindowController>())
    , m_altKeyPoller(std::make_unique<AltKeyPoller>([this](bool held) { optionKeyChanged(held); }))
    , m_isOptionKeyDown(AltKeyPoller::isAltHeld())
{
}

ModernActionMenuController::~ModernActionMenuController()
{
    // The filter is still installed only if the menu is open at this moment; the delegate is not
    // told of such an end.
    if (m_monitoring)
        qApp->removeEventFilter(this);
}

void ModernActionMenuController::setIsDarkMode(bool dark)
{
    m_isDarkMode = dark;
    updateMenuView();
}

ModernActionMenuView* ModernActionMenuController::menuView() const
{
    return m_view;
}

bool ModernActionMenuController::isMenuVisible() const
{
    return m_menuWindow && m_menuWindow->isVisible();
}

void ModernActionMenuController::setMenuItems(ModernMenuItems items)
{
    m_items = std::move(items);
    updateMenuView();
}

void ModernActionMenuController::clearItems()
{
    m_items.clear();
    updateMenuView();
}

int ModernActionMenuController::menuWidth() const
{
    return ActionPopupMenuItemView::preferredActionMenuWidth();
}

QScreen* ModernActionMenuController::capScreen() const
{
    // m_screen turns null when its screen goes away; the primary screen then stands in, and that
    // can be null too.
    return m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
}

int ModernActionMenuController::menuHeight() const
{
    const QScreen* screen = capScreen();
    return qRound(
        MenuGeometry::menuHeight(m_items, m_isOptionKeyDown,
                                 screen ? std::optional<qreal>(screen->availableGeometry().height()) : std::nullopt));
}

void ModernActionMenuController::showMenuAtPoint(const QPointF& point, QScreen* screen)
{
    if (m_items.isEmpty() || m_isClosingMenu)
        return;
    if (isMenuVisible()) {
        closeMenu();
        return;
    }
    // The screen and the Alt state are set first because buildMenuWindow() takes the menu's height
    // from both.
    m_screen = screen;
    m_isOptionKeyDown = AltKeyPoller::isAltHeld();
    buildMenuWindow();
    giveCoordinatorItems();
    m_coordinator.reset();
    positionMenuWindow(point);
    m_menuWindow->show();
    WindowLevels::shared().setLevel(m_menuWindow.get(), WindowLevel::PopUpMenu);
    qApp->installEventFilter(this);
    m_monitoring = true;
    // The monitor is made once and kept across closings, so its signal is connected once;
    // handleGlobalButtonPress() ignores presses that come while no menu is visible.
    if (!m_pointerMonitor) {
        m_pointerMonitor = std::make_unique<GlobalPointerMonitor>();
        connect(m_pointerMonitor.get(), &GlobalPointerMonitor::buttonPressed, this,
                &ModernActionMenuController::handleGlobalButtonPress);
    }
    m_altKeyPoller->start();
}

// The new list is a child of m_menuWindow, so the window must exist first, and it takes the list
// with it when it is deleted.
ModernActionMenuView* ModernActionMenuController::newMenuView()
{
    QPointer<ModernActionMenuController> self(this);
    ModernActionMenuView::Callbacks callbacks;
    callbacks.onItemSelected = [self](const ModernMenuItemPtr& item) {
        if (self)
            self->selectItem(item);
    };
    callbacks.onClose = [self] {
        if (self)
            self->closeMenu();
    };
    callbacks.onShowPopover = [self](const ModernMenuItemPtr& item, const QRectF& rowFrame) {
        if (!self || !self->m_menuWindow)
            return;
        self->m_popoverController->showPopover(item, rowFrame, self->m_menuWindow.get(), self->m_isDarkMode);
        self->m_coordinator.setActivePopoverItem(item);
    };
    callbacks.onHidePopover = [self] {
        if (!self)
            return;
        self->m_popoverController->hidePopover();
        self->m_coordinator.setActivePopoverItem(nullptr);
    };
    return new ModernActionMenuView(m_items, m_isDarkMode, m_isOptionKeyDown, std::move(callbacks), &m_coordinator,
                                    m_menuWindow.get());
}

void ModernActionMenuController::giveCoordinatorItems()
{
    // These are copies, so this has to run again when m_items or m_isOptionKeyDown changes under
    // an open menu; otherwise the keys would walk the old rows.
    m_coordinator.items = m_items;
    m_coordinator.isOptionKeyDown = m_isOptionKeyDown;
    QPointer<ModernActionMenuController> self(this);
    m_coordinator.onItemSelected = [self](const ModernMenuItemPtr& item) {
        if (self)
            self->selectItem(item);
    };
    m_coordinator.onHidePopover = [self] {
        if (!self)
            return;
        self->m_popoverController->hidePopover();
        self->m_coordinator.setActivePopoverItem(nullptr);
    };
}

void ModernActionMenuController::buildMenuWindow()
{
    const int width = menuWidth();
    const int height = menuHeight();
    m_menuWindow = std::make_unique<MenuPopover>(m_isDarkMode);
    m_menuWindow->setObjectName(QStringLiteral("AddActionMenu"));
    m_menuWindow->resize(width, height);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), kCornerRadius, kCornerRadius);
    m_menuWindow->setOutline(outline);
    m_view = newMenuView();
    m_view->setGeometry(0, 0, width, height);
}

void ModernActionMenuController::positionMenuWindow(const QPointF& point)
{
    const QScreen* screen = m_screen ? m_screen.data() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSizeF size = m_menuWindow->size();
    // On a 1080 high screen a point at (125, 257) becomes (125, -257); a menu 400 high gets its
    // lower edge at -667, and mirroring the whole rectangle back puts its top at 267, 10 below the
    // point.
    const QPointF origin = MenuGeometry::menuOrigin(MenuGeometry::toYUp(point), size,
                                                    MenuGeometry::toYUp(QRectF(screen->availableGeometry())));
    m_menuWindow->move(MenuGeometry::fromYUp(QRectF(origin, size)).topLeft().toPoint());
}

void ModernActionMenuController::updateMenuView()
{
    // After closeMenu() the old list can still exist until its deferred deletion, so the window is
    // tested as well.
    if (!m_view || !m_menuWindow)
        return;
    giveCoordinatorItems();
    // The list is deleted at once, so this must not run from inside one of its own calls while the
    // window exists. selectItem() closes the menu first, and the test above then returns early.
    delete m_view;
    const int width = menuWidth();
    const int height = menuHeight();
    m_view = newMenuView();
    m_view->setGeometry(0, 0, width, height);
    m_view->show();
    // The top edge stays where it is; the window grows or shrinks at the bottom.
    if (m_menuWindow->size() != QSize(width, height)) {
        m_menuWindow->resize(width, height);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(0, 0, width, height), kCornerRadius, kCornerRadius);
        m_menuWindow->setOutline(outline);
    }
    m_menuWindow->setDark(m_isDarkMode);
    // The list is the timer's context, so a list replaced or deleted within the delay cancels its
    // own update.
    QTimer::singleShot(kChevronRefreshMilliseconds, m_view, &ModernActionMenuView::updateChevrons);
}

void ModernActionMenuController::selectItem(const ModernMenuItemPtr& item)
{
    // Closing comes first: the action may set new rows, as AddActionMenuController does, and then
    // finds no window to update. The list lives on until control is back in the event loop, so an
    // item it passed by reference is not lost here.
    closeMenu();
    if (item->target() && item->action())
        item->action()(item);
}

void ModernActionMenuController::hideMenu()
{
    closeMenu();
}

void ModernActionMenuController::closeMenu()
{
    m_isClosingMenu = true;
    m_popoverController->hidePopover();
    m_coordinator.setActivePopoverItem(nullptr);
    if (m_monitoring) {
        qApp->removeEventFilter(this);
        m_monitoring = false;
    }
    m_altKeyPoller->stop();
    if (m_menuWindow) {
        m_menuWindow->hide();
        // The list may be the one that asked to close: it goes when control is back in the event loop.
        m_menuWindow.release()->deleteLater();
    }
    QTimer::singleShot(kClosingGuardMilliseconds, this, [this] { m_isClosingMenu = false; });
    // Told last, when isMenuVisible() is already false and the event filter and the Alt poller are
    // off.
    if (m_delegate.menuDidClose)
        m_delegate.menuDidClose();
}

void ModernActionMenuController::optionKeyChanged(bool held)
{
    if (!isMenuVisible() || held == m_isOptionKeyDown)
        return;
    // Stored before the delegate is called, because the list, the height and the coordinator are
    // all rebuilt from it.
    m_isOptionKeyDown = held;
    const ModernMenuItemPtr current = m_popoverController->currentItem();
    // Letting go of Alt hides this row, so its description has to go with it.
    if (!held && current && current->title() == ModernMenuItemData::developActionTitle()) {
        m_popoverController->hidePopover();
        m_coordinator.setActivePopoverItem(nullptr);
    }
    if (m_delegate.altKeyChanged)
        m_delegate.altKeyChanged();
    // A delegate that rebuilt nothing still gets the row shown or hidden.
    updateMenuView();
}

void ModernActionMenuController::handleGlobalButtonPress()
{
    if (!isMenuVisible())
        return;
    // Presses in our own windows reach the event filter.
    if (QApplication::widgetAt(QCursor::pos()))
        return;
    closeMenu();
}

bool ModernActionMenuController::eventFilter(QObject* watched, QEvent* event)
{
    // Qt can pass the same input through the QWindow before the widget; taking widgets alone
    // avoids handling it twice and makes the cast to QWidget below valid.
    if (!isMenuVisible() || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        if (static_cast<QWidget*>(watched)->window() == m_menuWindow.get())
            return false;
        closeMenu();
        return true;
    }
    // Keys are swallowed whether or not they do anything, so the focused window does not act on
    // them as well. Alt makes the poller look at once instead of at its next check.
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            closeMenu();
        else if (key->key() == Qt::Key_Alt)
            m_altKeyPoller->update();
        else
            m_coordinator.handleKey(key->key(), key->text());
        return true;
    }
    case QEvent::KeyRelease: {
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            m_altKeyPoller->update();
        return true;
    }
    default:
        return false;
    }
}
