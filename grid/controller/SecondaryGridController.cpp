/*
 * Builds, sizes, opens and closes the pinned Drop Bar grid, a window of its own beside the main
 * grid. prepareGrid() has to run first: it makes the background, the layer, the icons and the
 * close button, which the sizing code then uses. openGrid() places the window at its saved origin
 * and calls setGridSize(), which derives the frames from one fitted icon size. Frames are worked
 * out with y growing upwards and turned into Qt's coordinates just before they are set.
 * closeGrid() hides the window and tells the main controller, which then lets this grid go.
 */
#include "SecondaryGridController.h"

#include "grid/content/GridBackground.h"
#include "grid/content/GridIconStates.h"
#include "grid/content/GridLayout.h"
#include "grid/content/LayerButton.h"
#include "grid/controller/MainGrid.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarPreview.h"
#include "grid/dropbar/DropbarStackCommands.h"
#include "grid/events/EventsView.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/GridMetrics.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/hotkeys/GlobalSpaceKeyHandler.h"
#include "grid/menus/GridActionMenu.h"
#include "grid/window/GridEventsWindow.h"
#include "grid/window/GridWindow.h"
#include "grid/window/YieldingToDialogs.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/WindowLevels.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

using GridItemFrames::ToolbarItem;

namespace {

const QString kCloseButtonName = QStringLiteral("CloseButton");

} // namespace

// The events window is given the grid window's pointer in the initializer list, so m_gridWindow
// has to be declared before m_gridEventsWindow in the class.
SecondaryGridController::SecondaryGridController(MainGrid& mainController, GridSwitch& mainSwitch, QObject* parent)
    : QObject(parent)
    , m_mainController(mainController)
    , m_gridWindow(std::make_unique<GridWindow>(QRect(), GridWindow::kSecondaryTitle))
    , m_gridEventsWindow(std::make_unique<GridEventsWindow>(m_gridWindow.get(), nullptr, mainSwitch))
{
    m_gridEventsWindow->setIsSecondaryGrid(true);
    new YieldingToDialogs(m_gridWindow.get(), this);
    m_gridEventsWindow->setObjectName(kEventsWindowTitle);
    connect(m_gridWindow.get(), &GridWindow::escapePressed, this, &SecondaryGridController::closeGrid);
    m_eventsView = std::make_unique<EventsView>(*this, m_gridWindow.get());
    GridActionMenu& actionMenu = GridActionMenu::sharedGridActionMenu();
    // The menu is shared beyond this grid. Qt drops both connections when the events view is
    // destroyed, so the destructor has nothing to disconnect.
    connect(m_eventsView.get(), &EventsView::actionMenuRequested, &actionMenu, &GridActionMenu::popUp);
    connect(&actionMenu, &GridActionMenu::menuClosed, m_eventsView.get(), &EventsView::menuDidClose);

    // The keys stay grabbed only while the pointer is over a stack here; a key that still arrives
    // after this grid was released finds no grid under the pointer.
    const QPointer<SecondaryGridController> self(this);
    // The handler keeps these functions beyond this object's life, hence the guarded pointer. The
    // other three go through the shared Drop Bar controller and need no pointer to this grid.
    GlobalSpaceKeyHandler::shared().setPinnedGrid({
        [self] { return self && self->isMouseOverEventsView(); },
        [] { DropbarController::sharedDropbarController().preview().quickLook(false); },
        [] { DropbarController::sharedDropbarController().removeHighlightedItem(); },
        [] {
            // The item under the pointer is made the current one first, because renameStack() is
            // not told which stack to rename.
            DropbarController& dropbar = DropbarController::sharedDropbarController();
            dropbar.pointer().setCurrentHoveredItem();
            dropbar.stackCommands().renameStack();
        },
    });
}

SecondaryGridController::~SecondaryGridController()
{
    // The icons go before the window whose scene holds them.
    m_gridLayout.reset();
}

