#pragma once

#include <QString>

// The "launch at login" choice: its setting, and the login item that carries it out. Launch applies
// the stored choice (AppDelegate); the General pane's switch applies the user's new one.
namespace LaunchAtLogin {

inline const QString kSettingKey = QStringLiteral("LaunchAtLogin");

// Adds or removes the application's login item; changes no setting itself. A failure is logged.
void apply(bool enabled);

} // namespace LaunchAtLogin
