/*
 * Builds a grid's layers from its contents and places them for a given icon size. setupGrid()
 * makes the layers and has to run first; layoutItems() then sets their frames and runs again after
 * a change of size or order. Section 0 is the special-actions section, and many methods rely on
 * that. The sections hold the order on screen and m_contents the action lists behind it, so
 * reordering changes both. Frames are worked out with y up and flipped for Qt as they are set.
 */
#include "GridLayout.h"

#include "engine/EngineHooks.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/content/DropBarTextLayer.h"
#include "grid/content/GridDivider.h"
#include "grid/content/IconLayer.h"
#include "grid/content/LayerButton.h"
#include "grid/content/TaskProgressRows.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/MainGrid.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/GridItemPlacer.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/HighlightLayer.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/ReplacingScope.h"
#include "grid/layers/TextLayer.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>

using namespace std::chrono_literals;
using GridItemFrames::ToolbarItem;

namespace {

const QString kCopyFilesType = QStringLiteral("Copy Files");
const QStringList kRenameTypes {QStringLiteral("Rename & Move Files"), QStringLiteral("Rename & Copy Files")};
const QString kToggleExpanded = QStringLiteral("dropbar-toggle");
const QString kToggleCollapsed = QStringLiteral("dropbar-toggle-f");
const QString kSlidesEndKey = QStringLiteral("slides-end");
// How far a layer's drawing may reach past its frame: the delete button, the wobble of edit mode.
constexpr qreal kOverhang = 10;

// Not hidden itself, as a collapsed section's icons are, whether or not the grid shows now.
bool shownInLayout(const IconLayer* icon)
{
    return icon->isVisibleTo(icon->parentItem());
}

// The two known names are written out inside translate() so that Qt's translation tools can find
// them; any other name is shown as it is stored.
QString localizedDividerName(const QString& categoryName)
{
    if (categoryName == QLatin1String("Folders / Apps"))
        return QCoreApplication::translate("GridLayout", "Folders / Apps");
    if (categoryName == QLatin1String("Actions"))
        return QCoreApplication::translate("GridLayout", "Actions");
    return categoryName;
}

} // namespace

GridLayout::GridLayout(Layer* gridLayer, Contents contents, QObject* parent)
    : QObject(parent)
    , m_gridLayer(gridLayer)
    , m_contents(std::move(contents))
    , m_iconSize(int(UserDefaults::standardUserDefaults().integerForKey(MainGrid::kGridIconSizeKey)))
{
}

GridLayout::~GridLayout() = default;

// Special actions go in first, to take section 0, and growInNewItems() runs last because it looks
// through the layers made before it. A secondary grid stops after its one section: it has no
// dividers, task area or toolbar, so code that uses those must not run for it.
void GridLayout::setupGrid()
{
    addSpecialActions();
    if (m_contents.isSecondaryGrid) {
        growInNewItems();
        return;
    }
    addCategories();
    addTaskProgressArea();
    addToolbar();
    growInNewItems();
}

// Makes an icon and its utilities layer side by side, both given the grid layer as parent, so the
// hidden state and the frame have to be set on each of them. The icon also joins
// m_editableActionLayers, which runs across all sections.
IconLayer* GridLayout::addItem(const GridActionPtr& action, bool hidden)
{
    auto* layer = new IconLayer(action, m_contents.dark, m_gridLayer);
    auto* utilities = new UtilitiesLayer(action, layer, m_iconSize, m_contents.dark, m_contents.stacks, m_gridLayer);
    layer->setUtilitiesLayer(utilities);
    // The label and a text stack's cards are made once the layout finds the icon on screen.
    utilities->addLabel(action->name());
    if (action->type() == kCopyFilesType)
        utilities->addPlusIcon();
    else if (kRenameTypes.contains(action->type()))
        utilities->addRenameIcon();
    layer->setHidden(hidden);
    utilities->setHidden(hidden);
    m_editableActionLayers.append(layer);
    return layer;
}

