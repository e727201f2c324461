#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/content/DropBarTextLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/layers/HighlightLayer.h"
#include "grid/layers/Layer.h"

#include <QFont>
#include <QImage>
#include <QPointer>

#include <optional>

// One icon of a grid, named by its grid action's row id. It draws the action's icon only when it is
// painted, so a build decodes no picture the grid does not show. Its badges and label lie in a
// sibling UtilitiesLayer of the same frame, which the layout places with it.
class IconLayer : public Layer
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kRemovalDelay {500};

    IconLayer(GridActionPtr gridAction, bool dark, QGraphicsItem* parent = nullptr);

    const GridActionPtr& gridAction() const { return m_gridAction; }
    // The "Add to Grid" item, the Drop Bar item and the stacks.
    bool isDropbarOrSpecialItem() const;
    bool isStack() const;

    UtilitiesLayer* utilitiesLayer() const { return m_utilitiesLayer; }
    void setUtilitiesLayer(UtilitiesLayer* layer) { m_utilitiesLayer = layer; }
    // A stack's hover plate, a sibling behind it, made the first time it is asked for: most stacks
    // are never hovered. Null for other icons.
    HighlightLayer* highlightLayer();
    // The plate if it was made; null otherwise.
    HighlightLayer* madeHighlightLayer() const { return m_highlightLayer; }
    // Frames the plate around where the icon stands, if it was made.
    void placeHighlightLayer();
    // A text stack's cards: a child of the icon, so they hide, fade, grow and darken with it, and a
    // hit on them is a hit on the icon. Made the first time they are asked for; nothing for other
    // icons.
    DropBarTextLayer* dropBarTextLayer();
    // The cards if they were made; null otherwise.
    DropBarTextLayer* madeDropBarTextLayer() const { return m_dropBarTextLayer; }
    // Makes the label and the cards, which an icon the grid's window does not show goes without.
    void makeShownParts();
    // Edit mode shows a delete button on this icon.
    void setDeletable();
    // Whether the layout placed it first in its row, and last in its row or its section: a dragged
    // icon is put before or after it by that.
    void setRowEdges(bool startsRow, bool endsRow);
    bool startsRow() const { return m_startsRow; }
    bool endsRow() const { return m_endsRow; }

    // Pressed or hovered: the icon and its plus, rename and lock badges darken.
    void setHighlighted(bool highlighted);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    bool shouldShowQuestionMark() const { return m_shouldShowQuestionMark; }
    void setShouldShowQuestionMark(bool show);

    // Edit mode: the delete button shows; the icons but the special items and stacks wobble, unless
    // jiggleDisabled.
    void startJiggle(bool jiggleDisabled);
    void stopJiggle();
    bool isJiggling() const { return m_jiggling; }

    // Deletes the grid action: the icon hides at once and the action goes 0.5 s later. A second
    // removal in either grid while the icon is on its way out is ignored.
    void remove();
    // Whether the name needs two lines at the width of the set icon size, whatever size the grid is
    // shown at.
    bool multiLineLabel() const;
    // The icon with its badges (and a text stack's cards) as dragged or previewed, always in its
    // highlighted look; tint darkens it (a locked stack more) and leaves out the lock.
    QImage dragImageWithHighlight(bool highlight, bool tint);

protected:
    void paintLayer(QPainter* painter) override;

private:
    // What multiLineLabel() last answered, and for which name, font and width.
    struct LabelLines
    {
        QString text;
        QFont font;
        qreal width = 0;
        bool multiLine = false;
    };

    void removePoof();

    GridActionPtr m_gridAction;
    bool m_dark;
    bool m_disabled = false;
    bool m_shouldShowQuestionMark = false;
    bool m_highlighted = false;
    bool m_jiggling = false;
    bool m_startsRow = false;
    bool m_endsRow = false;
    QPointer<UtilitiesLayer> m_utilitiesLayer;
    QPointer<HighlightLayer> m_highlightLayer;
    QPointer<DropBarTextLayer> m_dropBarTextLayer;
    mutable std::optional<LabelLines> m_labelLines;
};
