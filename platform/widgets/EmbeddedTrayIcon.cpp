#include "EmbeddedTrayIcon.h"

#include <QCursor>
#include <QPixmap>
#include <QSystemTrayIcon>

EmbeddedTrayIcon::EmbeddedTrayIcon(QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
{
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

void EmbeddedTrayIcon::show()
{
    m_icon->show();
}

void EmbeddedTrayIcon::setIcon(const QImage& image)
{
    m_icon->setIcon(QIcon(QPixmap::fromImage(image)));
}

QRect EmbeddedTrayIcon::geometry() const
{
    return m_icon->geometry();
}