// This action is made here and is not in m_contents.dropBarGridActions. That is why the shape
// methods add 1 to that list's size and reorderActions() takes 1 off its indexes.
GridActionPtr GridLayout::makeAddToGridAction() const
{
    auto action = std::make_shared<GridAction>();
    action->setName(QCoreApplication::translate("GridLayout", "Add to Grid"));
    action->setBundledIcon(m_contents.dark ? QStringLiteral("grid-add-dark") : QStringLiteral("grid-add"));
    action->setAId(GridAction::kAddToGridId);
    action->setCategory(GridAction::kSpecialItemsCategory);
    action->setServicesKey(QStringLiteral("\u2318A"));
    return action;
}

void GridLayout::addSpecialActions()
{
    Section section;
    section.categoryId = GridAction::kSpecialItemsCategory;
    section.name = kDropbarSectionName;
    // Only the main grid can collapse this section; a secondary grid shows it whatever the flag
    // says.
    const bool hidden = m_contents.specialActionsHidden && !m_contents.isSecondaryGrid;
    if (!m_contents.isSecondaryGrid)
        section.layers.append(addItem(makeAddToGridAction(), hidden));
    for (const GridActionPtr& action : std::as_const(m_contents.dropBarGridActions)) {
        IconLayer* layer = addItem(action, hidden);
        // The Drop Bar item itself stays undeletable, as does "Add to Grid" above; only the
        // stacks, whose ids are higher, can be deleted.
        if (action->aId() > GridAction::kDropBarId)
            layer->setDeletable();
        section.layers.append(layer);
    }
    // The section keeps the columns of the full shape even while collapsed, because layoutItems()
    // places its icons in that shape. The categories take theirs from shownShape().
    section.numCols = fullShape().numCols;
    m_sections.append(section);
}

void GridLayout::addCategories()
{
    const int numCols = shownShape().numCols;
    for (qsizetype index = 0; index < m_contents.categoryActions.size(); ++index) {
        const QList<GridActionPtr>& actions = m_contents.categoryActions.at(index);
        // An empty category gets neither section nor divider, so section numbers can drift from
        // category indexes. If category 0 is empty, category 1 becomes section 1 instead of 2.
        if (actions.isEmpty())
            continue;
        Section section;
        // value() gives a default id or an empty name when the id or name list is shorter than the
        // list of actions.
        section.categoryId = m_contents.categoryIds.value(index);
        section.name = localizedDividerName(m_contents.categoryNames.value(index));
        section.divider = new GridDivider(section.name, m_contents.dark, m_gridLayer);
        section.numCols = numCols;
        m_dividers.append(section.divider);
        for (const GridActionPtr& action : actions) {
            IconLayer* layer = addItem(action, false);
            layer->setDeletable();
            section.layers.append(layer);
        }
        m_sections.append(section);
    }
}

void GridLayout::addTaskProgressArea()
{
    // The task divider belongs to no section. It is kept in m_dividers for the offscreen check,
    // and layoutItems() places it on its own after the last section.
    m_taskProgressDivider = new GridDivider(GridDivider::kTaskProgressName, m_contents.dark, m_gridLayer);
    m_dividers.append(m_taskProgressDivider);
    m_taskProgressArea = new Layer(m_gridLayer);
    m_taskProgressArea->setName(kTaskProgressAreaName);
    m_taskProgressRows = new TaskProgressRows(m_taskProgressArea, m_contents.dark, this);
}

void GridLayout::addToolbar()
{
    const bool dark = m_contents.dark;
    const QSizeF picture(kToolbarPictureSide, kToolbarPictureSide);
    // The "+" button opens the add-action menu and stays lit while the menu is open; the first
    // divider hangs under it while the special-actions section is collapsed.
    m_addActionDropdown = new LayerButton(QStringLiteral("dropdown"), dark, picture, m_gridLayer);
    m_addActionDropdown->setName(kAddActionDropdownName);
    m_addActionDropdown->setToolTip(QCoreApplication::translate("GridLayout", "Add Action"));
    m_addActionDropdown->setAction([] { EngineHooks::shared().editing.popupAddActionMenu(); });

    m_toggleButton = new LayerButton(kToggleExpanded, dark, picture, m_gridLayer);
    m_toggleButton->setName(kSpecialActionsToggleName);
    m_toggleButton->setUnhighlightsOnMouseUp(true);
    m_toggleButton->setAction([this] { toggleSpecialActionsSection(); });
    // The button was made with the expanded picture; this brings picture and tooltip in line with
    // the state the grid starts in.
    updateSpecialActionsButtonImage();

    m_gridLockButton = new LayerButton(QStringLiteral("pin-dropbar"), dark, picture, m_gridLayer);
    m_gridLockButton->setName(kGridLockButtonName);
    m_gridLockButton->setToolTip(QCoreApplication::translate("GridLayout", "Pin Drop Bar"));
    m_gridLockButton->setUnhighlightsOnMouseUp(true);
    m_gridLockButton->setIsGridLockButton(true);
    m_gridLockButton->setAction([] { EngineHooks::shared().grid.toggleDropBarSecondaryPinned(); });

    m_leftSeparator = new PictureLayer(QStringLiteral("toolbar-separator"), dark, picture, m_gridLayer);
    m_leftSeparator->setName(kLeftSeparatorName);
    m_leftSeparator->setIgnoreHitTest(true);
    m_toolbarSeparator = new PictureLayer(QStringLiteral("toolbar-separator"), dark, picture, m_gridLayer);
    m_toolbarSeparator->setName(kRightSeparatorName);
    m_toolbarSeparator->setIgnoreHitTest(true);
}

