/*
 * Carries a new action from template to grid in steps: find a template, check the header, install,
 * then place and edit. No state is kept between them; the action's name is the link, looked up in
 * the shared parser's catalogue. Since install() reports no result, addToGridAndEdit() must run
 * after it and judges success by whether the name can now be found.
 */
#include "DevelopActionMaker.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/ActionNameRule.h"
#include "engine/database/GridDatabase.h"
#include "platform/gui/AlertHelper.h"

namespace {

const QString kRubyTemplate = QStringLiteral("Custom Action Ruby Template");
const QString kPythonTemplate = QStringLiteral("Custom Action Python Template");

} // namespace

ActionFilePtr DevelopActionMaker::templateForLanguage(const QString& language)
{
    // Any language other than the two known ones yields an empty name, which skips the lookup and
    // ends in the same alert as a missing template.
    const QString templateName = language == kRuby ? kRubyTemplate : language == kPython ? kPythonTemplate : QString();
    ActionFilePtr actionFile
        = templateName.isEmpty() ? nullptr : ActionFileParser::sharedActionFileParser().getActionWithType(templateName);
    if (!actionFile)
        AlertHelper::showCriticalAlertWithTitle(tr("Could not find action template."),
                                                tr("You should re-install Quillbin."));
    return actionFile;
}

bool DevelopActionMaker::passesChecks(const DevelopActionHeader& header)
{
    // The first failing test sets the message and the rest are skipped, so the user sees one
    // problem at a time. A click-only action passes without a file or text type, while a drag
    // action needs at least one.
    QString problem;
    if (!header.supportsDrags && !header.supportsClicks)
        problem = tr("Action must handle at least one event.");
    else if (header.supportsDrags && !header.supportsFiles && !header.supportsText)
        problem = tr("Action must handle at least one dragging type.");
    else if (ActionFileParser::sharedActionFileParser().getActionWithType(header.name))
        problem = tr("An action already exists with the same name. Action names must be unique.");
    else if (!ActionNameRule::isPlainFileName(header.name))
        problem = tr("Action names cannot contain \"/\" or begin with \".\".");
    if (problem.isEmpty())
        return true;
    AlertHelper::showCriticalAlertWithTitle(problem);
    return false;
}

void DevelopActionMaker::install(const ActionFile& source, const DevelopActionHeader& header, bool includeComments)
{
    // A bundle is installed as a whole, a single script by its own path.
    const QString path = source.isBundle() ? source.bundlePath() : source.taskPath();
    const EngineHooks::Library& library = EngineHooks::shared().library;
    // The last argument is the reverse of includeComments: keeping the comments passes false.
    library.addActionBundleOrScriptWithPath(path, true, header.text(source), header.name, !includeComments);
}

void DevelopActionMaker::addToGridAndEdit(const QString& name,
                                          const GridActionPtr& copiedFrom,
                                          const EditScriptHandler& editScript)
{
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    // Must come before the lookup, or the catalogue could still be the one read before the
    // install.
    parser.invalidateActionsCache();
    // A failed install has already told the user why; there is nothing to add or open.
    const ActionFilePtr installed = parser.getActionWithType(name);
    // The name must lead to a user script; an entry of another kind is left alone.
    if (!installed || !installed->isUserScript())
        return;

    if (copiedFrom) {
        const GridActionPtr copy = copiedFrom->copy();
        // The count is taken before create(), so the copy itself is not in it: with five actions
        // present, the position is 5.
        copy->setPosition(GridDatabase::sharedGridDatabase().getNumActionsForCategoryId(GridAction::kActionsCategory));
        copy->setName(name);
        copy->setType(name);
        copy->setCategory(GridAction::kActionsCategory);
        copy->setServicesKey(GridAction::defaultServicesKeyForName(name));
        // Name, type, category, position and services key are all set before this call, so the
        // item is never created under the original's identity.
        copy->create();
        if (const ActionFilePtr entry = copy->actionFile())
            editScript(*entry);
        return;
    }
    // Set before the entry is handed to addAction, so that the flag is in place when the hook
    // reads it.
    installed->setSkipConfig(true);
    EngineHooks::shared().editing.addAction(installed);
    editScript(*installed);
}
