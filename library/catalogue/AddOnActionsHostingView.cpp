/*
 * Builds the catalogue view inside a margin-free pane on the first show event and keeps that child
 * for later shows, which it handles by itself.
 */
#include "AddOnActionsHostingView.h"

#include <QVBoxLayout>

AddOnActionsHostingView::AddOnActionsHostingView(AddOnActionsView::Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void AddOnActionsHostingView::showEvent(QShowEvent* event)
{
    if (!m_hostingView) {
        m_hostingView = new AddOnActionsView(m_services, this);
        layout()->addWidget(m_hostingView);
    }
    QWidget::showEvent(event);
}
