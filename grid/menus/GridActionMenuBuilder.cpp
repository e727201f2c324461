/*
 * Turns a snapshot of an icon's state into a flat list of menu rows and, as a second step, narrows
 * that list to what shows with or without Alt. The order in which rows are appended is the order
 * of the menu, so each helper adds its rows at the point where it is called. The kind of icon
 * picks the middle part; the script and removal rows follow from flags that keep their false
 * defaults for the kinds they don't concern. Nothing here reads live objects or keeps state
 * between calls. The filter pairs an alternate with its normal row purely by position, so the two
 * must stay next to each other.
 */
#include "GridActionMenuBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>

using Command = GridActionMenuCommand;
using Kind = GridActionMenuState::Kind;

namespace {

// Compared as they stand with the action's type, so these two are not translated.
const QString kOpenUrlType = QStringLiteral("Open URL");
const QString kRunShortcutType = QStringLiteral("Run Shortcut");
// Applications are desktop entries here.
const QString kApplicationSuffix = QStringLiteral("desktop");

// A free function, so that the helpers can translate without a QObject; its strings share the one
// context "GridActionMenu".
QString tr(const char* text)
{
    return QCoreApplication::translate("GridActionMenu", text);
}

class Rows
{
public:
    void add(const QString& title, Command command = Command::None, const QKeySequence& shortcut = {})
    {
        m_entries.append({title, command, shortcut, false, false});
    }
    void addAlternate(const QString& title, Command command) { m_entries.append({title, command, {}, false, true}); }
    void addSeparator() { m_entries.append({{}, Command::None, {}, true, false}); }
    // Moves the list out, so it is the last call on a Rows object.
    QList<GridActionMenuEntry> take() { return std::move(m_entries); }

private:
    QList<GridActionMenuEntry> m_entries;
};

bool hasProblems(const GridActionMenuState& state)
{
    return !state.hasActionFile || state.referencedPathMissing || state.metaValidationFailed;
}

// Called when hasProblems() holds, which guarantees at least one row above the closing separator.
// The rows keep Command::None, and several problems can be listed together.
void addProblems(const GridActionMenuState& state, Rows& rows)
{
    if (!state.hasActionFile)
        rows.add(tr("Action file not found"));
    if (state.referencedPathMissing) {
        const QFileInfo chosen(state.path);
        if (state.type == kOpenUrlType) {
            rows.add(tr("Configured path not found"));
        } else {
            // completeBaseName() cuts just the last suffix: "org.sample.Editor.desktop" is shown
            // as 'org.sample.Editor'. A folder keeps its full last path component.
            const QString what = chosen.suffix() == kApplicationSuffix
                ? tr("application '%1'").arg(chosen.completeBaseName())
                : tr("folder '%1'").arg(chosen.fileName());
            rows.add(tr("Chosen %1 not found").arg(what));
        }
    }
    if (state.hasActionFile && state.metaValidationFailed) {
        // Each error is taken to end in a newline: "a\nb\n" splits into "a", "b" and an empty
        // rest, which is dropped. Empty text still splits into one empty part, so removeLast() has
        // something to remove and the heading stands alone, in the singular.
        QStringList errors = state.metaValidationErrors.split(QLatin1Char('\n'));
        errors.removeLast();
        rows.add(tr("Metadata Validation Error%1").arg(errors.size() > 1 ? QStringLiteral("s") : QString()));
        for (const QString& error : std::as_const(errors))
            rows.add(error);
    }
    rows.addSeparator();
}

// True when the stack's sources are all there, so that its file commands follow.
bool addStackRows(const GridActionMenuState& state, Rows& rows)
{
    if (state.showsQuestionMark) {
        rows.add(state.stackItemCount < 2 ? tr("Source file not found") : tr("One or more source files not found"));
        return false;
    }
    const QString plural = state.stackItemCount >= 2 ? QStringLiteral("s") : QString();
    // The row offers the opposite of the present lock state.
    if (state.stackLocked)
        rows.add(tr("Unlock Item") + plural, Command::UnlockDropbarItems);
    else
        rows.add(tr("Lock Item") + plural, Command::LockDropbarItems);
    if (state.stackItemCount > 1)
        rows.add(tr("Separate Items"), Command::SeparateDropbarItems);
    // Text stacks get neither naming row.
    if (!state.isTextStack) {
        rows.add(tr("Name Stack"), Command::RenameStack, QKeySequence(Qt::Key_Return));
        if (state.stackRenamed)
            rows.add(tr("Reset Stack Name"), Command::ResetStackName);
    }
    rows.addSeparator();
    rows.add(tr("Quick Look"), Command::QuickLook, QKeySequence(Qt::Key_Space));
    return true;
}

void addDropBarItemRows(const GridActionMenuState& state, Rows& rows)
{
    // The thresholds build on each other: with two drop bars only clearing is offered, with three
    // combining as well.
    if (state.numDropbars >= 2)
        rows.add(tr("Clear Drop Bars"), Command::RemoveDropbars);
    if (state.numDropbars >= 3)
        rows.add(tr("Combine all Items to Stack"), Command::CombineAllItemsToStack);
    if (state.hasRenamedStacks)
        rows.add(tr("Reset Stack Names"), Command::ResetAllStackNames);
    if (state.clipboardHasText) {
        rows.addSeparator();
        rows.add(tr("Add Text On Clipboard"), Command::AddTextToDropbarFromClipboard);
    }
}

// Actions with a script of their own. Drop Bar kinds never qualify, because
// GridActionMenuState::of() leaves hasActionFile false for them.
bool isScriptAction(const GridActionMenuState& state)
{
    return state.hasActionFile && !state.isSharingService && !state.isBuiltInAction;
}

} // namespace

