/*
 * Builds a column of row widgets from the item list and turns pointer movement, keyboard changes
 * and scrolling into one highlight, a delayed popover request and visible chevron bands. The rows
 * ignore the mouse; the list widget receives its events and an event filter maps each position to
 * an item index. The pointer's row is kept here and the keyboard's row in the coordinator, and
 * hovering writes to both, so the handlers rely on the pointer's index being set before the
 * coordinator is told. Popovers wait on timers and are checked again when these fire. The
 * callbacks are called without a test, so all four must be set.
 */
#include "ModernActionMenuView.h"

#include "action_editing/menu/MenuChevronBand.h"
#include "platform/widgets/ActionPopupMenuItemView.h"

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// The list's rows stand 4 inside its top and bottom edges, and the scrolling area 1 above the bottom.
constexpr int kListInset = 4;
constexpr int kBottomInset = 1;
constexpr int kScrollAnimationMilliseconds = 100;

// A section title becomes a separator action that keeps its text, the way QMenu::addSection marks
// one. The parent owns the action, so it lives as long as the view.
QAction* rowAction(const ModernMenuItemData& item, QObject* parent)
{
    auto* action = new QAction(item.title(), parent);
    action->setSeparator(item.isSection() || item.isSeparator());
    action->setEnabled(item.isEnabled());
    if (!item.icon().isNull())
        action->setIcon(QIcon(QPixmap::fromImage(item.icon())));
    return action;
}

} // namespace

ModernActionMenuView::ModernActionMenuView(ModernMenuItems items,
                                           bool isDarkMode,
                                           bool isOptionKeyDown,
                                           Callbacks callbacks,
                                           MenuViewCoordinator* coordinator,
                                           QWidget* parent)
    : QWidget(parent)
    , m_items(std::move(items))
    , m_isDarkMode(isDarkMode)
    , m_isOptionKeyDown(isOptionKeyDown)
    , m_callbacks(std::move(callbacks))
    , m_coordinator(coordinator)
    , m_scrollArea(new QScrollArea(this))
    , m_list(new QWidget)
{
    // The list widget is created without a parent; setWidget below hands it to the scroll area,
    // which then owns it.
    setObjectName(QStringLiteral("ModernActionMenuView"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars stay out of sight, but the vertical one still holds the offset that the
    // chevrons, the animation and the timed scrolling work with.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    auto* layout = new QVBoxLayout(m_list);
    layout->setContentsMargins(0, kListInset, 0, kListInset);
    layout->setSpacing(0);
    for (const ModernMenuItemPtr& item : std::as_const(m_items)) {
        if (item->isHiddenRow(m_isOptionKeyDown)) {
            // The null entry keeps m_rows and m_items the same length, so one index serves both.
            // Anything reading m_rows has to test for null.
            m_rows.append(nullptr);
            continue;
        }
        auto* row = new ActionPopupMenuItemView(rowAction(*item, this), m_list);
        row->setFollowsPointer(false);
        row->setDark(m_isDarkMode);
        // Without this the row widgets would take the mouse events and the filter on the list
        // would not see them.
        row->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(row);
        m_rows.append(row);
    }
    // Movement has to be reported with no button held, or hovering would do nothing.
    m_list->setMouseTracking(true);
    m_list->installEventFilter(this);
    m_scrollArea->setWidget(m_list);
    // The scroll area leaves the list's size alone, so it is set here and again in resizeEvent.
    m_scrollArea->setWidgetResizable(false);
    // The menu window draws the background, rounded.
    m_list->setAutoFillBackground(false);
    m_list->adjustSize();

    // Created after the scroll area, the bands are stacked above it and cover the rows at the
    // edges.
    m_topBand = new MenuChevronBand(
        true, m_isDarkMode, [this](bool hovering) { handleChevronHover(-1, hovering); }, this);
    m_bottomBand = new MenuChevronBand(
        false, m_isDarkMode, [this](bool hovering) { handleChevronHover(1, hovering); }, this);
    m_topBand->hide();
    m_bottomBand->hide();

    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(kPopoverDelayMilliseconds);
    // The index is kept beside the timer because timeout carries no argument.
    connect(&m_hoverTimer, &QTimer::timeout, this, [this] {
        if (m_hoverTimerIndex)
            showPopoverAfterHover(*m_hoverTimerIndex);
    });
    m_keyboardPopoverTimer.setSingleShot(true);
    m_keyboardPopoverTimer.setInterval(kPopoverDelayMilliseconds);
    connect(&m_keyboardPopoverTimer, &QTimer::timeout, this, [this] {
        if (m_keyboardPopoverIndex)
            showPopoverAfterKeyboard(*m_keyboardPopoverIndex);
    });
    // Unlike the other timers this one repeats, moving the list by kScrollStep each time until
    // handleChevronHover stops it.
    m_scrollTimer.setInterval(kScrollStepMilliseconds);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { scrollStep(m_scrollDirection); });
    m_keyboardNavigationTimer.setSingleShot(true);
    m_keyboardNavigationTimer.setInterval(kKeyboardNavigationMilliseconds);

    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &ModernActionMenuView::updateChevrons);
    // The range changes when the list or the viewport changes height, which can bring a chevron up
    // or take it away without any scrolling.
    connect(bar, &QScrollBar::rangeChanged, this, &ModernActionMenuView::updateChevrons);
    // The coordinator is optional. Without one the list follows the pointer alone.
    if (m_coordinator) {
        connect(m_coordinator, &MenuViewCoordinator::keyboardActiveItemIndexChanged, this,
                &ModernActionMenuView::handleKeyboardIndexChange);
        connect(m_coordinator, &MenuViewCoordinator::keyboardNavigated, this,
                &ModernActionMenuView::handleKeyboardNavigation);
        connect(m_coordinator, &MenuViewCoordinator::scrollToIdChanged, this,
                &ModernActionMenuView::handleScrollRequest);
    }
    // The coordinator may already hold an active row when this list is made, so it is shown from
    // the start.
    updateHighlights();
}

