/*
 * Turns reported scroll positions into a tab change, answering only when the choice differs from
 * the current selection.
 */
#include "CatalogueTabTracking.h"

namespace CatalogueTabTracking {

std::optional<QString> tabForScrollPositions(const QHash<QString, int>& positions,
                                             int viewportHeight,
                                             const QString& selectedTab,
                                             bool hasAvailable)
{
    if (!positions.contains(kBottom) || !positions.contains(kAvailable))
        return std::nullopt;
    QString chosen;
    // The end is tested first because a short section can end in view with its header below the
    // top: end 500, header 300, height 600 gives Available.
    if (positions.value(kBottom) <= viewportHeight) {
        if (!hasAvailable)
            return std::nullopt;
        chosen = kAvailable;
    } else if (positions.value(kAvailable) >= 0) {
        chosen = kInstalled;
    } else {
        chosen = kAvailable;
    }
    if (chosen == selectedTab)
        return std::nullopt;
    return chosen;
}

} // namespace CatalogueTabTracking
