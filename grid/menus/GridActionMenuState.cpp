/*
 * Reads what a grid icon's menu needs from the action, the Drop Bar controller and the clipboard
 * into one plain value. The kind is settled first and decides which further fields are filled; the
 * others keep the defaults from the struct. GridActionMenuBuilder relies on those defaults, for
 * instance on hasActionFile being false for a stack.
 */
#include "GridActionMenuState.h"

#include "grid/dropbar/DropbarController.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The two ids are tested before the types, so an action with the Drop Bar id counts as the item
// whatever its type says. Anything unmatched is an ordinary action.
GridActionMenuState::Kind kindOf(const GridAction& action)
{
    if (action.aId() == GridAction::kAddToGridId)
        return GridActionMenuState::Kind::AddToGrid;
    if (action.aId() == GridAction::kDropBarId)
        return GridActionMenuState::Kind::DropBarItem;
    if (action.type() == GridAction::kDropBarFilesType || action.type() == GridAction::kDropBarTextType)
        return GridActionMenuState::Kind::DropBarStack;
    return GridActionMenuState::Kind::GridAction;
}

bool clipboardOffersText()
{
    // mimeData() can return null, which counts as no text.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

GridActionMenuState GridActionMenuState::of(const GridAction& action, const DropbarController& dropbar)
{
    GridActionMenuState state;
    state.kind = kindOf(action);
    state.type = action.type();
    state.category = action.category();
    // An action without a stored "path" gives an empty string.
    state.path = action.extraVariables().value(QStringLiteral("path")).toString();
    switch (state.kind) {
    case Kind::AddToGrid:
        return state;
    case Kind::DropBarItem:
        state.numDropbars = dropbar.numDropbars();
        state.hasRenamedStacks = dropbar.hasRenamedStacks();
        state.clipboardHasText = clipboardOffersText();
        return state;
    case Kind::DropBarStack:
        state.showsQuestionMark = action.showQuestionMark();
        state.isTextStack = action.type() == GridAction::kDropBarTextType;
        // The stack is looked up by the action's own aId, in this and the next two calls.
        state.stackItemCount = dropbar.numItemsAtDropbarWithaId(action.aId());
        state.stackLocked = dropbar.isDropbarLockedWithaId(action.aId());
        state.stackRenamed = dropbar.isDropbarRenamedWithaId(action.aId());
        return state;
    case Kind::GridAction:
        break;
    }
    // Without an action file the flags in this block stay false, and the menu then reports the
    // file as missing.
    if (const ActionFilePtr file = action.actionFile()) {
        state.hasActionFile = true;
        state.isUserScript = file->isUserScript();
        state.isSharingService = file->isSharingService();
        state.isBuiltInAction = file->isBuiltInAction();
        state.usesSelectedItemNameAndIcon = file->useSelectedItemNameAndIcon();
        state.metaValidationFailed = file->metaValidationFailed();
        state.metaValidationErrors = file->metaValidationErrors();
    }
    // Read from the action itself, so a missing path is noticed even when there is no action file.
    state.isFolderOrApp = action.isFolderOrApp();
    state.referencedPathMissing = action.isReferencedPathMissing();
    return state;
}
