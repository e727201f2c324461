#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/geometry/DividerPlacement.h"
#include "grid/geometry/GridMetrics.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <optional>

class DropbarStore;
class GridDivider;
class IconLayer;
class Layer;
class LayerButton;
class PictureLayer;
class TaskProgressRows;

// The layer tree of a grid inside its grid layer. The main grid has the special-actions section ("Add
// to Grid", the Drop Bar item and the stacks), a section per category under its divider, the
// task-progress divider and area, and the toolbar; the pinned Drop Bar grid has only the Drop Bar
// item and the stacks, at its own column count. A build makes a new layout; layoutItems() puts every
// layer at the frames the grid's geometry gives for the grid layer's current size.
class GridLayout : public QObject
{
    Q_OBJECT

public:
    static inline const QString kSpecialActionsToggleName = QStringLiteral("Special Actions Toggle");
    static inline const QString kGridLockButtonName = QStringLiteral("GridLockButton");
    static inline const QString kLeftSeparatorName = QStringLiteral("Toolbar Separator");
    static inline const QString kRightSeparatorName = QStringLiteral("Toolbar Separator 2");
    static inline const QString kAddActionDropdownName = QStringLiteral("Add Action Dropdown");
    static inline const QString kTaskProgressAreaName = QStringLiteral("Task Progress Area");
    static inline const QString kDropbarSectionName = QStringLiteral("dropbar");
    // The toolbar's pictures are drawn this many points square.
    static constexpr qreal kToolbarPictureSide = 16;

    struct Contents
    {
        // The stored categories' row ids and names and their grid actions, in the grid's order.
        QList<qint64> categoryIds;
        QStringList categoryNames;
        QList<QList<GridActionPtr>> categoryActions;
        // The Drop Bar item first, then the stacks.
        QList<GridActionPtr> dropBarGridActions;
        bool specialActionsHidden = false;
        bool dark = false;
        // The row ids the previous build showed: an item not among them grows in. Empty on the first
        // build, which animates nothing.
        QList<qint64> previousActionIds;
        // A stack was split into stacks of one item, which take its place at once: no stack grows in.
        bool separatingStack = false;
        // The pinned Drop Bar grid: only dropBarGridActions count.
        bool isSecondaryGrid = false;
        // Which stacks are locked, for their lock badges; none without it.
        const DropbarStore* stacks = nullptr;
    };

    GridLayout(Layer* gridLayer, Contents contents, QObject* parent = nullptr);
    ~GridLayout() override;

    void setupGrid();
    // hasTasks: the task-progress list has rows; taskAreaHeight: their area's height, 0 without.
    void layoutItems(int iconSize, int taskAreaHeight, bool hasTasks);
    // The part of the grid layer that its window shows, in the grid layer's coordinates, for the
    // layouts from now on: a layer that lies wholly outside it, and does not slide through it, draws
    // nothing (Layer::setOffscreen). Until it is given, everything is drawn.
    void setShownPart(const QRectF& part) { m_shownPart = part; }
    // The extra height every divider's gap adds to the window, the task-progress divider's last.
    QList<int> dividerAdditionalMargins(bool hasTasks) const;

    // The icons in build order: the special-actions section first, then the categories.
    const QList<IconLayer*>& editableActionLayers() const { return m_editableActionLayers; }
    // Numbers each category's grid actions in the order shown and stores them.
    void saveGridActionPositions() const;
    // The grid actions of the special-actions section in the order it shows them ("Add to Grid"
    // included), for the Drop Bar to store its stacks in that order.
    QList<GridActionPtr> dropBarSectionActions() const;
    // The row ids of every icon built, the hidden special items' included.
    QList<qint64> loadedActionIds() const;
    // The special-actions section's icons with their badges layers and stack highlights.
    QList<Layer*> specialActionLayers() const;
    IconLayer* firstDropbarLayer() const;
    const QList<GridDivider*>& gridDividers() const { return m_dividers; }
    int iconSize() const { return m_iconSize; }
    TaskProgressRows* taskProgressRows() const { return m_taskProgressRows; }
    bool isDark() const { return m_contents.dark; }
    bool isSecondaryGrid() const { return m_contents.isSecondaryGrid; }
    // The columns and rows the grid's icons take.
    GridShape shape() const { return shownShape(); }
    // The pinned grid's room for a two-line label in its last row.
    int secondaryGridExtraHeight() const;

    LayerButton* toggleSpecialActionsButton() const { return m_toggleButton; }
    LayerButton* gridLockButton() const { return m_gridLockButton; }
    // The "+" button of the add-action menu.
    LayerButton* addActionButton() const { return m_addActionDropdown; }
    PictureLayer* toolbarSeparator() const { return m_toolbarSeparator; }
    // While a status message shows, the toggle and the separator next to the pin step aside.
    void setToggleSpecialActionsButtonHidden(bool hidden);
    // The pin stays lit while the pinned grid shows.
    void updateGridLockButtonHighlight(bool pinnedGridVisible);

    // Collapses or expands the special-actions section and stores the choice. A second toggle before
    // the grid has been rebuilt for the first is ignored.
    void toggleSpecialActionsSection();
    bool animating() const { return m_animating; }

    // The icons of the section that holds the layer, in display order; empty for a layer of none.
    QList<IconLayer*> sectionLayers(const IconLayer* member) const;
    // Moves the icon to that index of its section and slides the icons to their new places. The grid
    // actions' order follows.
    void reorderActions(IconLayer* layer, qsizetype newIndex);
    // The same move of a stack made in the other grid: the special-actions section's icon at the
    // original index goes to the new one.
    void makeReorderingChange(qsizetype originalIndex, qsizetype newIndex);

signals:
    // The section was collapsed or expanded in place: the grid takes its new rows and columns, and
    // its window and icons slide there together.
    void specialActionsSectionToggled(bool hidden);

private:
    struct Section
    {
        qint64 categoryId = 0;
        QString name;
        GridDivider* divider = nullptr;
        QList<IconLayer*> layers;
        int numCols = 0;
    };

    IconLayer* addItem(const GridActionPtr& action, bool hidden);
    GridActionPtr makeAddToGridAction() const;
    void addSpecialActions();
    void addCategories();
    void addTaskProgressArea();
    void addToolbar();
    void growInNewItems();
    void updateSpecialActionsButtonImage();
    void hideSpecialActionsSection();
    void showSpecialActionsSection();
    QList<qsizetype> categoryCounts() const;
    GridShape fullShape() const;
    GridShape shownShape() const;
    bool lastRowHasTwoLineLabel(const Section& section) const;
    QList<DividerPlacement> dividerPlacements(bool hasTasks) const;
    void updateOffscreenLayers();

    QPointer<Layer> m_gridLayer;
    Contents m_contents;
    int m_iconSize = 0;
    // What the last layout pass placed for, so that a reorder pass places for the same.
    int m_taskAreaHeight = 0;
    bool m_hasTasks = false;
    bool m_animating = false;
    std::optional<QRectF> m_shownPart;
    QList<IconLayer*> m_editableActionLayers;
    QList<Section> m_sections;
    QList<GridDivider*> m_dividers;
    GridDivider* m_taskProgressDivider = nullptr;
    Layer* m_taskProgressArea = nullptr;
    TaskProgressRows* m_taskProgressRows = nullptr;
    LayerButton* m_addActionDropdown = nullptr;
    LayerButton* m_toggleButton = nullptr;
    LayerButton* m_gridLockButton = nullptr;
    PictureLayer* m_leftSeparator = nullptr;
    PictureLayer* m_toolbarSeparator = nullptr;
};
