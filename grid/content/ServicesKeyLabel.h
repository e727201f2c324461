#pragma once

#include "grid/layers/Layer.h"

class TextLayer;

// The box over an icon that shows the key which runs it ("Ctrl+A" for "Add to Grid"): a dark,
// rounded, slightly translucent box above the icon's other badges. It never takes hits.
class ServicesKeyLabel : public Layer
{
    Q_OBJECT

public:
    static inline const QString kLayerName = QStringLiteral("ServicesKeyLabel");

    explicit ServicesKeyLabel(QGraphicsItem* parent = nullptr);

    // Sizes the box (in its parent's Qt coordinates) and shows the key in it.
    void displayLabel(const QString& key, const QRectF& frame);
    QString key() const;
    // The stored key as Linux users read it: the command glyph the special items store becomes "Ctrl+".
    static QString displayText(const QString& storedKey);

private:
    TextLayer* m_text;
};
