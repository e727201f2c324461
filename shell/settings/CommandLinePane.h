#pragma once

#include "shell/settings/CmdLineToolLink.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The settings' Command Line pane: whether qb is linked into the user's PATH, and the button that
// links it. The status is read again each time the pane is shown and after each install.
class CommandLinePane : public QWidget
{
    Q_OBJECT
public:
    explicit CommandLinePane(QWidget* parent = nullptr);
    CommandLinePane(CmdLineToolLink link, QWidget* parent);

    bool isInstalled() const { return m_isInstalled; }
    void refreshStatus();
    void installTool();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CmdLineToolLink m_link;
    bool m_isInstalled = false;
    QPushButton* m_installButton;
    QLabel* m_statusDot;
    QLabel* m_statusText;
    QLabel* m_pathHint;
};