// Makes the grid's contents anew, on a closed grid as well as an open one. Nothing of the previous
// build is reused except the action ids it loaded.
void SecondaryGridController::prepareGrid()
{
    // Stays false until the end, so that a grid half torn down does not pass for a finished one.
    m_gridInitialized = false;
    m_gridLayout.reset();
    // The layout was built on the layer under this background, so it is released before the
    // background is deleted. Deleting null does nothing, which covers the first build.
    delete m_gridBackground;
    const bool dark = m_mainController.isDarkMode();
    auto* background = new GridBackground(dark);
    background->setIsSecondaryGrid(true);
    m_gridWindow->scene()->addItem(background);
    m_gridBackground = background;
    auto* gridLayer = new Layer(background);
    m_gridLayer = gridLayer;

    const DropbarController& dropbar = DropbarController::sharedDropbarController();
    GridLayout::Contents contents;
    contents.dropBarGridActions = dropbar.dropBarGridActions();
    contents.dark = dark;
    // These are the ids of the previous build; they are replaced below, once setupGrid() has
    // loaded the new ones.
    contents.previousActionIds = m_lastLoadedActionIds;
    contents.separatingStack = dropbar.isSeparatingStack();
    contents.isSecondaryGrid = true;
    contents.stacks = &dropbar;
    m_gridLayout = std::make_unique<GridLayout>(gridLayer, std::move(contents));
    m_gridLayout->setupGrid();
    m_lastLoadedActionIds = m_gridLayout->loadedActionIds();
    if (!m_isGridOpen)
        m_gridWindow->hide();
    // This has to come before setGridSize(), which positions the button without checking that
    // there is one.
    addCloseButton(gridLayer);
    // The icons are new objects, so in edit mode their jiggling has to be started again after a
    // rebuild.
    if (m_mainController.inGridEditMode())
        GridIconStates::startJiggle(m_gridLayout->editableActionLayers());

    updateLayersDisabledAndUtilities();
    WindowLevels::shared().setLevel(m_gridWindow.get(), WindowLevel::MainMenu);
    // A rebuild can change the number of rows or columns, so the window is resized here, animated;
    // openGrid() sizes it without animation.
    setGridSize(true);
    background->update();
    m_actionMenusDisabled = false;
    m_gridInitialized = true;
    // The keys belong to the pointer's place: the rebuild may have happened with the pointer elsewhere.
    if (!isMouseOverEventsView())
        GlobalSpaceKeyHandler::shared().removeSecondaryGridHotkeys();
}

void SecondaryGridController::addCloseButton(Layer* layer)
{
    const QSizeF picture(GridLayout::kToolbarPictureSide, GridLayout::kToolbarPictureSide);
    auto* button = new LayerButton(kClosePicture, m_mainController.isDarkMode(), picture, layer);
    button->setName(kCloseButtonName);
    button->setUnhighlightsOnMouseUp(true);
    button->setAction([this] { closeGrid(); });
    m_closeButton = button;
}

LayerButton* SecondaryGridController::closeButton() const
{
    return m_closeButton;
}

// The same amount enters the window's height through heightInput() and the icon layer's margins in
// setGridSize(). The two have to agree, or the layer would no longer match the window.
int SecondaryGridController::dividersExtraHeight()
{
    GridMetrics::DividerMarginsInput margins;
    margins.isSecondaryGrid = true;
    return GridMetrics::dividersExtraHeightAmount(margins);
}

// Leaves iconSize unset: iconSize() needs this input to find the fitting size, and
// calculateGridSize() fills it in afterwards. Needs a built layout, which is not checked here.
GridMetrics::HeightInput SecondaryGridController::heightInput() const
{
    GridMetrics::HeightInput height;
    height.isSecondaryGrid = true;
    height.numRows = m_gridLayout->shape().numRows;
    height.dividersExtraHeight = dividersExtraHeight();
    height.secondaryGridExtraHeight = m_gridLayout->secondaryGridExtraHeight();
    return height;
}

// The size chosen in the settings, fitted to the columns, the height and the screen's available
// area. The stored choice is read and not changed, so another screen starts from it again.
int SecondaryGridController::iconSize() const
{
    const int chosen = int(UserDefaults::standardUserDefaults().integerForKey(MainGrid::kGridIconSizeKey));
    // The screen the window stands on; before its first opening, where it opens when nothing is saved.
    const QScreen* screen = QGuiApplication::screenAt(m_gridWindow->dragWindowFrame().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all there is nothing to fit to, so the chosen size is returned as it is.
    if (!screen)
        return chosen;
    return GridMetrics::iconSizeToFit(chosen, m_gridLayout->shape().numCols, heightInput(),
                                      QSizeF(screen->availableGeometry().size()));
}

QSize SecondaryGridController::calculateGridSize() const
{
    GridMetrics::HeightInput height = heightInput();
    height.iconSize = iconSize();
    return {GridMetrics::gridWidth(height.iconSize, m_gridLayout->shape().numCols), GridMetrics::gridHeight(height)};
}

// Lays out the window and what is in it for the current icon size. Before the first build it does
// nothing; after one, the background, layer and button it uses exist.
void SecondaryGridController::setGridSize(bool animate)
{
    if (!m_gridLayout)
        return;
    const int iconSize = this->iconSize();
    // Worked out before the window's frame changes, since the icon size depends on the screen
    // under the window's centre.
    const QSize size = calculateGridSize();
    // The bottom-left corner stays where it is: the user put the window there.
    const QRect old = m_gridWindow->dragWindowFrame();
    // Qt's y grows downwards, so the top moves to keep the bottom: a top of 300 and a height of
    // 200 end at 500, and a new height of 260 puts the top at 240.
    const QRect frame(old.left(), old.top() + old.height() - size.height(), size.width(), size.height());
    m_gridWindow->setGridFrame(frame, animate, MainGrid::kResizeDuration);
    m_gridBackground->setFrame(QRectF(QPointF(0, 0), QSizeF(size)));
    GridItemFrames::GridLayerMargins layerMargins;
    layerMargins.isSecondaryGrid = true;
    layerMargins.dividersExtraHeight = dividersExtraHeight();
    layerMargins.extraHeight = m_gridLayout->secondaryGridExtraHeight();
    const QRectF layerFrame = GridItemFrames::gridLayerFrame(QSizeF(size), layerMargins);
    // The layer is placed within the window, so its frame is flipped by the window's height; the
    // button below sits within the layer and is flipped by the layer's height.
    m_gridLayer->setFrame(YUpSpace::toQtLocal(layerFrame, size.height()));
    m_gridLayout->layoutItems(iconSize, 0, false);
    const QSizeF picture(GridLayout::kToolbarPictureSide, GridLayout::kToolbarPictureSide);
    m_closeButton->setFrame(YUpSpace::toQtLocal(
        GridItemFrames::toolbarItemFrame(ToolbarItem::CloseButton, layerFrame.size(), picture), layerFrame.height()));
    BackgroundGeometry::Input background;
    background.layerSize = QSizeF(size);
    background.isSecondaryGrid = true;
    // Here the background gets the window's place on the screen in y-up coordinates, unlike its
    // own frame above, which starts at (0, 0).
    background.windowFrame = YUpSpace::ofPrimaryScreen().fromQt(QRectF(frame));
    background.arrowPictureSize = GridBackground::kArrowPictureSize;
    static_cast<GridBackground*>(m_gridBackground.data())->setGeometryInput(background);
}

QRect SecondaryGridController::openingFrame(const QSize& size) const
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    std::optional<QPointF> saved;
    // Both coordinates have to be stored; one alone counts as no saved place, and the origin is
    // then chosen from the size and the screens.
    if (defaults.hasStoredValue(kOriginXKey) && defaults.hasStoredValue(kOriginYKey))
        saved = QPointF(float(defaults.doubleForKey(kOriginXKey)), float(defaults.doubleForKey(kOriginYKey)));
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    const QPointF origin = GridPlacement::pinnedGridOrigin(saved, QSizeF(size), space.screenFrames(),
                                                           space.screenFrame(QGuiApplication::primaryScreen()));
    // Rounds outwards to whole pixels, so a left edge at 10.5 with a width of 100 becomes 10 to
    // 111, a width of 101. The setGridSize() call in openGrid() then sets the exact size.
    return space.toQt(QRectF(origin, QSizeF(size))).toAlignedRect();
}

