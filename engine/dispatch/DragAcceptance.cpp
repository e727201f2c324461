/*
 * Decides whether a grid item takes a drag by matching the pasteboard's type names against the
 * item's kind and its catalogue entry. The event overload wraps the live data and hands over to
 * the main one, which tries refusals and special items first, then ordinary actions, then
 * clipboard images. Nothing is stored here, but the answer for inside drags also depends on the
 * last Drop Bar id dragged from, read through EngineHooks.
 */
#include "DragAcceptance.h"

#include "engine/EngineHooks.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/gridaction/GridAction.h"
#include "engine/gridaction/OptionValues.h"

#include <QDropEvent>
#include <QFileInfo>

namespace {

const QString kRunAppleScript = QStringLiteral("Run AppleScript");
const QString kHandlesOption = QStringLiteral("handles_option");

bool isRunAppleScript(const GridAction& action)
{
    const ActionFilePtr actionFile = action.actionFile();
    return actionFile && actionFile->actionName() == kRunAppleScript;
}

// The option's integer value; nothing when it is absent.
std::optional<qint64> handlesOption(const GridAction& action)
{
    const QVariantMap& options = action.extraVariables();
    // Absence is kept apart from a stored 0, so a missing option never compares equal to a number.
    if (!options.contains(kHandlesOption))
        return std::nullopt;
    return OptionValues::integerValue(options.value(kHandlesOption));
}

} // namespace

QStringList DragAcceptance::validFileDragTypes()
{
    return PasteboardTypes::promisedFileTypes() << PasteboardTypes::kFileURLType;
}

QStringList DragAcceptance::validTextDragTypes()
{
    return {PasteboardTypes::kStringType};
}

bool DragAcceptance::typesMeet(const QStringList& types, const QStringList& list)
{
    // One shared type is enough; an empty list on either side gives false.
    for (const QString& type : types)
        if (list.contains(type))
            return true;
    return false;
}

bool DragAcceptance::canHandleDragForAction(const GridAction& action, const QDropEvent& event)
{
    if (!event.mimeData())
        return false;
    // The borrowed pasteboard lives only for this call, so hovering copies no data. A drag from
    // another program has no source object, which makes the last argument false.
    return canHandleDragForAction(action, DragPasteboard::referencing(*event.mimeData()), event.source() != nullptr);
}

bool DragAcceptance::canHandleDragForAction(const GridAction& action,
                                            const DragPasteboard& pasteboard,
                                            bool fromWithinQuillbin)
{
    const QStringList types = pasteboard.types();
    // Tested before everything else, so this type is refused even by Add to Grid and even when
    // files come with it.
    if (types.contains(PasteboardTypes::kActionPboardType))
        return false;
    // A failed test here is not a refusal; the item still goes through the checks below.
    if (action.aId() == GridAction::kAddToGridId && addToGridCanHandlePasteboard(pasteboard))
        return true;

    const bool carriesFiles = typesMeet(types, validFileDragTypes());
    const bool carriesText = typesMeet(types, validTextDragTypes());
    const bool filesTarget = action.type() == GridAction::kDropBarFilesType;
    const bool textTarget = action.type() == GridAction::kDropBarTextType;
    if (fromWithinQuillbin) {
        // A stack never takes itself, and the Drop Bar item nothing from inside.
        const bool ownSource = action.aId() <= GridAction::kDropBarId
            || action.aId() == EngineHooks::shared().dropbar.lastDropbarIdDraggedFrom();
        // Inside drags carrying both files and text suit either kind of stack. An own source is
        // not refused outright: it only misses this shortcut and can still be accepted by its
        // catalogue entry below.
        if (!ownSource && ((carriesFiles && filesTarget) || (carriesText && textTarget)))
            return true;
    } else {
        if (carriesFiles && filesTarget)
            return true;
        // Files win over text for outside drags: one carrying both is taken by a files stack but
        // not by a text stack, nor here by the Drop Bar item.
        if (carriesText && !carriesFiles && (textTarget || action.aId() == GridAction::kDropBarId))
            return true;
    }

    if (canHandleFileDragWithTypes(types, action) || canHandleTextDragWithTypes(types, action))
        return true;
    // A key that runs an item on the clipboard: every item takes an image there (the Drop Bar alone
    // then does something with it).
    return pasteboard.isGeneralPasteboard() && typesMeet(types, PasteboardTypes::imageTypes());
}

bool DragAcceptance::addToGridCanHandlePasteboard(const DragPasteboard& pasteboard)
{
    if (!pasteboard.types().contains(PasteboardTypes::kFileURLType))
        return false;
    static const QStringList installable {QStringLiteral("desktop"), QStringLiteral("qbbundle"),
                                          QStringLiteral("quillbin")};
    for (const QUrl& url : pasteboard.fileURLs()) {
        // One suitable file is enough, whatever else is in the drag. Folders pass under any name,
        // and the suffix is compared in lower case, so "Tool.QBBUNDLE" matches.
        const QFileInfo info(url.toLocalFile());
        if (info.isDir() || installable.contains(info.suffix().toLower()))
            return true;
    }
    return false;
}

bool DragAcceptance::canHandleFileDragWithTypes(const QStringList& types, const GridAction& action)
{
    const ActionFilePtr actionFile = action.actionFile();
    if (!actionFile)
        return false;
    // Run AppleScript can qualify through its item's option even when its catalogue entry declares
    // no file handling. A missing referenced path or failed metadata validation still rules the
    // item out.
    return (actionFile->handlesFilesDragType() || isRunAppleScriptWithDragHandling(action))
        && typesMeet(types, validFileDragTypes()) && !action.isReferencedPathMissing()
        && !actionFile->metaValidationFailed();
}

bool DragAcceptance::canHandleTextDragWithTypes(const QStringList& types, const GridAction& action)
{
    const ActionFilePtr actionFile = action.actionFile();
    if (!actionFile)
        return false;
    // Text that travels with an image type is not treated as a text drag, so such a drag is turned
    // down here.
    return actionFile->handlesTextDragType() && typesMeet(types, validTextDragTypes())
        && !typesMeet(types, PasteboardTypes::imageTypes()) && !action.isReferencedPathMissing()
        && !actionFile->metaValidationFailed();
}

bool DragAcceptance::isRunAppleScriptWithDragHandling(const GridAction& action)
{
    // Only a stored 1 counts; an absent option compares unequal and gives false.
    return isRunAppleScript(action) && handlesOption(action) == 1;
}

bool DragAcceptance::canHandleClickForAction(const GridAction& action)
{
    // The item is not consulted, so drawing or clicking code cannot use this to find items that
    // are unable to run.
    Q_UNUSED(action)
    return true;
}

bool DragAcceptance::isRunAppleScriptWithClickHandling(const GridAction& action)
{
    if (!isRunAppleScript(action))
        return false;
    // Clicks are the default: no option or 0 gives true, while 1, the value for drags, gives
    // false.
    return !action.extraVariables().contains(kHandlesOption) || handlesOption(action) == 0;
}
