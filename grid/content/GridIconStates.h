#pragma once

#include "engine/dispatch/DragPasteboard.h"

#include <QList>

class IconLayer;

// The states of a grid's icons, refreshed from the model on every build and whenever it changes:
// the missing-source look, the badges, the locked stacks' darkening, the key labels and edit mode.
namespace GridIconStates {

struct KeyLabelRequest
{
    bool inEditMode = false;
    // The grid was opened for a Services request: only icons that can take what it brought are
    // enabled and labelled.
    bool servicesRequest = false;
    DragPasteboard servicesPasteboard;
    // "ServiceKeyOverlaysPosition".
    int position = 0;
};

// No drag is under way: an icon is disabled exactly when its source is missing.
void updateLayersDisabledAndUtilities(const QList<IconLayer*>& layers);
// A drag is over the grid: an icon is also disabled when it cannot take what is dragged.
void updateLayersDisabledForDrag(const QList<IconLayer*>& layers,
                                 const DragPasteboard& pasteboard,
                                 bool fromWithinQuillbin);
void showServicesKeyLabels(const QList<IconLayer*>& layers, const KeyLabelRequest& request);
// fade: outside edit mode and slider resizes the labels fade out.
void hideServicesKeyLabels(const QList<IconLayer*>& layers, bool fade);
void startJiggle(const QList<IconLayer*>& layers);
void stopJiggle(const QList<IconLayer*>& layers);

} // namespace GridIconStates
