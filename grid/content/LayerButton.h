#pragma once

#include "grid/content/PictureLayer.h"

#include <functional>

// A button of the grid drawn as a layer: the toolbar's toggle and pin and the icons' delete
// buttons. The grid's events view highlights it on a press and calls performAction() on release.
class LayerButton : public PictureLayer
{
    Q_OBJECT

public:
    LayerButton(const QString& pictureName, bool dark, const QSizeF& pictureSize, QGraphicsItem* parent = nullptr);

    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void performAction();

    bool unhighlightsOnMouseUp() const { return m_unhighlightsOnMouseUp; }
    void setUnhighlightsOnMouseUp(bool unhighlights) { m_unhighlightsOnMouseUp = unhighlights; }
    // The pin button's highlight shows whether the pinned grid is visible, not the press.
    bool isGridLockButton() const { return m_isGridLockButton; }
    void setIsGridLockButton(bool isGridLockButton) { m_isGridLockButton = isGridLockButton; }

private:
    std::function<void()> m_action;
    bool m_unhighlightsOnMouseUp = false;
    bool m_isGridLockButton = false;
};
