/*
 * Paints a dashed, rounded strip and reports drags that enter or leave it through signals. One
 * flag governs both the painting and whether the pointer passes through, so the window can be on
 * screen yet blank. Entering is accepted, while moves and drops are ignored.
 */
#include "ScreenTopDragWindow.h"

#include <QDragEnterEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kCornerRadius = 8;

} // namespace

ScreenTopDragWindow::ScreenTopDragWindow()
    : TransparentWindow(QRect(QPoint(0, 0), kPictureSize), Placement::LeavingKeyboard)
{
    setWindowTitle(QStringLiteral("ScreenTopDragWindow"));
    setAcceptDrops(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ScreenTopDragWindow::setDark(bool dark)
{
    m_dark = dark;
    update();
}

void ScreenTopDragWindow::setShowing(bool showing)
{
    m_showing = showing;
    // Has to be cleared while showing, or the strip would not be there for a drag to enter.
    setAttribute(Qt::WA_TransparentForMouseEvents, !showing);
    update();
}

void ScreenTopDragWindow::paintEvent(QPaintEvent*)
{
    if (!m_showing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 1.5 wide, so 0.75 of it falls outside the path; the inset of 1 keeps that part
    // within the window.
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath outline;
    outline.addRoundedRect(bounds, kCornerRadius, kCornerRadius);
    const QColor fill = m_dark ? QColor(40, 40, 44, 220) : QColor(246, 246, 248, 230);
    const QColor ink = m_dark ? QColor(225, 225, 230) : QColor(90, 90, 96);
    painter.fillPath(outline, fill);
    QPen dashes(ink, 1.5, Qt::DashLine);
    painter.setPen(dashes);
    painter.drawPath(outline);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    painter.drawText(bounds, Qt::AlignCenter, tr("Drag here for Quillbin"));
}

// The window lets the pointer through from then on, until setShowing(true) is called again, though
// isShowing still answers true.
void ScreenTopDragWindow::mousePressEvent(QMouseEvent*)
{
    // A click that lands here is meant for what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void ScreenTopDragWindow::dragEnterEvent(QDragEnterEvent* event)
{
    m_mouseOverDragArea = true;
    // Taken only so that its exit is heard; no drop is ever offered.
    event->accept();
    emit dragEntered();
}

void ScreenTopDragWindow::dragMoveEvent(QDragMoveEvent* event)
{
    event->ignore();
}

void ScreenTopDragWindow::dragLeaveEvent(QDragLeaveEvent*)
{
    m_mouseOverDragArea = false;
    emit dragExited();
}

void ScreenTopDragWindow::dropEvent(QDropEvent* event)
{
    event->ignore();
}
