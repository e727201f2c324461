#pragma once

#include <QWidget>

// The 42 by 42 tile beside each of the promotion's features: a white symbol on a violet gradient.
class PromotionFeatureTile : public QWidget
{
    Q_OBJECT
public:
    enum class Symbol { Sparkles, Grids, WatchedFolder };

    explicit PromotionFeatureTile(Symbol symbol, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Symbol m_symbol;
};
