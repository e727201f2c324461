#pragma once

// Holding Shift slows an opening or closing of the grid down, unless the one who asked for it chose
// the normal pace (a shortcut or a key that may itself include Shift).
enum class GridAnimationPace { FollowShift, Normal };
