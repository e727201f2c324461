/*
 * Shows the settings window and switches its panes, either at once or with a fade. Both ways in,
 * showSettingsWithViewIdentifier() and a toolbar click, end in displayViewForIdentifier(), which
 * looks the pane up in m_toolbarViews, so setupToolbar() must have filled that first. An animated
 * switch runs two fades in turn and holds m_isAnimatingViewChange until finishViewChange(); clicks
 * in between are turned away. Every new window frame passes through onScreen() before it is
 * applied.
 */
#include "SettingsController.h"

#include "engine/NotificationNames.h"
#include "grid/controller/GridSwitch.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/YUpSpace.h"
#include "library/installed/UserActionsPane.h"
#include "platform/core/NotificationCenter.h"
#include "platform/widgets/WindowHelpers.h"
#include "shell/analytics/UsageAnalytics.h"
#include "shell/settings/CommandLinePane.h"
#include "shell/settings/GeneralPane.h"
#include "shell/settings/SettingsWindow.h"
#include "shell/settings/UpdatesPane.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QToolBar>

namespace {

// Fades a pane's opacity; `done` runs once it has arrived.
void fade(QWidget* view, qreal from, qreal to, std::function<void()> done)
{
    // The view owns the effect, and the effect must be in place before the view is shown: a pane
    // fading in is then transparent from its first paint.
    auto* effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(from);
    view->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setDuration(int(SettingsController::kFadeDuration.count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, view, [view, done = std::move(done)] {
        // A finished fade leaves the pane drawn directly again: an effect costs every repaint.
        view->setGraphicsEffect(nullptr);
        done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

SettingsController::SettingsController() = default;

SettingsController::~SettingsController() = default;

void SettingsController::showSettings()
{
    UsageAnalytics::shared().trackEvent(QStringLiteral("Open Settings"));
    showSettingsWithViewIdentifier(SettingsWindow::kGeneralPane);
}

void SettingsController::showSettingsWithViewIdentifier(const QString& identifier)
{
    // The click signal is connected only when the window is made; connecting at each showing would
    // handle one click several times.
    if (!m_window) {
        m_window = std::make_unique<SettingsWindow>();
        connect(m_window.get(), &SettingsWindow::toolbarItemClicked, this,
                &SettingsController::toggleActiveSettingsView);
    }
    // Runs at every showing; inserting a pane again under the same identifier just replaces its
    // entry.
    setupToolbar();
    displayViewForIdentifier(identifier, false);
    // Checking an item from code does not emit QAction's triggered signal, so this does not come
    // back as a toolbar click.
    m_window->setSelectedItemIdentifier(identifier);
    m_currentToolbarItem = identifier;
    updateWindowTitle();

    // Centred every time, also when it is already open.
    QRect frame = m_window->geometry();
    // Centring has to follow displayViewForIdentifier(), which may have given the window another
    // size.
    frame.moveCenter(screenArea().center());
    m_window->placeContent(onScreen(frame));

    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    GridSwitch::shared().closeGrid();
    m_window->generalView()->scrollToTop();
    NotificationCenter::defaultCenter().post(NotificationNames::kSettingsWindowDidShow);
}

void SettingsController::setupToolbar()
{
    addView(m_window->generalView(), SettingsWindow::kGeneralPane);
    addView(m_window->userActionsViewNew(), SettingsWindow::kAddOnActionsPane);
    addView(m_window->userActionsView(), SettingsWindow::kInstalledActionsPane);
    addView(m_window->updatesView(), SettingsWindow::kUpdatesPane);
    addView(m_window->cmdLineHelperView(), SettingsWindow::kCommandLinePane);
}

void SettingsController::addView(QWidget* view, const QString& identifier)
{
    Q_ASSERT_X(view, "SettingsController::addView", "every pane has a view");
    m_toolbarViews.insert(identifier, view);
}

void SettingsController::toggleActiveSettingsView(const QString& identifier)
{
    if (m_isAnimatingViewChange) {
        // The click still checked its item; the shown pane's item stays the selected one.
        m_window->setSelectedItemIdentifier(m_currentToolbarItem);
        return;
    }
    m_currentToolbarItem = identifier;
    updateWindowTitle();
    if (identifier == SettingsWindow::kUpdatesPane)
        m_window->updatesView()->prepareUpdatesPanel();
    displayViewForIdentifier(identifier, true);
}

void SettingsController::displayViewForIdentifier(const QString& identifier, bool animate)
{
    // An unknown identifier finds no view and leaves the shown pane alone, as does asking for the
    // pane already shown.
    QWidget* view = m_toolbarViews.value(identifier);
    if (!view || view == m_currentView)
        return;
    QPointer<QWidget> previous = m_currentView;
    m_currentView = view;
    view->move(0, 0);

    if (!animate || !previous) {
        if (previous)
            previous->hide();
        view->show();
        m_window->placeContent(frameForView(view));
        return;
    }

    // Covers both fades, about 300 ms in all, so a second switch cannot start while two panes are
    // changing places.
    m_isAnimatingViewChange = true;
    fade(previous, 1.0, 0.0, [this, previous, view] {
        if (previous)
            previous->hide();
        // The new pane appears and the window resizes only after the old pane is gone, so the old
        // one is never seen in the new size.
        fade(view, 0.0, 1.0, [this, view] { finishViewChange(view); });
        view->show();
        m_window->placeContent(frameForView(view));
    });
}

void SettingsController::finishViewChange(QWidget* view)
{
    const QList<QWidget*> children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (!children.isEmpty())
        children.first()->setFocus();
    m_isAnimatingViewChange = false;
}

QRect SettingsController::frameForView(const QWidget* view) const
{
    const QRect old = m_window->geometry();
    const QSize pane = m_window->paneSize(view);
    // The pane's height leaves out the toolbar: a pane of 520 by 560 under a toolbar 50 high needs
    // a window of 520 by 610.
    return onScreen(QRect(old.topLeft(), QSize(pane.width(), pane.height() + m_window->toolbarHeight())));
}

QRect SettingsController::screenArea() const
{
    // The window manager's frame (title bar, borders) must fit on the screen too.
    return WindowHelpers::clientArea(m_window.get());
}

QRect SettingsController::onScreen(const QRect& frame) const
{
    const QRect area = screenArea();
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    // The size is cut before the position is settled, since a frame larger than the area could not
    // be moved wholly onto it: 520 by 1100 in an area 1000 high becomes 520 by 1000. The move
    // itself is worked out in YUpSpace coordinates and converted back.
    const QRectF fitting(frame.topLeft(), frame.size().boundedTo(area.size()));
    return space.toQt(GridPlacement::frameOnScreen(space.fromQt(fitting), space.fromQt(QRectF(area)))).toRect();
}

// The pane identifiers double as the toolbar labels, so the current one can serve as the title
// unchanged.
void SettingsController::updateWindowTitle()
{
    m_window->setWindowTitle(m_currentToolbarItem);
}
