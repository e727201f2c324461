#pragma once

#include <QWidget>

class ClickableURLTextField;
class QLabel;
class QPushButton;
class QTableView;
class UserActionsController;
class UserActionsTable;

// The settings pane of the actions the user has installed: a title, the table of them, the buttons
// that remove, reveal, copy for editing and check them for updates, and a link to the action
// server's page of add-on actions. The server has no other page than its address, so the link leads
// there, and it is hidden while no usable address is set.
class UserActionsPane : public QWidget
{
    Q_OBJECT
public:
    explicit UserActionsPane(QWidget* parent = nullptr);
    ~UserActionsPane() override;

    QLabel* userActionsTitle() const { return m_userActionsTitle; }
    ClickableURLTextField* downloadActionsLink() const { return m_downloadActionsLink; }
    QTableView* userActionsTable() const { return m_userActionsTable; }
    QPushButton* removeUserScript() const { return m_removeUserScript; }
    QPushButton* revealUserScript() const { return m_revealUserScript; }
    QPushButton* editUserScript() const { return m_editUserScript; }
    QPushButton* checkForUpdates() const { return m_checkForUpdates; }
    UserActionsTable* table() const { return m_table; }
    UserActionsController* controller() const { return m_controller; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Points the link at the server's address as the setting holds it now, or hides it.
    void updateDownloadActionsLink();

    QLabel* m_userActionsTitle;
    ClickableURLTextField* m_downloadActionsLink;
    QTableView* m_userActionsTable;
    QPushButton* m_removeUserScript;
    QPushButton* m_revealUserScript;
    QPushButton* m_editUserScript;
    QPushButton* m_checkForUpdates;
    UserActionsTable* m_table;
    UserActionsController* m_controller;
};
