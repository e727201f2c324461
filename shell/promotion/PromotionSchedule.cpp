/*
 * Turns a stored launch count and two flags into one yes-or-no answer, updating the count on the
 * way.
 */
#include "PromotionSchedule.h"

#include "platform/os/UserDefaults.h"

#include <algorithm>

namespace PromotionSchedule {

bool isDueOnLaunch(UserDefaults& defaults)
{
    if (defaults.boolForKey(kDontShowAgainKey))
        return false;
    const qint64 launches = defaults.integerForKey(kLaunchCountKey);
    // Clamping before adding keeps an out-of-range count from overflowing: -5 is stored as 1, 900
    // as 4.
    defaults.setValue(kLaunchCountKey, std::clamp<qint64>(launches, 0, 3) + 1);
    return launches >= 2 || defaults.boolForKey(kHasShownKey);
}

} // namespace PromotionSchedule