void GridLayout::growInNewItems()
{
    const QList<qint64>& previous = m_contents.previousActionIds;
    // Without earlier ids there is nothing to compare with, so everything appears at once and
    // nothing grows in.
    if (previous.isEmpty())
        return;
    bool newStack = false;
    for (IconLayer* layer : std::as_const(m_editableActionLayers)) {
        if (previous.contains(layer->gridAction()->aId()) || layer->isHidden())
            continue;
        // A new stack is only noted here, not animated, because the layer that grows for it is
        // chosen after the loop.
        if (layer->isStack()) {
            newStack = true;
            continue;
        }
        layer->showWithAnimation();
        layer->utilitiesLayer()->showWithAnimation();
    }
    // New stacks go in front: the first stack's place is the one that grows.
    IconLayer* first = firstDropbarLayer();
    if (newStack && first && !m_contents.separatingStack) {
        first->showWithAnimation();
        first->utilitiesLayer()->showWithAnimation();
    }
}

void GridLayout::layoutItems(int iconSize, int taskAreaHeight, bool hasTasks)
{
    if (!m_gridLayer)
        return;
    // Kept so that reorderActions() can lay the grid out again with the same values.
    m_iconSize = iconSize;
    m_taskAreaHeight = taskAreaHeight;
    m_hasTasks = hasTasks;
    // The grid layer may itself be sliding to a new size: place everything for where it ends.
    const QSizeF gridSize = m_gridLayer->targetFrame().size();
    const qreal height = gridSize.height();
    // Flips a frame about the final height: in a grid 100 high, one that spans 0 to 10 from the
    // bottom ends up at 90 to 100 from the top.
    const auto toQt = [height](const QRectF& rect) {
        return YUpSpace::toQtLocal(rect, height);
    };
    const auto placeIcon = [&toQt, iconSize](IconLayer* layer, const QRectF& frame) {
        layer->setFrame(toQt(frame));
        layer->utilitiesLayer()->setIconSize(iconSize);
        layer->utilitiesLayer()->setFrame(toQt(frame));
        layer->placeHighlightLayer();
        if (DropBarTextLayer* cards = layer->madeDropBarTextLayer()) {
            cards->setIconSize(iconSize);
            // Subtracting the icon's top left turns a frame in the grid's coordinates into one
            // relative to the icon. Cards at (120, 60) for an icon at (120, 50) get the position
            // (0, 10).
            cards->setFrame(toQt(GridItemFrames::dropBarTextFrame(frame)).translated(-toQt(frame).topLeft()));
        }
    };
    if (m_contents.isSecondaryGrid) {
        GridItemPlacer placer(gridSize);
        const GridShape shape = shownShape();
        placer.setShape(shape.numCols, shape.numRows);
        const QList<IconLayer*>& layers = m_sections.constFirst().layers;
        for (IconLayer* layer : layers) {
            const IconPlacement placement = placer.placeItem(std::nullopt);
            placeIcon(layer, placement.frame);
            // The last icon counts as the end of its row even when the row is not full.
            layer->setRowEdges(placement.firstCol, placement.lastCol || layer == layers.constLast());
        }
        updateOffscreenLayers();
        return;
    }
    const QSizeF picture(kToolbarPictureSide, kToolbarPictureSide);
    const QRectF addButton = GridItemFrames::toolbarItemFrame(ToolbarItem::AddActionButton, gridSize, picture);
    m_addActionDropdown->setFrame(toQt(addButton));
    m_toggleButton->setFrame(
        toQt(GridItemFrames::toolbarItemFrame(ToolbarItem::SpecialActionsToggle, gridSize, picture)));
    m_gridLockButton->setFrame(toQt(GridItemFrames::toolbarItemFrame(ToolbarItem::PinButton, gridSize, picture)));
    m_leftSeparator->setFrame(toQt(GridItemFrames::toolbarItemFrame(ToolbarItem::LeftSeparator, gridSize, picture)));
    m_toolbarSeparator->setFrame(
        toQt(GridItemFrames::toolbarItemFrame(ToolbarItem::RightSeparator, gridSize, picture)));

    const QList<DividerPlacement> placements = dividerPlacements(hasTasks);
    const GridShape full = fullShape();
    const GridShape shown = shownShape();
    GridItemPlacer placer(gridSize);
    // The special section is placed in the full shape even while collapsed, so its hidden icons
    // have frames ready for when it expands.
    placer.setShape(full.numCols, full.numRows);
    // The frame the next divider hangs under: the "+" button at first, then the last icon of each
    // section as it is placed.
    QRectF previous = addButton;
    for (qsizetype index = 0; index < m_sections.size(); ++index) {
        const Section& section = m_sections.at(index);
        std::optional<QRectF> divider;
        if (section.divider) {
            // Entry 0 of the placements belongs to section 1, as section 0 has no divider; the
            // entry left over at the end is the task divider's.
            divider = GridItemFrames::dividerFrame(previous, placements.at(index - 1).offset, gridSize.width());
            section.divider->setFrame(toQt(*divider));
            section.divider->setHideLine(index == 1 && m_contents.specialActionsHidden);
        }
        QRectF last = previous;
        for (IconLayer* layer : section.layers) {
            const IconPlacement placement = placer.placeItem(divider);
            placeIcon(layer, placement.frame);
            layer->setRowEdges(placement.firstCol, placement.lastCol || layer == section.layers.constLast());
            last = placement.frame;
        }
        placer.endSection();
        // From the first category on, the shape leaves out the special section's places if it is
        // collapsed.
        if (index == 0)
            placer.setShape(shown.numCols, shown.numRows);
        // A collapsed special-actions section leaves the next divider under the "+" button.
        if (!(index == 0 && m_contents.specialActionsHidden))
            previous = last;
    }

    // By now previous is the last icon of the last section, or the "+" button if the special
    // section is collapsed and no category has icons.
    const QRectF taskDivider = GridItemFrames::dividerFrame(previous, placements.constLast().offset, gridSize.width());
    m_taskProgressDivider->setFrame(toQt(taskDivider));
    m_taskProgressArea->setFrame(toQt(GridItemFrames::taskAreaFrame(taskDivider, gridSize.width(), taskAreaHeight)));
    // Below a height of 1 there are no rows to show. Both layers are hidden, but they have already
    // been given their frames.
    m_taskProgressDivider->setHidden(taskAreaHeight < 1);
    m_taskProgressArea->setHidden(taskAreaHeight < 1);
    m_taskProgressRows->layoutRows(gridSize.width());
    // Runs last because it compares the frames just set with the shown part.
    updateOffscreenLayers();
}

