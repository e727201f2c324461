#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class UserActionsController;
class UserActionsTable;

// The settings pane of the actions the user has installed: a title, the table of them and the
// buttons that remove, reveal, copy for editing and check them for updates.
class UserActionsPane : public QWidget
{
    Q_OBJECT
public:
    explicit UserActionsPane(QWidget* parent = nullptr);
    ~UserActionsPane() override;

    QLabel* userActionsTitle() const { return m_userActionsTitle; }
    QTableView* userActionsTable() const { return m_userActionsTable; }
    QPushButton* removeUserScript() const { return m_removeUserScript; }
    QPushButton* revealUserScript() const { return m_revealUserScript; }
    QPushButton* editUserScript() const { return m_editUserScript; }
    QPushButton* checkForUpdates() const { return m_checkForUpdates; }
    UserActionsTable* table() const { return m_table; }
    UserActionsController* controller() const { return m_controller; }

private:
    QLabel* m_userActionsTitle;
    QTableView* m_userActionsTable;
    QPushButton* m_removeUserScript;
    QPushButton* m_revealUserScript;
    QPushButton* m_editUserScript;
    QPushButton* m_checkForUpdates;
    UserActionsTable* m_table;
    UserActionsController* m_controller;
};