namespace GridActionMenuBuilder {

QList<GridActionMenuEntry> entries(const GridActionMenuState& state)
{
    if (state.kind == Kind::AddToGrid)
        return {};
    Rows rows;
    const bool dropBarType = state.kind != Kind::GridAction;
    // Drop Bar kinds must skip this check: they carry no action file, which hasProblems() would
    // report as a missing one.
    if (!dropBarType && hasProblems(state))
        addProblems(state, rows);

    bool stackWithSources = false;
    switch (state.kind) {
    case Kind::GridAction:
        rows.add(tr("Edit"), Command::Edit);
        if (state.type == kRunShortcutType)
            rows.add(tr("View in Shortcuts"), Command::ViewInShortcuts);
        break;
    case Kind::DropBarStack:
        stackWithSources = addStackRows(state, rows);
        break;
    case Kind::DropBarItem:
        addDropBarItemRows(state, rows);
        break;
    // Already answered by the return at the top; listed so that the switch names every Kind.
    case Kind::AddToGrid:
        break;
    }

    // A stack with missing sources falls through to the second condition, which fails for it
    // because both of its first two flags stay false outside Kind::GridAction.
    if (stackWithSources) {
        rows.add(tr("Show in File Manager"), Command::ShowStackInFinder);
        rows.addSeparator();
        rows.add(tr("Copy to Clipboard"), Command::CopyItem);
    } else if ((state.isFolderOrApp || state.usesSelectedItemNameAndIcon) && !state.referencedPathMissing
               && state.category == GridAction::kFoldersCategory) {
        rows.add(tr("Show in File Manager"), Command::ShowInFinder);
    }

    if (isScriptAction(state)) {
        rows.addSeparator();
        if (state.isUserScript)
            rows.add(tr("Modify Action"), Command::EditScript);
        rows.add(tr("Duplicate and Modify"), Command::CopyAndEditScript);
    }

    // The Drop Bar item has no removal row, so dropBarType can only mean a stack here, and only a
    // stack's row carries Backspace.
    if (state.kind != Kind::DropBarItem) {
        rows.addSeparator();
        rows.add(tr("Remove"), Command::Remove, dropBarType ? QKeySequence(Qt::Key_Backspace) : QKeySequence());
        // Must directly follow "Remove": visibleEntries() swaps an alternate with whatever row
        // stands before it.
        if (isScriptAction(state) && state.isUserScript)
            rows.addAlternate(tr("Remove and Delete Bundle"), Command::RemoveAndDeleteBundle);
    }
    return rows.take();
}

QList<GridActionMenuEntry> visibleEntries(const QList<GridActionMenuEntry>& entries, bool altHeld)
{
    QList<GridActionMenuEntry> visible;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const GridActionMenuEntry& entry = entries.at(index);
        // With Edit, Remove and the alternate "Remove and Delete Bundle", holding Alt gives Edit
        // and the alternate; without Alt it gives Edit and Remove. The bounds check comes first
        // because the last row has no successor.
        const bool hasAlternate = index + 1 < entries.size() && entries.at(index + 1).alternate;
        if (entry.alternate ? altHeld : !(hasAlternate && altHeld))
            visible.append(entry);
    }
    return visible;
}

} // namespace GridActionMenuBuilder
