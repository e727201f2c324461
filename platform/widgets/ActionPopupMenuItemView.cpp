#include "ActionPopupMenuItemView.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kNarrowMenuWidth = 200;
constexpr int kWideMenuWidth = 300;
constexpr int kImageLeft = 10;
constexpr int kTitleHeight = 18;
const QStringList kLongNameLanguages {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("pl")};

} // namespace

int ActionPopupMenuItemView::preferredActionMenuWidth()
{
    return preferredActionMenuWidth(QLocale().uiLanguages());
}

int ActionPopupMenuItemView::preferredActionMenuWidth(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return kNarrowMenuWidth;
    const QString language = uiLanguages.first().section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    return kLongNameLanguages.contains(language) ? kWideMenuWidth : kNarrowMenuWidth;
}

ActionPopupMenuItemView::ActionPopupMenuItemView(QAction* action, QWidget* parent)
    : QWidget(parent)
    , m_action(action)
{
    setMouseTracking(true);
    setFixedSize(preferredActionMenuWidth(), action->icon().isNull() ? kHeightWithoutImage : kHeightWithImage);
}

int ActionPopupMenuItemView::imageWidth() const
{
    if (m_action->icon().isNull())
        return 0;
    return m_action->icon().actualSize(QSize(height(), height())).width();
}

QRect ActionPopupMenuItemView::titleRect() const
{
    const bool hasImage = !m_action->icon().isNull();
    const int left = hasImage ? imageWidth() + 25 : 13;
    // Measured from the bottom edge: the title's box stands 9 (with an image) or 6 points under the middle.
    const int bottomInset = hasImage ? height() / 2 - 9 : height() / 2 - 6;
    return QRect(left, height() - bottomInset - kTitleHeight, width() - imageWidth() - 35, kTitleHeight);
}

void ActionPopupMenuItemView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_highlighted)
        painter.fillRect(event->rect(), palette().color(QPalette::Highlight));
    const bool hasImage = !m_action->icon().isNull();
    QColor textColor = palette().color(hasImage ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (m_highlighted)
        textColor = palette().color(QPalette::HighlightedText);
    painter.setPen(textColor);
    painter.setFont(m_action->font());
    const QRect title = titleRect();
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(m_action->text(), Qt::ElideRight, title.width()));
    if (hasImage) {
        const QPixmap image = m_action->icon().pixmap(QSize(imageWidth(), height()));
        const QSize logical = image.deviceIndependentSize().toSize();
        painter.drawPixmap(QPoint(kImageLeft, height() - logical.height()), image);
    }
}

void ActionPopupMenuItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_highlighted = true;
    update();
}

void ActionPopupMenuItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_highlighted = false;
    update();
}

void ActionPopupMenuItemView::mouseReleaseEvent(QMouseEvent*)
{
    // Every menu of the chain closes before the action runs, as a plain entry's would.
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(widget))
            menu->close();
    }
    m_action->trigger();
}
