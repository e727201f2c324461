/*
 * Sets how icons look and respond from the state of their actions: disabled, marked, darkened,
 * labelled with keys or jiggling. The functions keep no state; each walks the layers it is given
 * and writes to them or their utilities layers. The drag update runs the plain update first and
 * then only disables more, so running the plain update again ends the drag's effect.
 */
#include "GridIconStates.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/dispatch/DragAcceptance.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "platform/os/UserDefaults.h"

namespace {

const QString kJiggleDisabledKey = QStringLiteral("JiggleDisabled");

bool isMissingSource(const GridAction& action)
{
    const ActionFilePtr file = action.actionFile();
    // Only a special item may lack a file; it is then judged by its path and question mark alone.
    // Any other action without a file counts as missing outright, and one with a file also when
    // its metadata failed validation.
    if (!file && action.category() != GridAction::kSpecialItemsCategory)
        return true;
    const bool missing = action.isReferencedPathMissing() || action.showQuestionMark();
    return file ? file->metaValidationFailed() || missing : missing;
}

bool isStackType(const GridAction& action)
{
    return action.type() == GridAction::kDropBarFilesType || action.type() == GridAction::kDropBarTextType;
}

bool isAddToGridOrDropBarItem(const GridAction& action)
{
    const qint64 id = action.aId();
    return id == GridAction::kAddToGridId || id == GridAction::kDropBarId;
}

bool takesKeyLabelOutsideEditMode(const GridAction& action)
{
    const ActionFilePtr file = action.actionFile();
    if (!file || file->handlesClicked())
        return true;
    return DragAcceptance::isRunAppleScriptWithClickHandling(action);
}

// During a Services request the request decides, for the special items too: an icon that cannot
// take it is disabled and unlabelled.
bool takesServicesRequest(IconLayer& layer, const DragPasteboard& pasteboard)
{
    const GridAction& action = *layer.gridAction();
    const bool takes = DragAcceptance::canHandleDragForAction(action, pasteboard, false);
    // Acceptance alone decides whether the icon is enabled, while the label also needs a file that
    // handles drags, or no file. An icon can therefore end up enabled without a label.
    layer.setDisabled(!takes);
    const ActionFilePtr file = action.actionFile();
    return takes && (!file || file->handlesDragged());
}

} // namespace

void GridIconStates::updateLayersDisabledAndUtilities(const QList<IconLayer*>& layers)
{
    for (IconLayer* layer : layers) {
        const GridAction& action = *layer->gridAction();
        const bool missing = isMissingSource(action);
        layer->setDisabled(missing);
        layer->setShouldShowQuestionMark(missing);
        UtilitiesLayer* utilities = layer->utilitiesLayer();
        utilities->toggleRequiredUtilitiesLayers();
        // A text stack's darkening belongs on its text card, which draws itself; a files stack darkens
        // its icon.
        if (isStackType(action) && action.aId() != GridAction::kDropBarId) {
            // The highlight is taken off as well as put on, since the same layers are refreshed
            // again after a lock has changed.
            if (utilities->shouldDrawLockIcon())
                layer->addLockedHighlight();
            else
                layer->removeLockedHighlight();
        }
    }
}

void GridIconStates::updateLayersDisabledForDrag(const QList<IconLayer*>& layers,
                                                 const DragPasteboard& pasteboard,
                                                 bool fromWithinQuillbin)
{
    // Clears what an earlier drag disabled. The loop below never enables, so an icon with a
    // missing source stays disabled even if it could take the drag.
    updateLayersDisabledAndUtilities(layers);
    for (IconLayer* layer : layers) {
        if (!DragAcceptance::canHandleDragForAction(*layer->gridAction(), pasteboard, fromWithinQuillbin))
            layer->setDisabled(true);
    }
}

void GridIconStates::showServicesKeyLabels(const QList<IconLayer*>& layers, const KeyLabelRequest& request)
{
    for (IconLayer* layer : layers) {
        const GridAction& action = *layer->gridAction();
        // takesServicesRequest() also enables or disables the icon, so this does more than pick
        // labels. Without a request, edit mode labels every icon but "Add to Grid" and the Drop
        // Bar item.
        const bool labelled = request.servicesRequest
            ? takesServicesRequest(*layer, request.servicesPasteboard)
            : !isAddToGridOrDropBarItem(action) && (request.inEditMode || takesKeyLabelOutsideEditMode(action));
        if (labelled)
            layer->utilitiesLayer()->addServicesKeyLabel(request.position);
    }
}

void GridIconStates::hideServicesKeyLabels(const QList<IconLayer*>& layers, bool fade)
{
    for (IconLayer* layer : layers)
        layer->utilitiesLayer()->removeServicesKeyLabel(fade);
}

void GridIconStates::startJiggle(const QList<IconLayer*>& layers)
{
    const bool jiggleDisabled = UserDefaults::standardUserDefaults().boolForKey(kJiggleDisabledKey);
    for (IconLayer* layer : layers)
        layer->startJiggle(jiggleDisabled);
}

void GridIconStates::stopJiggle(const QList<IconLayer*>& layers)
{
    for (IconLayer* layer : layers)
        layer->stopJiggle();
}
