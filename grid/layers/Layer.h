#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QList>
#include <QPointer>
#include <QString>

class DarkenEffect;

// A node of a grid's drawing: a named rectangle in its parent (Qt's item coordinates: origin top
// left, y down; convert geometry with YUpSpace) with a z order, hidden flag, opacity, a scale about
// an anchor point, named darkening filters and hit testing. Subclasses draw through paintLayer().
// Frame changes animate only inside a ReplacingScope.
class Layer : public QGraphicsObject
{
    Q_OBJECT

public:
    // The filter names of the two darkenings.
    static inline const QString kHighlightFilter = QStringLiteral("highlight");
    static inline const QString kLockedFilter = QStringLiteral("locked");

    explicit Layer(QGraphicsItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    // The first descendant with that name, or nullptr.
    Layer* childLayerNamed(const QString& name) const;
    // Puts the layer under every sibling, as if its parent had made it first: for a part made only
    // when it is first needed.
    void stackUnderSiblings();

    // The frame in the parent's coordinates; the bounds are (0, 0, its size).
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    // The same without a slide, even inside a ReplacingScope: a layer made during a slide starts where
    // it belongs.
    void setFrameAtOnce(const QRectF& frame);
    QSizeF size() const { return m_size; }
    // Where the layer's frame is going: its frame, or the end of the slide it is in.
    QRectF targetFrame() const { return m_targetFrame; }

    bool isHidden() const { return !isVisible(); }
    void setHidden(bool hidden) { setVisible(!hidden); }

    // A layer that lies outside the part of the grid its window shows draws nothing, it and every layer
    // under it (those added later too), in every frame, also while the grid is scaled by its opening.
    // It is not hidden: it keeps its visibility, frame, hit testing and animations. The scene skips it
    // without looking at its geometry, so a grid's frames cost nothing for what it never shows.
    bool isOffscreen() const { return m_offscreen; }
    void setOffscreen(bool offscreen);

    // The point the layer scales about, in unit coordinates of its bounds ((0, 0) top left in Qt
    // space; YUpSpace::unitPointToQt converts a bottom-left one). Moving it does not move the layer.
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const QPointF& unitPoint);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    // Hit testing: a layer that ignores hits is never found; one with a hit owner (an icon's label
    // or badge) answers for its owner (the icon).
    bool ignoresHitTest() const { return m_ignoresHitTest; }
    void setIgnoreHitTest(bool ignore) { m_ignoresHitTest = ignore; }
    Layer* hitOwner() const { return m_hitOwner; }
    void setHitOwner(Layer* owner) { m_hitOwner = owner; }
    // The topmost visible layer under a scene point that takes hits, mapped to its hit owner.
    static Layer* layerAt(const QGraphicsScene* scene, const QPointF& scenePoint);

    // Darkening: setHighlighted replaces every "highlight" filter with one of that amount (or
    // removes them); there is at most one "locked" filter, darkening by 0.4.
    void setHighlighted(bool highlighted, float amount = 0.5f);
    bool highlightFilterActive() const;
    bool highlighted() const { return highlightFilterActive(); }
    void addLockedHighlight();
    void removeLockedHighlight();
    bool hasLockedHighlight() const;
    QStringList filterNames() const;

    // The pop-in: scale from 0.1 and opacity from 0 to full over 0.25 s.
    void showWithAnimation();

    // Makes ahead of time what the first paint would make and keep (decoded pictures, text laid out in
    // lines), for the layer and every layer under it that would be drawn; whether the layer itself is
    // hidden does not matter. The first frame of a large grid then mostly draws.
    void preparePainting();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    virtual void paintLayer(QPainter* painter);
    // What paintLayer() would make at its first call and keep; nothing by default.
    virtual void prepareLayerPainting() { }
    // The size changed (not the position).
    virtual void sizeChanged() { }

private:
    struct Filter
    {
        QString name;
        float amount;
    };

    void applyFrame(const QRectF& frame);
    void updateEffect();
    void followParentOffscreen();

    QString m_name;
    QSizeF m_size;
    QRectF m_targetFrame;
    QPointF m_anchorPoint {0.5, 0.5};
    QColor m_backgroundColor {Qt::transparent};
    qreal m_cornerRadius = 0;
    bool m_ignoresHitTest = false;
    bool m_offscreen = false;
    QPointer<Layer> m_hitOwner;
    QList<Filter> m_filters;
    DarkenEffect* m_effect = nullptr;
};
