#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The application's modal alerts. Tests install a recorder that logs each alert and answers it
// with a scripted button, so no test ever waits on a dialog.
class AlertHelper
{
public:
    enum class Style { Informational, Critical };

    struct Alert
    {
        Style style = Style::Informational;
        QString title;
        QString message; // empty when the alert has none
        QStringList buttons; // in the order shown, the first is the default
    };

    // Answers an alert with the index of the button pressed.
    using Presenter = std::function<int(const Alert&)>;

    static void showAlertWithTitle(const QString& title, const QString& message = {});
    static void showCriticalAlertWithTitle(const QString& title, const QString& message = {});
    // An alert with buttons of the caller's; returns the index of the pressed one.
    static int runAlert(const Alert& alert);

    // Replaces the QMessageBox presenter; an empty presenter restores it.
    static void setPresenter(Presenter presenter);
};

// Installs itself as the presenter while it lives and records every alert.
class AlertRecorder
{
public:
    AlertRecorder();
    ~AlertRecorder();

    // Answers given to the next alerts in turn; once used up, alerts are answered with button 0.
    void queueAnswer(int buttonIndex);
    const std::vector<AlertHelper::Alert>& alerts() const { return m_alerts; }
    void clear() { m_alerts.clear(); }

private:
    std::vector<AlertHelper::Alert> m_alerts;
    std::vector<int> m_answers;
};