void ModernActionMenuView::resizeEvent(QResizeEvent*)
{
    // The scroll area is sized first because updateChevrons reads the viewport's height. The list
    // takes the full width but keeps the height its rows ask for, which is what lets it overflow.
    m_scrollArea->setGeometry(0, 0, width(), height() - kBottomInset);
    m_list->resize(width(), m_list->sizeHint().height());
    layoutBands();
    updateChevrons();
}

void ModernActionMenuView::layoutBands()
{
    m_topBand->setGeometry(0, 0, width(), kChevronBandHeight);
    m_bottomBand->setGeometry(0, height() - kChevronBandHeight, width(), kChevronBandHeight);
}

// Escape ends here and is not passed on; other keys get the default handling.
void ModernActionMenuView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_callbacks.onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

QRectF ModernActionMenuView::itemFrame(int index) const
{
    if (index < 0 || index >= m_rows.size() || !m_rows.at(index))
        return {};
    // The list's position turns negative as it scrolls, so the result is relative to the visible
    // area: with the list scrolled by 30, a row at 50 is reported at 20.
    return QRectF(m_rows.at(index)->geometry().translated(m_list->pos()));
}

// The pointer's row wins over the keyboard's. The coordinator is held weakly, and once it is gone
// only the pointer counts.
std::optional<int> ModernActionMenuView::highlightedIndex() const
{
    if (m_mouseHoverItemIndex)
        return m_mouseHoverItemIndex;
    return m_coordinator ? m_coordinator->keyboardActiveItemIndex() : std::nullopt;
}

bool ModernActionMenuView::isEnabledItemRow(int index) const
{
    return index >= 0 && index < m_items.size() && m_rows.at(index) && m_items.at(index)->isChoosable();
}

// Sections, separators, disabled and hidden rows give no index, so for the pointer they are the
// same as empty space.
std::optional<int> ModernActionMenuView::indexAt(const QPoint& listPoint) const
{
    for (int index = 0; index < m_rows.size(); ++index) {
        if (isEnabledItemRow(index) && m_rows.at(index)->geometry().contains(listPoint))
            return index;
    }
    return std::nullopt;
}

bool ModernActionMenuView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        trackPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease: {
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The position is tracked before choosing, so the highlight has moved to the row under the
        // release when the callback runs.
        trackPointer(point);
        if (const std::optional<int> index = indexAt(point))
            handleTrackerClick(*index);
        return true;
    }
    case QEvent::Leave:
        // The stored index is cleared before the handler sees the old value, so coming back to the
        // same row counts as entering it.
        if (m_lastHoveredIndex)
            handleTrackerHover(std::exchange(m_lastHoveredIndex, std::nullopt), false);
        return false;
    default:
        return false;
    }
}

