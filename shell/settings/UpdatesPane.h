#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The settings' Updates pane: the installed version, when the last check ran, whether and how often
// Quillbin checks on its own, whether betas count, and a button to check now. The controls show the
// settings as they were at the last prepareUpdatesPanel(): when made, and at every switch to the
// pane from the toolbar.
class UpdatesPane : public QWidget
{
    Q_OBJECT
public:
    explicit UpdatesPane(QWidget* parent = nullptr);

    void prepareUpdatesPanel();
    void updateLastCheckTime();

private:
    void addInterval(const QString& title, qint64 seconds);

    QLabel* m_lastCheckedTime;
    QLabel* m_currentVersion;
    QComboBox* m_intervalSelector;
    QCheckBox* m_automaticallyCheckForUpdates;
    QCheckBox* m_showBetaVersions;
    QPushButton* m_checkForUpdates;
};
