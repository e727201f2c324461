/*
 * Runs the action set on the button, or nothing if none is set.
 */
#include "LayerButton.h"

LayerButton::LayerButton(const QString& pictureName, bool dark, const QSizeF& pictureSize, QGraphicsItem* parent)
    : PictureLayer(pictureName, dark, pictureSize, parent)
{
}

void LayerButton::performAction()
{
    if (m_action)
        m_action();
}
