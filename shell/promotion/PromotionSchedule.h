#pragma once

#include <QString>

class UserDefaults;

// When the upgrade promotion opens at launch: a launch counter and two flags in the settings. With
// fresh settings it stays closed on the first two counted launches and opens on every later one, until
// the user ticks "Don't show again"; once it has been shown (on demand too) it opens on every launch.
namespace PromotionSchedule {

inline const QString kDontShowAgainKey = QStringLiteral("DontShowQuillbin5PromotionAgain");
inline const QString kLaunchCountKey = QStringLiteral("Quillbin5PromotionLaunchCount");
inline const QString kHasShownKey = QStringLiteral("HasShownQuillbin5Promotion");

// Counts this launch and answers whether the promotion opens. With "Don't show again" ticked nothing
// is read or written further. The stored count runs 1, 2, 3, 4 and stays at 4.
bool isDueOnLaunch(UserDefaults& defaults);

} // namespace PromotionSchedule
