#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/gridaction/GridAction.h"

#include <functional>

// Stores a new grid action for a catalogue entry, last in the actions category: the one way both the
// add-action menu (an action that needs no configuration) and the add window add to the grid, with
// the same alert when the database refuses it. Main thread only.
namespace GridActionAdder {

// Gives the grid action the entry's type, the actions category and the next free position, lets
// takeOptions (when given) take the pane's values over, and stores it. False when the database
// refused (the alert has been shown) or when takeOptions did (it has shown its own).
bool add(GridAction& gridAction,
         const ActionFile& actionFile,
         const std::function<bool(GridAction&)>& takeOptions = {});
// The alert for a grid action of the entry that could not be stored.
void showNotAdded(const ActionFile& actionFile);

} // namespace GridActionAdder
