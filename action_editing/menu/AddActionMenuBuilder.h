#pragma once

#include "action_editing/menu/ModernMenuItemData.h"

#include <QCoreApplication>
#include <QStringList>

// The rows of the add-action menu, from the catalogue in its preferred order: the file actions, the
// "Built-in Actions" section with the rest of the application's actions, "Develop Action..." and "Get
// More Actions...", and, when the user installed any, the "Add-on Actions" section with those alone.
// The two script templates are never offered, nor "Move to Trash" while the grid holds one.
class AddActionMenuBuilder
{
    Q_DECLARE_TR_FUNCTIONS(AddActionMenuBuilder)

public:
    static constexpr QLatin1StringView kMoveToTrash {"Move to Trash"};

    // What the rows do when chosen, all sent to one target.
    struct Choices
    {
        QObject* target = nullptr;
        ModernMenuItemData::Action addAction;
        ModernMenuItemData::Action developAction;
        ModernMenuItemData::Action getMoreActions;
    };

    // The names the catalogue puts first, in this order.
    static QStringList preferredOrder(bool gridHoldsMoveToTrash);
    // entries: the catalogue as getActionsWithPreferredOrder(preferredOrder(...)) gives it.
    static ModernMenuItems build(const ActionFileList& entries, bool gridHoldsMoveToTrash, const Choices& choices);
    static QString getMoreActionsTitle() { return tr("Get More Actions..."); }
};