void GridLayout::updateOffscreenLayers()
{
    // With no shown part set, every icon that is not hidden gets its parts, and no offscreen flag
    // is changed.
    if (!m_shownPart) {
        for (IconLayer* icon : std::as_const(m_editableActionLayers)) {
            if (shownInLayout(icon))
                icon->makeShownParts();
        }
        return;
    }
    const QRectF shown = *m_shownPart;
    // Where a layer is and where it is going: one that slides out stays drawn until its slide ends,
    // one that slides in is drawn from its start.
    const auto offscreen = [shown](const Layer* layer) {
        const QRectF reach = layer->frame().united(layer->targetFrame());
        // The overhang keeps near misses drawing: a layer that ends 5 points short of the shown
        // part still counts as on screen, while one 15 points away does not.
        return !reach.adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang).intersects(shown);
    };
    for (IconLayer* icon : std::as_const(m_editableActionLayers)) {
        const bool iconOffscreen = offscreen(icon);
        icon->setOffscreen(iconOffscreen);
        icon->utilitiesLayer()->setOffscreen(iconOffscreen);
        if (HighlightLayer* plate = icon->madeHighlightLayer())
            plate->setOffscreen(iconOffscreen);
        // A collapsed section's icons get theirs when it expands.
        if (!iconOffscreen && shownInLayout(icon))
            icon->makeShownParts();
    }
    for (GridDivider* divider : std::as_const(m_dividers))
        divider->setOffscreen(offscreen(divider));
    if (m_taskProgressArea)
        m_taskProgressArea->setOffscreen(offscreen(m_taskProgressArea));
    // Outside a replacing scope nothing slides, so the pass above is final and no second look is
    // needed.
    if (!ReplacingScope::isActive())
        return;
    // Once the slides have ended, the layers that slid out stop drawing. The slides end on the same
    // tick as this, in any order: the layers are looked at on the next turn.
    KeyedAnimator::Animation slides;
    // Only a duration and a completion are set, so this animation serves as a timer as long as the
    // slides.
    slides.duration = ReplacingScope::duration();
    slides.completion = [this] {
        DelayScheduler::shared().schedule(0ms, this, [this] { updateOffscreenLayers(); });
    };
    KeyedAnimator::shared().start(this, kSlidesEndKey, std::move(slides));
}

