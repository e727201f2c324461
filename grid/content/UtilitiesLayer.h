#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/content/ServicesKeyLabel.h"
#include "grid/geometry/BadgeGeometry.h"
#include "grid/layers/Layer.h"

#include <QFont>
#include <QPointer>

#include <functional>

class BadgeLayer;
class DropbarStore;
class LayerButton;
class TextLayer;

// What lies over an icon, in a sibling layer of the same frame: the name label, the delete button,
// the badges the icon's state asks for and its key label. Hits on it count as hits on the icon.
class UtilitiesLayer : public Layer
{
    Q_OBJECT

public:
    static inline const QString kLabelName = QStringLiteral("Label");
    static inline const QString kDeleteButtonName = QStringLiteral("DeleteButton");
    static constexpr std::chrono::milliseconds kKeyLabelFadeDuration {400};

    // The stacks say whether a stack's icon shows the lock badge; null for none.
    UtilitiesLayer(GridActionPtr gridAction,
                   Layer* iconLayer,
                   int iconSize,
                   bool dark,
                   const DropbarStore* stacks,
                   QGraphicsItem* parent = nullptr);

    const GridActionPtr& gridAction() const { return m_gridAction; }
    // The badges and the key label are sized for the grid's icon size, which a resize changes.
    int iconSize() const { return m_iconSize; }
    void setIconSize(int iconSize);

    // The name under the icon. Its layer is made the first time the layout finds it on screen or it
    // is asked for: the icons below a tall grid's window make none.
    void addLabel(const QString& text);
    const QString& labelText() const { return m_labelText; }
    static QFont labelFont();
    // Reads the font configuration and opens the label font's file, which the first text measured in
    // it would do otherwise.
    static void loadLabelFont();
    // Null for an icon without a label.
    TextLayer* labelLayer();
    void addPlusIcon();
    void addRenameIcon();
    // An icon that can be deleted gets its delete button the first time edit mode shows it: a grid
    // of thousands of stacks that never enters edit mode makes none.
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }
    void setDeleteButtonShown(bool shown);
    // Null until first shown.
    LayerButton* deleteButton() const { return m_deleteButton; }

    bool shouldShowQuestionMark() const { return m_shouldShowQuestionMark; }
    void setShouldShowQuestionMark(bool show) { m_shouldShowQuestionMark = show; }
    // While a drag picture is rendered there is no lock badge, and the name lies on a plate of the
    // panel's colour: the picture travels over whatever the screen shows.
    void setIsRenderingDragImage(bool rendering);
    bool shouldDrawLockIcon() const;
    // Adds or removes the question mark and the lock as the state asks.
    void toggleRequiredUtilitiesLayers();
    BadgeLayer* badge(BadgeGeometry::Badge badge) const;

    // Dims the plus and rename badges; the rest keeps its opacity, the icon itself dims.
    void setDisabled(bool disabled);
    void setBadgesHighlighted(bool highlighted);

    // No label for an action without a key or one whose source is missing.
    void addServicesKeyLabel(int position);
    // fade: the label fades out over 0.4 s instead of leaving at once.
    void removeServicesKeyLabel(bool fade);
    ServicesKeyLabel* servicesKeyLabel() const { return m_servicesKeyLabel; }

protected:
    void sizeChanged() override;

private:
    QRectF labelFrame() const;
    QColor labelPlateColor() const;
    BadgeLayer* addBadge(BadgeGeometry::Badge badge);
    void placeBadge(BadgeLayer* badge);
    void addDeleteButton();
    void placeDeleteButton();

    GridActionPtr m_gridAction;
    QPointer<Layer> m_iconLayer;
    int m_iconSize;
    bool m_dark;
    const DropbarStore* m_stacks;
    bool m_disabled = false;
    bool m_shouldShowQuestionMark = false;
    bool m_isRenderingDragImage = false;
    bool m_specialKeyLabel = false;
    int m_keyLabelPosition = 0;
    bool m_hasLabel = false;
    QString m_labelText;
    TextLayer* m_label = nullptr;
    std::function<void()> m_deleteAction;
    LayerButton* m_deleteButton = nullptr;
    QList<BadgeLayer*> m_badges;
    QPointer<ServicesKeyLabel> m_servicesKeyLabel;
};
