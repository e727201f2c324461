#pragma once

#include "grid/menus/RecentlySharedButton.h"
#include "platform/core/SharedInstance.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

class Layer;

// The grid's "Recently Shared" button and its menu over the remembered results: choosing one puts it
// on the clipboard again and says so in a notification. The button shows only while there is
// something to list and no status line takes its place. The grid makes a new button at every build;
// the menu follows every change of the list. Main thread only.
class RecentlySharedMenuController : public QObject, public SharedInstance<RecentlySharedMenuController>
{
    Q_OBJECT

public:
    static inline const QString kButtonName = QStringLiteral("Recently Shared");
    // The button hangs this far over the grid layer's top edge, just left of its centre.
    static constexpr qreal kTopOffset = 14;
    static constexpr qreal kCentreOffset = -8;

    static RecentlySharedMenuController& sharedRecentlySharedMenuController() { return shared(); }
    ~RecentlySharedMenuController() override;

    // A new button in that layer (the grid layer).
    void addRecentlySharedMenuButton(Layer* layer, bool dark);
    // Puts the button over its superlayer's top edge again, after that changed size.
    void layoutButton();
    // Builds the menu from the list and shows or hides the button.
    void updatePopupMenu();
    // The button's action: pops the menu up under the button while the grid is open.
    void popupMenu();
    // The action of an entry of the menu.
    void redoPbCopy(const QVariantMap& entry);
    // The action of "Clear Menu".
    void clearMenu();

    RecentlySharedButton* recentlySharedButton() const { return m_recentlySharedButton; }
    QMenu* recentlySharedMenu() const { return m_recentlySharedMenu; }

private:
    friend class SharedInstance<RecentlySharedMenuController>;
    RecentlySharedMenuController();

    void updateButtonVisibility();

    QPointer<RecentlySharedButton> m_recentlySharedButton;
    QPointer<QMenu> m_recentlySharedMenu;
};
