#include "Quillbin5PromotionWindow.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWindow>

Quillbin5PromotionWindow::Quillbin5PromotionWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(kObjectName);
    setWindowTitle(tr("Quillbin 5 Now Available", "Quillbin 5 promotion title"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Quillbin5PromotionWindow::setContent(QWidget* content)
{
    // A close may come from a click inside the content, which must not end under that click's handler.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void Quillbin5PromotionWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closing();
}

// The window moves when dragged by its background, as it has no title text to grab.
void Quillbin5PromotionWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    QWidget::mousePressEvent(event);
}