void SecondaryGridController::openGrid()
{
    if (!m_gridLayout)
        return;
    // A grid that is open already keeps the place it has; it is only sized, raised and focused
    // again.
    if (!m_isGridOpen)
        m_gridWindow->setWindowFrame(openingFrame(calculateGridSize()));
    WindowLevels::shared().setLevel(m_gridWindow.get(), WindowLevel::MainMenu);
    setGridSize(false);
    m_gridBackground->update();
    updateLayersDisabledAndUtilities();
    m_isGridOpen = true;
    m_gridEventsWindow->setIgnoresMouseEvents(false);
    m_gridWindow->show();
    WindowLevels::shared().setLevel(m_gridWindow.get(), WindowLevel::Status);
    m_gridWindow->raise();
    m_gridWindow->activateWindow();
    m_gridWindow->setFocus(Qt::ActiveWindowFocusReason);
}

// Also works before the first build, when there is no background yet. The layout is kept, so
// closing by itself discards no icons.
void SecondaryGridController::closeGrid()
{
    m_gridWindow->hide();
    if (auto* background = static_cast<GridBackground*>(m_gridBackground.data()))
        background->dropPicture();
    m_isGridOpen = false;
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    dropbar.preview().cleanupQuickLook();
    dropbar.pointer().clearDropbarSelection();
    // The close button's action and the window's Escape signal both lead here, and both objects
    // belong to this grid. Releasing it within this call would destroy them while they are still
    // in use.
    m_mainController.secondaryDropBarPinnedClosed();
    GlobalSpaceKeyHandler::shared().removeSecondaryGridHotkeys();
}

void SecondaryGridController::updateLayersDisabledAndUtilities()
{
    // Unlike the main grid's, the refresh also runs during a Services request: the pinned grid has
    // nothing to do with one.
    if (m_gridLayout)
        GridIconStates::updateLayersDisabledAndUtilities(m_gridLayout->editableActionLayers());
}

// Changes the corner and keeps the size, then saves the place at once, so a later opening finds
// it.
void SecondaryGridController::moveWindowToPoint(const QPoint& topLeft)
{
    const QRect frame(topLeft, m_gridWindow->dragWindowFrame().size());
    m_gridWindow->setWindowFrame(frame);
    // Saved as the y-up origin, the lower-left corner, which is what openingFrame() reads back.
    // Saving Qt's top-left corner would put the window elsewhere at the next opening.
    const QRectF stored = YUpSpace::ofPrimaryScreen().fromQt(QRectF(frame));
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setValue(kOriginXKey, stored.x());
    defaults.setValue(kOriginYKey, stored.y());
}

// Goes by the window's whole rectangle, the gaps between icons included. A hidden window keeps its
// geometry, so visibility is checked as well.
bool SecondaryGridController::isMouseOverEventsView() const
{
    return m_gridWindow->isVisible() && m_gridWindow->geometry().contains(QCursor::pos());
}
