#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Which tab the catalogue's scroll position selects. Each section header and the list's end report
// their top edge below the top of the visible area (negative once scrolled above it) under the names
// "Installed", "Available" and "Bottom".
namespace CatalogueTabTracking {

inline const QString kInstalled = QStringLiteral("Installed");
inline const QString kAvailable = QStringLiteral("Available");
inline const QString kBottom = QStringLiteral("Bottom");

// The tab to select, or nothing to leave the selection as it is: "Available" once the end of the list
// is in view (when there is anything available) or its header has passed above the top edge,
// "Installed" while that header is at or below it. Without an Available section the tab never moves.
std::optional<QString> tabForScrollPositions(const QHash<QString, int>& positions,
                                             int viewportHeight,
                                             const QString& selectedTab,
                                             bool hasAvailable);

} // namespace CatalogueTabTracking
