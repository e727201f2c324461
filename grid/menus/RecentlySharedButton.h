#pragma once

#include "grid/content/LayerButton.h"

class TextLayer;

// The toolbar's "Recently Shared" button: a rounded plate as wide as its title needs, with the title
// and a small arrow that says it opens a menu.
class RecentlySharedButton : public LayerButton
{
    Q_OBJECT

public:
    // The plate's end caps: the button is never narrower than both and a point between them.
    static constexpr qreal kCapWidth = 11;
    static constexpr qreal kHeight = 22;
    static constexpr qreal kTitlePadding = 30;

    RecentlySharedButton(const QString& title, bool dark, QGraphicsItem* parent = nullptr);

    // The larger of the title's width rounded up plus the padding, and both caps plus one point.
    static qreal widthForTitleWidth(qreal titleWidth);
    static QFont titleFont();
    TextLayer* label() const { return m_label; }

protected:
    void paintLayer(QPainter* painter) override;

private:
    bool m_dark;
    TextLayer* m_label;
};
