#pragma once

#include "grid/layers/Layer.h"

// The progress bar of a task row: a frame picture holding either a fill from 0 to 100 or stripes
// that crawl endlessly while the task cannot tell its progress. A new bar is striped. Only a rising
// value animates the fill; a falling or equal one jumps.
class ProgressBarLayer : public Layer
{
    Q_OBJECT

public:
    // The frame picture's height, and the inner area's inset and height inside it.
    static constexpr qreal kHeight = 12;
    static constexpr qreal kInnerInset = 1;
    static constexpr qreal kInnerHeight = 10;
    static inline const QString kFillWidthKey = QStringLiteral("animateFillWidth");
    static inline const QString kCrawlKey = QStringLiteral("animateCrawl");

    explicit ProgressBarLayer(QGraphicsItem* parent = nullptr);

    bool indeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool indeterminate);
    // 0 to 100, more fills the bar; ignored while striped.
    void setDoubleValue(double value);
    double progressAmount() const { return m_progressAmount; }
    // The width of the visible fill or stripes, animations included.
    qreal innerFrameWidth() const { return m_innerFrameWidth; }
    bool isCrawling() const;

protected:
    void paintLayer(QPainter* painter) override;
    void sizeChanged() override;

private:
    qreal fullInnerWidth() const;
    qreal innerWidthFor(double value) const;
    void setInnerFrameWidth(qreal width, bool animated);
    void crawl();
    void paintFrame(QPainter* painter) const;
    void paintFill(QPainter* painter) const;

    bool m_indeterminate = false;
    double m_progressAmount = 0;
    qreal m_innerFrameWidth = 0;
    qreal m_crawlOffset = 0;
};
