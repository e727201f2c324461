#pragma once

#include "shell/LaunchFixture.h"
#include "shell/settings/SettingsController.h"
#include "shell/settings/SettingsWindow.h"

#include <QWidget>

// A launched application (see LaunchFixture) whose settings window the test opens; the window and its
// controller are dropped with the fixture, so each test starts from a window never shown.
class SettingsFixture : public LaunchFixture
{
protected:
    SettingsFixture();
    ~SettingsFixture() override;

    SettingsController& settings() { return SettingsController::sharedSettingsController(); }
    SettingsWindow* window() { return settings().window(); }

    // The control of the window with that object name.
    template<typename T>
    T* control(const QString& name)
    {
        T* found = window() ? window()->findChild<T*>(name) : nullptr;
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // The grid built from the stored actions, as launch's queued build would make it.
    void buildGrid();
};