// An empty category stays in the list as 0, although addCategories() makes no section for it.
QList<qsizetype> GridLayout::categoryCounts() const
{
    QList<qsizetype> counts;
    for (const QList<GridActionPtr>& actions : m_contents.categoryActions)
        counts.append(actions.size());
    return counts;
}

GridShape GridLayout::fullShape() const
{
    if (m_contents.isSecondaryGrid)
        return GridMetrics::pinnedGridShape(m_contents.dropBarGridActions.size());
    // The 1 added is "Add to Grid": three Drop Bar actions take four places.
    return GridMetrics::mainGridShape(m_contents.dropBarGridActions.size() + 1, categoryCounts());
}

GridShape GridLayout::shownShape() const
{
    if (m_contents.isSecondaryGrid)
        return fullShape();
    // Collapsed, the section counts for nothing at all, "Add to Grid" included.
    const qsizetype special = m_contents.specialActionsHidden ? 0 : m_contents.dropBarGridActions.size() + 1;
    return GridMetrics::mainGridShape(special, categoryCounts());
}

bool GridLayout::lastRowHasTwoLineLabel(const Section& section) const
{
    // An empty section has no last row, and a column count of 0 would make the remainder below a
    // division by zero.
    if (section.layers.isEmpty() || section.numCols < 1)
        return false;
    // With 10 icons in 4 columns the remainder is 2, so indexes 8 and 9 are tested. With 8 icons
    // it is 0, which means a full last row, so indexes 4 to 7 are tested.
    const qsizetype remainder = section.layers.size() % section.numCols;
    const qsizetype lastRow = remainder == 0 ? section.numCols : remainder;
    for (qsizetype index = section.layers.size() - lastRow; index < section.layers.size(); ++index) {
        if (section.layers.at(index)->multiLineLabel())
            return true;
    }
    return false;
}

int GridLayout::secondaryGridExtraHeight() const
{
    return GridMetrics::secondaryGridExtraHeight(lastRowHasTwoLineLabel(m_sections.constFirst()));
}

// Gives one entry for each divider from the top down, the task divider last. The special section
// and two categories make three sections, so index runs from 1 to 3 and the third entry is the
// task divider's.
QList<DividerPlacement> GridLayout::dividerPlacements(bool hasTasks) const
{
    const bool hidden = m_contents.specialActionsHidden;
    QList<DividerPlacement> placements;
    // The section every divider hangs under: a collapsed special-actions section leaves the first
    // one under the "+" button.
    for (qsizetype index = 1; index <= m_sections.size(); ++index) {
        const Section& above = m_sections.at(index - 1);
        const bool underAddButton = hidden && index == 1;
        DividerPlacement::Input input;
        // True only for a category's divider: when the special section is the only one, the
        // divider under it is the task divider.
        input.belowDropbarSection = index == 1 && index < m_sections.size();
        input.hangsUnderAddButton = underAddButton;
        // A collapsed section's labels are out of sight, so they must not push the divider below
        // them down.
        input.rowAboveHasTwoLineLabel = !underAddButton && lastRowHasTwoLineLabel(above);
        // Holds only for the task divider, when there are tasks but no row of icons shows above
        // it.
        input.taskProgressWithoutRows = index == m_sections.size() && hasTasks && shownShape().numRows == 0;
        placements.append(DividerPlacement::of(input));
    }
    return placements;
}

