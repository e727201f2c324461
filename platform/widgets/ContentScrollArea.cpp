#include "ContentScrollArea.h"

#include <QScrollBar>

ContentScrollArea::ContentScrollArea(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Tab goes from field to field inside, scrolling each into view; the area itself takes no turn.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    // The content keeps the window's own background.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

QSize ContentScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const QMargins margins = contentsMargins() + viewportMargins();
    // Room for the vertical scroll bar, so that a window shrunk only in height scrolls only that way.
    const QSize room(verticalScrollBar()->sizeHint().width(), 0);
    return content->sizeHint().expandedTo(content->minimumSize()).grownBy(margins) + room;
}
