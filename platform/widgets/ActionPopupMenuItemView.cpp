/*
 * Draws one fixed-size menu row from its QAction and turns a click on it into a trigger of that
 * action. The constructor picks the height from the kind of action, and paintEvent tests the kinds
 * in the same order: section title, bare separator, then ordinary row. The action's text, icon and
 * enabled state are read afresh at each paint, while the highlight and the dark flag are kept in
 * the view and request a repaint through their setters. The action is held by plain pointer, so it
 * must not be null and must outlive the row.
 */
#include "ActionPopupMenuItemView.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kNarrowMenuWidth = 240;
constexpr int kWideMenuWidth = 320;
// The highlight stands 4 inside the row's sides; the icon and title 8 inside the highlight.
constexpr int kHighlightInset = 4;
constexpr int kContentInset = 12;
constexpr int kContentSpacing = 12;
constexpr int kVerticalInset = 2;
constexpr qreal kHighlightRadius = 8;
constexpr int kTitlePointSize = 13;
constexpr int kSectionPointSize = 11;
constexpr int kSectionVerticalInset = 6;
constexpr int kSeparatorInset = 16;
const QStringList kLongNameLanguages {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("pl")};

QColor withAlpha(const QColor& color, qreal alpha)
{
    QColor result = color;
    result.setAlphaF(alpha);
    return result;
}

} // namespace

int ActionPopupMenuItemView::preferredActionMenuWidth()
{
    return preferredActionMenuWidth(QLocale().uiLanguages());
}

int ActionPopupMenuItemView::preferredActionMenuWidth(const QStringList& uiLanguages)
{
    // An empty list takes the narrow width, and the check must precede first(), which requires a
    // non-empty list.
    if (uiLanguages.isEmpty())
        return kNarrowMenuWidth;
    // Only the first, preferred language counts, cut down to its bare code whichever divider it
    // uses: "de-AT" and "de_AT" both give "de" and so 320, while "en-US" gives "en" and 240.
    const QString language = uiLanguages.first().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return kLongNameLanguages.contains(language) ? kWideMenuWidth : kNarrowMenuWidth;
}

QColor ActionPopupMenuItemView::selectedMenuColor(bool dark)
{
    return dark ? QColor(44, 104, 214) : QColor(38, 110, 232);
}

ActionPopupMenuItemView::ActionPopupMenuItemView(QAction* action, QWidget* parent)
    : QWidget(parent)
    , m_action(action)
{
    setMouseTracking(true);
    int height = kItemHeight;
    // Sections are tested first because they are separators too; the other order would give a
    // titled section the 5-pixel height. The size is fixed here once, so text given to a separator
    // later does not change its row's height.
    if (isSection())
        height = kSectionHeight;
    else if (action->isSeparator())
        height = kSeparatorHeight;
    setFixedSize(preferredActionMenuWidth(), height);
}

bool ActionPopupMenuItemView::isSection() const
{
    return m_action->isSeparator() && !m_action->text().isEmpty();
}

QFont ActionPopupMenuItemView::sectionFont() const
{
    QFont font = m_action->font();
    font.setPointSize(kSectionPointSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

void ActionPopupMenuItemView::setHighlighted(bool highlighted)
{
    // An unchanged state returns early, so repeated calls from a list tracking the pointer cost no
    // repaint.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void ActionPopupMenuItemView::setDark(bool dark)
{
    m_dark = dark;
    update();
}

QRect ActionPopupMenuItemView::titleRect() const
{
    // The space for the icon is kept even when the action has none, so titles line up across rows.
    // In a 240-wide row the title starts at 12 + 32 + 12 = 56 and is 240 - 56 - 12 = 172 wide.
    const int left = kContentInset + kIconSide + kContentSpacing;
    return QRect(left, kVerticalInset, width() - left - kContentInset, height() - 2 * kVerticalInset);
}

QColor ActionPopupMenuItemView::textColor() const
{
    const QColor base = m_dark ? Qt::white : Qt::black;
    // Disabled comes before highlighted: paintEvent draws no highlight behind a disabled row, so
    // full white text would be wrong there, and unreadable on a light menu.
    if (!m_action->isEnabled())
        return withAlpha(base, 0.4);
    if (m_highlighted)
        return Qt::white;
    return withAlpha(base, m_dark ? 0.9 : 0.75);
}

void ActionPopupMenuItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor base = m_dark ? Qt::white : Qt::black;
    if (isSection()) {
        painter.setFont(sectionFont());
        painter.setPen(withAlpha(base, m_dark ? 0.7 : 0.5));
        const QRect text
            = rect().adjusted(kContentInset, kSectionVerticalInset, -kContentInset, -kSectionVerticalInset);
        // The text is put in capitals before it is elided, since capitals are wider and the cut
        // must be measured on what is drawn.
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_action->text().toUpper(), Qt::ElideRight, text.width()));
        return;
    }
    if (m_action->isSeparator()) {
        // One pixel high at y = 2, which leaves two pixels above and two below in the 5-pixel row.
        painter.fillRect(QRect(kSeparatorInset, kVerticalInset, width() - 2 * kSeparatorInset, 1),
                         withAlpha(base, 0.1));
        return;
    }
    if (m_highlighted && m_action->isEnabled()) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(rect()).adjusted(kHighlightInset, 0, -kHighlightInset, 0), kHighlightRadius,
                                 kHighlightRadius);
        painter.fillPath(highlight, selectedMenuColor(m_dark));
    }
    if (!m_action->icon().isNull()) {
        // The opacity applies to all that the painter draws, so it is set back after the icon; the
        // title gets its own dimming from textColor() and would otherwise be faded twice.
        painter.setOpacity(m_action->isEnabled() ? 1.0 : 0.4);
        const QRect iconRect(kContentInset, (height() - kIconSide) / 2, kIconSide, kIconSide);
        m_action->icon().paint(&painter, iconRect, Qt::AlignCenter);
        painter.setOpacity(1.0);
    }
    QFont font = m_action->font();
    font.setPointSize(kTitlePointSize);
    painter.setFont(font);
    painter.setPen(textColor());
    const QRect title = titleRect();
    // The font must be set before this, because fontMetrics() measures with the painter's current
    // font.
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_action->text(), Qt::ElideRight, title.width()));
}

void ActionPopupMenuItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_followsPointer)
        setHighlighted(true);
}

void ActionPopupMenuItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_followsPointer)
        setHighlighted(false);
}

void ActionPopupMenuItemView::mouseReleaseEvent(QMouseEvent*)
{
    // Every menu of the chain closes before the action runs, as a plain entry's would.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        // The walk goes on past the first menu found, so that parent menus of a submenu close as
        // well; widgets between them that are not menus are passed over.
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->close();
    }
    m_action->trigger();
}