// Taken from the same placements layoutItems() uses, so the margins reported here belong to the
// offsets it applies.
QList<int> GridLayout::dividerAdditionalMargins(bool hasTasks) const
{
    QList<int> margins;
    for (const DividerPlacement& placement : dividerPlacements(hasTasks))
        margins.append(placement.additionalMargin);
    return margins;
}

// Lists each icon with its utilities layer and, once made, its highlight plate, so that the whole
// section can be hidden in one loop.
QList<Layer*> GridLayout::specialActionLayers() const
{
    QList<Layer*> layers;
    for (IconLayer* layer : m_sections.constFirst().layers) {
        layers.append(layer);
        layers.append(layer->utilitiesLayer());
        if (HighlightLayer* plate = layer->madeHighlightLayer())
            layers.append(plate);
    }
    return layers;
}

// Finds the first stack by its id, one above the Drop Bar's own, and not by its place, so it is
// still found after a reorder. Gives null when there is none.
IconLayer* GridLayout::firstDropbarLayer() const
{
    for (IconLayer* layer : m_sections.constFirst().layers) {
        if (layer->gridAction()->aId() == GridAction::kDropBarId + 1)
            return layer;
    }
    return nullptr;
}

// Needs the toolbar, so it is for the main grid only.
void GridLayout::setToggleSpecialActionsButtonHidden(bool hidden)
{
    m_toolbarSeparator->setHidden(hidden);
    m_toggleButton->setHidden(hidden);
}

void GridLayout::updateGridLockButtonHighlight(bool pinnedGridVisible)
{
    if (m_gridLockButton)
        m_gridLockButton->setHighlighted(pinnedGridVisible);
}

void GridLayout::updateSpecialActionsButtonImage()
{
    m_toggleButton->setPictureName(m_contents.specialActionsHidden ? kToggleCollapsed : kToggleExpanded);
    m_toggleButton->setToolTip(m_contents.specialActionsHidden
                                   ? QCoreApplication::translate("GridLayout", "Show Drop Bar")
                                   : QCoreApplication::translate("GridLayout", "Hide Drop Bar"));
}

void GridLayout::toggleSpecialActionsSection()
{
    // A click that comes while the last toggle is still being set up is dropped, not queued.
    if (m_animating)
        return;
    m_animating = true;
    const bool hidden = !m_contents.specialActionsHidden;
    // Set before the signal goes out, because shownShape() and dividerPlacements() read it and a
    // slot may lay the grid out again at once.
    m_contents.specialActionsHidden = hidden;
    updateSpecialActionsButtonImage();
    if (hidden)
        hideSpecialActionsSection();
    else
        showSpecialActionsSection();
    UserDefaults::standardUserDefaults().setValue(MainGrid::kSpecialActionsHiddenKey, hidden);
}

void GridLayout::hideSpecialActionsSection()
{
    // The icons vanish before the signal, the reverse of showSpecialActionsSection(), where the
    // signal goes first and the icons wait for their room.
    for (Layer* layer : specialActionLayers())
        layer->setHidden(true);
    emit specialActionsSectionToggled(true);
    // A second toggle waits for the next pass, when this one has set everything moving.
    DelayScheduler::shared().schedule(0ms, this, [this] { m_animating = false; });
}