// Every movement counts as a movement inside the row under it; a change of row is reported as leaving
// the old one and entering the new one.
void ModernActionMenuView::trackPointer(const QPoint& listPoint)
{
    const std::optional<int> index = indexAt(listPoint);
    if (index != m_lastHoveredIndex) {
        if (m_lastHoveredIndex)
            handleTrackerHover(m_lastHoveredIndex, false);
        if (index)
            handleTrackerHover(index, true);
        m_lastHoveredIndex = index;
    } else if (index) {
        // A row entered while keyboard navigation holds the highlight is recorded here although
        // handleItemHover ignored it. Reporting later movements inside the row lets the pointer
        // take over once that pause ends.
        handleItemHover(*index, true);
    }
}

void ModernActionMenuView::handleTrackerHover(std::optional<int> index, bool inside)
{
    if (index && *index < m_items.size()) {
        handleItemHover(*index, inside);
    } else if (!inside && m_mouseHoverItemIndex) {
        if (*m_mouseHoverItemIndex < m_items.size())
            handleItemHover(*m_mouseHoverItemIndex, false);
        else
            m_mouseHoverItemIndex.reset();
    }
}

void ModernActionMenuView::handleTrackerClick(int index)
{
    if (index < m_items.size())
        m_callbacks.onItemSelected(m_items.at(index));
}

void ModernActionMenuView::handleItemHover(int index, bool inside)
{
    // Leaving is ignored during the keyboard pause as well as entering.
    if (m_keyboardNavigationTimer.isActive() || !isEnabledItemRow(index))
        return;
    if (inside) {
        // m_hoverTimerIndex stays set after the timer fires, so moving about inside a row neither
        // restarts the delay nor asks for the popover again. A keyboard change clears it, and the
        // next movement then arms the timer anew.
        if (m_mouseHoverItemIndex == index && m_hoverTimerIndex)
            return;
        m_hoverTimer.stop();
        // Set before the coordinator is told: a change signal from it runs
        // handleKeyboardIndexChange, which compares against this index to see that the pointer
        // caused the change and starts no keyboard popover.
        m_mouseHoverItemIndex = index;
        if (m_coordinator)
            m_coordinator->setKeyboardActiveItemIndex(index);
        // Armed only after the coordinator call, because handleKeyboardIndexChange stops the hover
        // timer and clears its index.
        m_hoverTimerIndex = index;
        m_hoverTimer.start();
        updateHighlights();
        return;
    }
    if (m_mouseHoverItemIndex == index) {
        m_mouseHoverItemIndex.reset();
        if (m_coordinator)
            m_coordinator->setKeyboardActiveItemIndex(std::nullopt);
        m_hoverTimer.stop();
        m_hoverTimerIndex.reset();
        updateHighlights();
    }
    // Reached on leaving a row even if the highlight has already gone elsewhere.
    m_callbacks.onHidePopover();
}

// The pointer may have left while the timer ran, so the row must still be the hovered one and
// still have a frame.
void ModernActionMenuView::showPopoverAfterHover(int index)
{
    const QRectF frame = itemFrame(index);
    if (m_mouseHoverItemIndex == index && !frame.isEmpty())
        m_callbacks.onShowPopover(m_items.at(index), frame);
}

// The keyboard timer is not stopped when the active row changes to none or to the pointer's row. A
// late timeout is dropped here, by comparing its index with the current state.
void ModernActionMenuView::showPopoverAfterKeyboard(int index)
{
    const QRectF frame = itemFrame(index);
    if (m_coordinator && m_coordinator->keyboardActiveItemIndex() == index && m_mouseHoverItemIndex != index
        && !frame.isEmpty())
        m_callbacks.onShowPopover(m_items.at(index), frame);
}

// Runs for changes made by the pointer too, since handleItemHover writes to the same coordinator
// index.
void ModernActionMenuView::handleKeyboardIndexChange(std::optional<int> index)
{
    m_hoverTimer.stop();
    m_hoverTimerIndex.reset();
    m_callbacks.onHidePopover();
    if (index && isEnabledItemRow(*index) && m_mouseHoverItemIndex != index) {
        m_keyboardPopoverIndex = index;
        // Starting a running timer restarts it, so stepping quickly through several rows asks for
        // the popover of the last one only.
        m_keyboardPopoverTimer.start();
    }
    updateHighlights();
}

