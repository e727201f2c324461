#pragma once

#include "library/catalogue/AddOnActionsView.h"

#include <QWidget>

// The settings pane's place for the add-on catalogue. The catalogue, with its network monitor and its
// rows, is made when the pane is first shown, never before: most runs never open it, and an idle
// application keeps nothing of it.
class AddOnActionsHostingView : public QWidget
{
    Q_OBJECT
public:
    explicit AddOnActionsHostingView(AddOnActionsView::Services services, QWidget* parent = nullptr);

    // The catalogue, once the pane has been shown.
    AddOnActionsView* hostingView() const { return m_hostingView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AddOnActionsView::Services m_services;
    AddOnActionsView* m_hostingView = nullptr;
};
