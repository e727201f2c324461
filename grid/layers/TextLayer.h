#pragma once

#include "grid/layers/Layer.h"

#include <QFont>
#include <QImage>
#include <QStringList>

#include <optional>

class QFontMetricsF;

// The text of every grid label and task status: truncated in the middle to fit its box, centred by
// default, opaque white unless coloured. A text layer makes no implicit animations. Once shown at rest
// its lines are drawn into a picture, kept until its looks change: a grid paints all its labels at
// every frame of its opening and closing, each frame at another scale, and text drawn at a new scale
// is shaped and its glyphs rendered anew.
class TextLayer : public Layer
{
    Q_OBJECT

public:
    explicit TextLayer(QGraphicsItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    Qt::Alignment alignment() const { return m_alignment; }
    // Qt::AlignLeft, Qt::AlignHCenter or Qt::AlignRight.
    void setAlignment(Qt::Alignment alignment);
    bool wraps() const { return m_wraps; }
    void setWraps(bool wraps);
    QColor plateColor() const { return m_plateColor; }
    // A rounded plate of that colour just around the lines, for a text over a picture; transparent
    // (the default) draws none.
    void setPlateColor(const QColor& color);
    bool truncates() const { return m_truncates; }
    // Off: the text is drawn whole, clipped to the box.
    void setTruncates(bool truncates);

    // The text as drawn, and the number of lines it takes.
    QString displayedText() const;
    int lineCount() const;
    bool isMultiLine() const { return lineCount() > 1; }

protected:
    void paintLayer(QPainter* painter) override;
    // Works out the lines shown. Their picture waits for a frame at rest: the first frames of an
    // opening are scaled down, and draw the lines at their small size for less.
    void prepareLayerPainting() override;
    void sizeChanged() override;

private:
    const QStringList& shownLines() const;
    void layOutAgain();
    void drawAgain();
    bool hasPicture(qreal devicePixelRatio) const;
    const QImage& picture(qreal devicePixelRatio) const;
    void drawText(QPainter* painter) const;
    // What the lines and their plate cover: the plate's width (the widest line and its padding, at
    // most the box's) placed by the alignment, the lines' height.
    QRectF linesArea(const QStringList& lines, const QFontMetricsF& metrics) const;
    void paintPlate(QPainter* painter, const QStringList& lines, const QFontMetricsF& metrics) const;

    QString m_text;
    QFont m_font;
    QColor m_color {Qt::white};
    QColor m_plateColor {Qt::transparent};
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_wraps = false;
    bool m_truncates = true;
    mutable std::optional<QStringList> m_shownLines;
    // What linesArea() covers as drawn at the device pixel ratio it was last painted at, from
    // m_pictureOrigin; null until painted again.
    mutable QImage m_picture;
    mutable QPointF m_pictureOrigin;
    QSizeF m_lastPaintedSize;
};
