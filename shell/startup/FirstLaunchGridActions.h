#pragma once

#include <QStringList>

// The grid a new user starts with: the Downloads folder, the desktop's image viewer, then a few
// actions of the catalogue, each at a fixed place in the actions category.
namespace FirstLaunchGridActions {

// The named actions in their places: "Email" first when the desktop has a mail handler.
QStringList actionNames(bool hasEmail);
// Asks the desktop in the background now for what create() needs to know (its image viewer and
// mail handler), so that these slow questions run beside the rest of the start-up, both at once.
void prefetch();
// Stores the grid actions without rebuilding the grid; what is missing on this machine is left out,
// and a named action that is missing leaves its place empty.
void create();

} // namespace FirstLaunchGridActions
