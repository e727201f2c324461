#pragma once

#include "action_editing/menu/ModernMenuItemData.h"
#include "platform/core/SharedInstance.h"

#include <QObject>

#include <memory>

class ModernActionMenuController;

// The grid's add-action menu: every action the user can add, under their sections, then "Develop
// Action..." and "Get More Actions...". The grid's "+" button and its "Add to Grid" item open it;
// choosing an action adds it to the grid. Nothing of the menu is made before it first opens, and its
// rows are built again at every opening and after every choice, so they show the catalogue and the
// grid as they are then. Main thread only.
class AddActionMenuController : public QObject, public SharedInstance<AddActionMenuController>
{
    Q_OBJECT

public:
    // Where the menu's top-left corner goes, from the top-left corner of the grid's view.
    static constexpr int kMenuLeft = 25;
    static constexpr int kMenuTop = 57;

    static AddActionMenuController& sharedAddActionMenuController() { return shared(); }
    // The menu when it was ever opened, else nothing: asking whether it is visible makes nothing.
    static AddActionMenuController* existing();

    ~AddActionMenuController() override;

    // Opens the menu beside the grid's "+" button while the grid is open; otherwise the button only
    // loses its highlight. Opening it while it is open closes it.
    void popupMenu();
    bool isMenuVisible() const;
    void hideMenu();

    void addAction(const ModernMenuItemPtr& item);
    void developAction();
    void getMoreActions();

    ModernActionMenuController& modernMenuController() { return *m_modernMenuController; }

    // Builds the rows again from the catalogue and the grid.
    void prepareModernActionMenu();

private:
    // The popup closed: the "+" button loses its highlight.
    void menuDidClose();

    friend class SharedInstance<AddActionMenuController>;
    AddActionMenuController();

    std::unique_ptr<ModernActionMenuController> m_modernMenuController;
};
