#pragma once

#include <QString>

// The names of what an action accepts, shared by the catalogue, the drop handling and the grid.
namespace DragTypes {

inline const QString QBFilesDragType = QStringLiteral("QBFilesDragType");
inline const QString QBTextDragType = QStringLiteral("QBTextDragType");
// Only ever read back from an action that accepts no drag type.
inline const QString QBNoDragType = QStringLiteral("QBNoDragType");

} // namespace DragTypes
