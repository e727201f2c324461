#include "EmbeddedTrayIcon.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <algorithm>

EmbeddedTrayIcon::EmbeddedTrayIcon(const QString& name, QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
    m_icon->setToolTip(name);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context)
            emit contextMenuRequested(QCursor::pos());
        else if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::MiddleClick)
            emit activated(QCursor::pos());
    });
}

EmbeddedTrayIcon::~EmbeddedTrayIcon() = default;

bool EmbeddedTrayIcon::isTrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool EmbeddedTrayIcon::isTrayItemWindow(const QWidget* window)
{
    // QSystemTrayIcon keeps the widget it embeds private; its class name is the one handle on it.
    return window && window->inherits("QSystemTrayIconSys");
}

void EmbeddedTrayIcon::show()
{
    m_icon->show();
    // The widget is made by show(); its first painting is when the tray has taken and shown it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isTrayItemWindow(window))
            window->installEventFilter(this);
    }
}

bool EmbeddedTrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Told once the painting has been put on the screen, which follows the event.
        QMetaObject::invokeMethod(this, &EmbeddedTrayIcon::drawn, Qt::QueuedConnection);
    }
    return false;
}

void EmbeddedTrayIcon::setIcon(const QImage& image)
{
    // The tray gives every icon a square and scales the picture into it: padded to a square first,
    // the picture keeps its proportions.
    const int side = std::max(image.width(), image.height());
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.setDevicePixelRatio(image.devicePixelRatio());
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage(QPointF((side - image.width()) / 2.0, (side - image.height()) / 2.0) / image.devicePixelRatio(),
                      image);
    painter.end();
    m_icon->setIcon(QIcon(QPixmap::fromImage(square)));
}

QRect EmbeddedTrayIcon::geometry() const
{
    return m_icon->geometry();
}
