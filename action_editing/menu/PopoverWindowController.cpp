/*
 * Shows one popover at a time beside the menu window, fading it in and out. Showing measures the
 * content, places the bubble, builds the window with its outline and content view, and starts the
 * fade. m_popoverWindow is the current window and m_isHiding tells that it is fading out. A new
 * popover discards the old window at once instead of waiting for its fade, so whatever finishes
 * late must check that its window is still the current one.
 */
#include "PopoverWindowController.h"

#include "action_editing/menu/MenuGeometry.h"
#include "action_editing/menu/MenuPopover.h"
#include "action_editing/menu/PopoverContentView.h"
#include "platform/widgets/WindowLevels.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

// The bubble's outline: a rounded rectangle with, on the edge facing the menu, an arrow whose tip is
// rounded. Drawn in the window's own space (y down), arrowFromBottom measured up from its bottom edge.
QPainterPath outline(const QSizeF& size, bool onLeft, qreal arrowFromBottom)
{
    using namespace MenuGeometry;
    // The window is wider than the bubble's body by the arrow's depth. With the popover left of
    // the menu the body starts at 0 and the arrow points right; otherwise the body is shifted
    // right to make room.
    const qreal contentWidth = size.width() - kArrowDepth;
    const qreal left = onLeft ? 0 : kArrowDepth;
    // Turns the distance from the bottom into one from the top: in a window 100 high, 30 from the
    // bottom is 70.
    const qreal arrowY = size.height() - arrowFromBottom;
    const qreal r = PopoverWindowController::kCornerRadius;
    QPainterPath body;
    body.addRoundedRect(QRectF(left, 0, contentWidth, size.height()), r, r);
    QPainterPath arrow;
    const qreal baseX = onLeft ? contentWidth : kArrowDepth;
    const qreal tipX = onLeft ? size.width() - 1 : 1;
    // The arrow's base starts 1 inside the body so the two shapes overlap and unite into a single
    // outline.
    arrow.moveTo(baseX + (onLeft ? -1 : 1), arrowY - kArrowSpan / 2);
    arrow.lineTo(tipX, arrowY - 1);
    // The curve's control point lies on the window's edge, which rounds the tip between the two
    // slanted sides.
    arrow.quadTo(onLeft ? size.width() : 0, arrowY, tipX, arrowY + 1);
    arrow.lineTo(baseX + (onLeft ? -1 : 1), arrowY + kArrowSpan / 2);
    arrow.closeSubpath();
    return body.united(arrow);
}

} // namespace

PopoverWindowController::~PopoverWindowController()
{
    // The window is created without a parent, so nothing else deletes it along with the
    // controller.
    delete m_popoverWindow;
}

void PopoverWindowController::discardWindow()
{
    if (m_popoverWindow) {
        m_popoverWindow->hide();
        // Deferred, because the call may come while the window is still handling an event.
        m_popoverWindow->deleteLater();
    }
    m_popoverWindow = nullptr;
    // A fade-out cut short must not leave this set, or hidePopover would ignore the next window.
    m_isHiding = false;
}

void PopoverWindowController::showPopover(const ModernMenuItemPtr& item,
                                          const QRectF& rowFrame,
                                          QWidget* menuWindow,
                                          bool isDarkMode)
{
    m_currentItem = item;
    discardWindow();

    const QScreen* screen = menuWindow->screen() ? menuWindow->screen() : QGuiApplication::primaryScreen();
    const QSize content = PopoverContentView::contentSize(*item);
    const std::optional<qreal> mainHeight = QGuiApplication::primaryScreen()
        ? std::optional<qreal>(QGuiApplication::primaryScreen()->availableGeometry().height())
        : std::nullopt;
    const QSizeF contentSize(content.width(), MenuGeometry::popoverHeight(content.height(), mainHeight));
    const std::optional<QRectF> visibleFrame
        = screen ? std::optional<QRectF>(MenuGeometry::toYUp(QRectF(screen->availableGeometry()))) : std::nullopt;
    // The placement works with y up, so the menu and screen frames are converted first and the
    // result is converted back. The row's centre stays as the list gives it, measured down from
    // the top.
    const MenuGeometry::PopoverPlacement placement = MenuGeometry::placePopover(
        MenuGeometry::toYUp(QRectF(menuWindow->geometry())), rowFrame.center().y(), contentSize, visibleFrame);
    const QRect frame = MenuGeometry::fromYUp(placement.frame).toRect();

    auto* window = new MenuPopover(isDarkMode);
    window->setObjectName(QStringLiteral("MenuPopover"));
    window->setGeometry(frame);
    window->setOutline(outline(frame.size(), placement.onLeft, placement.arrowPosition));
    // A discarded window waits for its deferred deletion and may outlast the controller, so the
    // click handler holds it weakly.
    QPointer<PopoverWindowController> self(this);
    auto* view = new PopoverContentView(
        item, isDarkMode,
        [self] {
            if (self)
                self->hidePopover();
        },
        window);
    // The content moves right by the arrow's depth when the arrow is on the left side, matching
    // the body drawn by outline.
    view->setGeometry(placement.onLeft ? 0 : int(MenuGeometry::kArrowDepth), 0, content.width(),
                      int(contentSize.height()));
    m_popoverWindow = window;
    m_isHiding = false;
    // Made transparent before it is shown, or it would flash at full strength ahead of the fade.
    window->setWindowOpacity(0);
    window->show();
    WindowLevels::shared().setLevel(window, WindowLevel::PopUpMenuPopover);
    // The animation belongs to the window and goes with it.
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setDuration(kFadeMilliseconds);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopoverWindowController::hidePopover()
{
    // Repeated requests during the fade-out do nothing, so it is not started again.
    if (!m_popoverWindow || m_isHiding)
        return;
    m_isHiding = true;
    QPointer<MenuPopover> window = m_popoverWindow;
    // With no start value given the fade begins at the present opacity, so a popover hidden while
    // still fading in does not jump to full strength first.
    auto* fade = new QPropertyAnimation(window, "windowOpacity", window);
    fade->setDuration(kFadeMilliseconds);
    fade->setEasingCurve(QEasingCurve::InCubic);
    fade->setEndValue(0.0);
    QPointer<PopoverWindowController> self(this);
    connect(fade, &QPropertyAnimation::finished, this, [self, window] {
        if (!window)
            return;
        window->hide();
        // showPopover may have put up another window during this fade. The current item and the
        // hiding flag then belong to that one and are left alone, and only the old window is
        // removed.
        if (self && self->m_popoverWindow == window) {
            self->m_popoverWindow = nullptr;
            self->m_currentItem.reset();
            self->m_isHiding = false;
        }
        window->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
