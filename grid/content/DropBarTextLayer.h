#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/layers/Layer.h"

// The face of a text stack: its last texts as a pile of small white cards, each showing the
// beginning of one text, the newest in front. The texts are the stack's grid action's "snippets",
// oldest first. It lies over its icon and reaches into the label's room below it.
class DropBarTextLayer : public Layer
{
    Q_OBJECT

public:
    explicit DropBarTextLayer(QGraphicsItem* parent = nullptr);

    const GridActionPtr& gridAction() const { return m_gridAction; }
    void setGridAction(GridActionPtr gridAction);
    // The grid's icon size, which sets the cards' step and text size whatever the layer's size.
    int iconSize() const { return m_iconSize; }
    void setIconSize(int iconSize);

protected:
    void paintLayer(QPainter* painter) override;
    void sizeChanged() override { update(); }

private:
    // The texts to draw, or nothing (logged) when the action does not carry them.
    std::optional<QStringList> snippets() const;

    GridActionPtr m_gridAction;
    int m_iconSize = 0;
};