void ModernActionMenuView::handleKeyboardNavigation()
{
    // With the pointer's index gone, highlightedIndex falls back to the keyboard's row.
    m_mouseHoverItemIndex.reset();
    m_hoverTimer.stop();
    m_hoverTimerIndex.reset();
    // For this long a pointer resting over the list does not take the highlight back.
    m_keyboardNavigationTimer.start();
    updateHighlights();
}

void ModernActionMenuView::handleScrollRequest(std::optional<int> index)
{
    if (!index || !m_coordinator)
        return;
    const QRectF frame = itemFrame(*index);
    if (m_hasOverflow && !frame.isEmpty()) {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        // Aims to bring the row's centre to the middle of the viewport. With the bar at 100, a
        // viewport 300 high and a row centred at 271, the target is 100 + (271 - 150) = 221.
        const int target = bar->value() + qRound(frame.center().y() - m_scrollArea->viewport()->height() / 2.0);
        auto* animation = new QPropertyAnimation(bar, "value", this);
        animation->setDuration(kScrollAnimationMilliseconds);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        // Rows near either end cannot be centred. With the bar at 0 and a row centred at 20 in
        // that viewport the target would be -130, and it becomes 0.
        animation->setEndValue(std::clamp(target, bar->minimum(), bar->maximum()));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // The request is used up even if nothing scrolled, so the same row can be asked for again.
    // Should this signal a change, the empty index returns at the top.
    m_coordinator->setScrollToId(std::nullopt);
}

void ModernActionMenuView::updateChevrons()
{
    const qreal content = m_list->height();
    const qreal visible = m_scrollArea->viewport()->height();
    const qreal offset = m_scrollArea->verticalScrollBar()->value();
    // With content 500 high in a viewport of 300, offset 0 shows only the bottom chevron, 100
    // shows both and 200 only the top one.
    m_showTopChevron = offset > 0.5;
    m_showBottomChevron = content - visible - offset > 0.5;
    m_hasOverflow = visible < content || m_showTopChevron || m_showBottomChevron;
    m_topBand->setVisible(m_showTopChevron);
    m_bottomBand->setVisible(m_showBottomChevron);
    if (!m_coordinator || !m_coordinator->activePopoverItem())
        return;
    // Items are shared pointers compared by identity, so an item that is not in this list gives -1
    // and its popover is left alone.
    const qsizetype index = m_items.indexOf(m_coordinator->activePopoverItem());
    if (index < 0)
        return;
    const QRectF frame = itemFrame(static_cast<int>(index));
    // The popover goes once its row has scrolled wholly out of view; a row still partly visible
    // keeps it.
    if (!frame.isEmpty() && !frame.intersects(QRectF(m_scrollArea->viewport()->rect())))
        m_callbacks.onHidePopover();
}

// The direction is -1 for the top band and 1 for the bottom one, and scrollStep multiplies by it.
void ModernActionMenuView::handleChevronHover(int direction, bool hovering)
{
    if (m_keyboardNavigationTimer.isActive())
        return;
    m_scrollTimer.stop();
    if (!hovering)
        return;
    // Rows move under the pointer while scrolling, so both highlights and the popover are dropped
    // before it begins.
    if (m_mouseHoverItemIndex) {
        m_mouseHoverItemIndex.reset();
        updateHighlights();
    }
    if (m_coordinator && m_coordinator->keyboardActiveItemIndex())
        m_coordinator->setKeyboardActiveItemIndex(std::nullopt);
    m_callbacks.onHidePopover();
    m_scrollDirection = direction;
    m_scrollTimer.start();
}

void ModernActionMenuView::scrollStep(int direction)
{
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    // Clamped so that the last step lands on the end: from 2, a step up would give -2 and becomes
    // 0.
    bar->setValue(std::clamp(bar->value() + kScrollStep * direction, 0, bar->maximum()));
    updateChevrons();
}

void ModernActionMenuView::updateHighlights()
{
    // With nothing highlighted the optional equals no index, so this also clears every row.
    const std::optional<int> highlighted = highlightedIndex();
    for (int index = 0; index < m_rows.size(); ++index) {
        if (m_rows.at(index))
            m_rows.at(index)->setHighlighted(highlighted == index);
    }
}
