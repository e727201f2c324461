#pragma once

#include "grid/content/LayerButton.h"
#include "platform/core/SharedInstance.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

class Layer;
class MenuAltKeyWatcher;
class QAction;

// The gear button in the grid's top right corner and the application menu it pops up: settings,
// about, support, documentation, the introduction and quitting, and, while Alt is held with the menu
// open, "Action Console". The menu lasts; the grid makes a new button at every build. Main thread only.
class SettingsMenuController : public QObject, public SharedInstance<SettingsMenuController>
{
    Q_OBJECT

public:
    static inline const QString kButtonName = QStringLiteral("Settings Button");
    static constexpr qreal kGearPictureSide = 16;
    // The button stands over the grid layer's top right corner.
    static constexpr qreal kTopOffset = 21;
    static constexpr qreal kRightOffset = 9;
    // The menu's top-left corner, from the grid window's top right corner.
    static constexpr int kMenuLeftFromRight = 45;
    static constexpr int kMenuTop = 66;

    static SettingsMenuController& sharedSettingsMenuController() { return shared(); }
    ~SettingsMenuController() override;

    // A new gear button in that layer (the grid layer).
    void addSettingsMenuButton(Layer* layer, bool dark);
    void layoutButton();
    // The button's action: pops the menu up while the grid is open.
    void popupMenu();
    // Shows "Action Console" under "Settings..." while Alt is held, and removes it when not.
    void updateDebugConsoleMenuItemVisibility(bool altHeld);

    QMenu* settingsMenu() const { return m_settingsMenu; }
    LayerButton* settingsButton() const { return m_settingsButton; }
    QAction* debugConsoleItem() const { return m_debugConsoleItem; }

private:
    friend class SharedInstance<SettingsMenuController>;
    SettingsMenuController();

    void openDebugConsole();

    QMenu* m_settingsMenu;
    QAction* m_settingsItem;
    QAction* m_debugConsoleItem;
    QPointer<LayerButton> m_settingsButton;
};