void GridLayout::showSpecialActionsSection()
{
    emit specialActionsSectionToggled(false);
    // Toggling is allowed again on the next pass, before the icons grow in, which is why the later
    // step has to test the collapsed flag anew.
    DelayScheduler::shared().schedule(0ms, this, [this] { m_animating = false; });
    // The section's icons grow in once the icons below have made room for them, unless it was
    // collapsed again meanwhile. A stack's hover frame stays hidden until hovered.
    DelayScheduler::shared().schedule(MainGrid::kSectionToggleResizeDuration, this, [this] {
        if (m_contents.specialActionsHidden)
            return;
        for (IconLayer* layer : std::as_const(m_sections.constFirst().layers)) {
            // Icons outside the shown part are unhidden without their parts;
            // updateOffscreenLayers() makes those once they come into view.
            if (!layer->isOffscreen())
                layer->makeShownParts();
            for (Layer* shown : {static_cast<Layer*>(layer), static_cast<Layer*>(layer->utilitiesLayer())}) {
                shown->setHidden(false);
                shown->showWithAnimation();
            }
        }
    });
}

// Copies the order on screen into the actions, counting from 0 in each category. The special
// section is left out, so its order is not written here.
void GridLayout::saveGridActionPositions() const
{
    for (const Section& section : m_sections) {
        if (section.categoryId == GridAction::kSpecialItemsCategory)
            continue;
        for (qsizetype position = 0; position < section.layers.size(); ++position) {
            const GridActionPtr& action = section.layers.at(position)->gridAction();
            action->setPosition(position);
            action->update();
        }
    }
}

// Follows the order on screen and, in the main grid, includes "Add to Grid", which
// m_contents.dropBarGridActions lacks.
QList<GridActionPtr> GridLayout::dropBarSectionActions() const
{
    QList<GridActionPtr> actions;
    for (IconLayer* layer : m_sections.constFirst().layers)
        actions.append(layer->gridAction());
    return actions;
}

// Icons of a collapsed section are included, as hiding them does not take them out of their
// section.
QList<qint64> GridLayout::loadedActionIds() const
{
    QList<qint64> ids;
    for (const Section& section : m_sections) {
        for (IconLayer* layer : section.layers)
            ids.append(layer->gridAction()->aId());
    }
    return ids;
}

// Gives the whole section the icon belongs to, itself included, or an empty list when no section
// holds it.
QList<IconLayer*> GridLayout::sectionLayers(const IconLayer* member) const
{
    for (const Section& section : m_sections) {
        if (section.layers.contains(member))
            return section.layers;
    }
    return {};
}

// Moves an icon within its own section, along with its action in the list behind it; newIndex
// counts places in that section. If the layer is in no section, the index is out of range or the
// place is the same, nothing changes and no layout runs.
void GridLayout::reorderActions(IconLayer* layer, qsizetype newIndex)
{
    for (qsizetype index = 0; index < m_sections.size(); ++index) {
        QList<IconLayer*>& layers = m_sections[index].layers;
        const qsizetype oldIndex = layers.indexOf(layer);
        if (oldIndex < 0 || newIndex < 0 || newIndex >= layers.size() || oldIndex == newIndex)
            continue;
        layers.move(oldIndex, newIndex);
        // The special section shows "Add to Grid" before the Drop Bar's own list.
        QList<GridActionPtr>* actions = index == 0 ? &m_contents.dropBarGridActions : nullptr;
        // The category is found by its action and not by the section's number, since empty
        // categories have no section.
        for (QList<GridActionPtr>& category : m_contents.categoryActions) {
            if (!actions && category.contains(layer->gridAction()))
                actions = &category;
        }
        // The pinned grid has no "Add to Grid" item.
        const qsizetype offset = index == 0 && !m_contents.isSecondaryGrid ? 1 : 0;
        // In the main grid, moving an icon from place 3 to 1 moves its action from 2 to 0. A move
        // from or to place 0 changes the layers only, because "Add to Grid" has no entry in the
        // list.
        if (actions && oldIndex >= offset && newIndex >= offset)
            actions->move(oldIndex - offset, newIndex - offset);
        // Has to outlive the layoutItems() call, whose updateOffscreenLayers() tests for an active
        // scope to look again once the slides end.
        ReplacingScope sliding;
        layoutItems(m_iconSize, m_taskAreaHeight, m_hasTasks);
        return;
    }
}

// Both indexes count places in the special section, "Add to Grid" included. A bad originalIndex is
// ignored here and a bad newIndex by reorderActions().
void GridLayout::makeReorderingChange(qsizetype originalIndex, qsizetype newIndex)
{
    const QList<IconLayer*>& layers = m_sections.constFirst().layers;
    if (originalIndex >= 0 && originalIndex < layers.size())
        reorderActions(layers.at(originalIndex), newIndex);
}
