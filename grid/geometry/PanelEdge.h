#pragma once

// The screen edge of the panel that holds the tray item. The grid hangs from a top panel; over a
// bottom panel it opens upwards, mirrored, so that its arrow and its growth point at the item.
enum class PanelEdge {
    Top,
    Bottom,
};
