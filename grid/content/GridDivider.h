#pragma once

#include "grid/layers/Layer.h"

class TextLayer;

// The line ("divider" picture) that heads a category (or the task-progress rows) with its name in capitals
// under its left end. The first divider draws no line while the special-actions section above it
// is collapsed.
class GridDivider : public Layer
{
    Q_OBJECT

public:
    static inline const QString kTaskProgressName = QStringLiteral("Task Progress");

    GridDivider(const QString& name, bool dark, QGraphicsItem* parent = nullptr);

    bool hideLine() const { return m_hideLine; }
    void setHideLine(bool hide);
    TextLayer* label() const { return m_label; }

protected:
    void paintLayer(QPainter* painter) override;
    void prepareLayerPainting() override;
    void sizeChanged() override;

private:
    bool m_dark;
    bool m_hideLine = false;
    TextLayer* m_label;
};
