#pragma once

#include "platform/gui/Alert.h"

#include <QString>

#include <functional>
#include <vector>

// The application's alerts. None of them blocks: the alert stands in front of the application's other
// windows, the grid's included, and the caller goes on at once, so that no request that arrives or is
// being answered meanwhile waits for the user; what depends on the answer runs when it comes. Tests
// install a recorder that logs each alert and answers it at once with a scripted button, so no test
// ever waits on a dialog. Main thread only.
class AlertHelper
{
public:
    using Alert = ::Alert;
    using Style = Alert::Style;
    using Answer = Alert::Answer;

    // Answers an alert with the index of the button pressed, at once.
    using Presenter = std::function<int(const Alert&)>;

    static void showAlertWithTitle(const QString& title, const QString& message = {});
    static void showCriticalAlertWithTitle(const QString& title, const QString& message = {});
    // An alert with buttons of the caller's (one "OK" when none are given); the answer, when given,
    // runs once the user has pressed one.
    static void open(const Alert& alert, Answer answer = {});

    // Answers every alert in place of the window GuiHooks shows; an empty presenter puts that back.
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
