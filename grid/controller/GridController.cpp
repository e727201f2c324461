#include "GridController.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "engine/task/TaskStatusController.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/content/GridBackground.h"
#include "grid/content/GridIconStates.h"
#include "grid/content/GridLayout.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/GridAnimation.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/GridServicesActivation.h"
#include "grid/controller/PointerItemFrameSource.h"
#include "grid/controller/SecondaryGridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarPreview.h"
#include "grid/events/EventsView.h"
#include "grid/geometry/GridItemFrames.h"
#include "grid/geometry/GridPlacement.h"
#include "grid/geometry/ReferenceScreen.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/hotkeys/ShortcutHelper.h"
#include "grid/layers/KeyedAnimator.h"
#include "grid/layers/Layer.h"
#include "grid/layers/ReplacingScope.h"
#include "grid/menus/GridActionMenu.h"
#include "grid/menus/RecentlySharedMenuController.h"
#include "grid/menus/SettingsMenuController.h"
#include "grid/promises/PromisedFileReceiver.h"
#include "grid/status/GridStatusMessageController.h"
#include "grid/strip/GlobalDragLooks.h"
#include "grid/strip/GlobalDragPasteboard.h"
#include "grid/strip/ScreenTopDragWindowController.h"
#include "grid/window/DetectMouseChangedScreen.h"
#include "grid/window/GridEventsWindow.h"
#include "grid/window/GridWindow.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/PortalSettings.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/GlobalPointerMonitor.h"
#include "platform/widgets/MapExposure.h"
#include "platform/widgets/PointerPassThrough.h"
#include "platform/widgets/PointerPosition.h"
#include "platform/widgets/WindowLevels.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QScreen>

#include <cmath>

using namespace std::chrono_literals;

namespace {

const QString kGridBackgroundName = QStringLiteral("GridBackground");
const QString kGridLayerName = QStringLiteral("GridLayer");
const QString kGridFadeKey = QStringLiteral("opacity");

} // namespace

GridController::GridController(GridServicesActivation* servicesActivation,
                               std::unique_ptr<TrayItemFrameSource> itemFrameSource,
                               QObject* parent)
    : QObject(parent)
    , m_sharedInstance(std::in_place, MainGrid::replaceShared(static_cast<MainGrid&>(*this)))
    , m_sharedSwitch(std::in_place, GridSwitch::replaceShared(static_cast<GridSwitch&>(*this)))
    , m_sharedPreview(std::in_place, GridPreview::replaceShared(static_cast<GridPreview&>(*this)))
    , m_sharedSurface(std::in_place, GridSurface::replaceShared(static_cast<GridSurface&>(*this)))
    , m_servicesActivation(servicesActivation)
    , m_itemFrameSource(itemFrameSource ? std::move(itemFrameSource) : std::make_unique<PointerItemFrameSource>())
    , m_pointerMonitor(std::make_unique<GlobalPointerMonitor>())
    , m_detectMouseChangedScreen(std::make_unique<DetectMouseChangedScreen>())
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(this, NotificationNames::kEnterGridEditMode,
                       [this](const QString&, const QVariantMap&) { enterGridEditMode(); });
    center.addObserver(this, NotificationNames::kExitGridEditMode,
                       [this](const QString&, const QVariantMap&) { exitGridEditMode(); });
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto watchScreen = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &GridController::didChangeScreenParameters);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(application, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen* screen) {
        watchScreen(screen);
        didChangeScreenParameters();
    });
    connect(application, &QGuiApplication::screenRemoved, this, &GridController::didChangeScreenParameters);
    connect(&PortalSettings::shared(), &PortalSettings::colorSchemeChanged, this, &GridController::themeChanged);
    connect(&TaskStatusController::sharedTaskStatusController(), &TaskStatusController::progressAreaHeightChanged, this,
            [this](double height) { setProgressAreaHeight(int(height)); });

    m_detectMouseChangedScreen->setupDetectMouseChangedScreenTimer();
    m_screenTopDrag = std::make_unique<ScreenTopDragWindowController>(*this, *m_itemFrameSource);
    // The grid that opens takes the strip's place.
    connect(this, &GridController::gridOpenChanged, m_screenTopDrag.get(), [strip = m_screenTopDrag.get()](bool open) {
        if (open)
            strip->hideDragWindow();
    });

    EngineHooks::Grid& hooks = EngineHooks::shared().grid;
    hooks.prepareGrid.set([this] { prepareGrid(); });
    hooks.saveGridActionPositions.set([this] { saveGridActionPositions(); });
    hooks.closeGrid.set([this] { closeGrid(); });
    hooks.updateLayersDisabledAndUtilities.set([this] { updateLayersDisabledAndUtilities(); });
    hooks.showDropBarSecondaryPinned.set([this] { showDropBarSecondaryPinned(); });
    hooks.toggleDropBarSecondaryPinned.set([this] { toggleDropBarSecondaryPinned(); });
    hooks.getPromisedFiles.set([this](const DragPasteboard& pasteboard, EngineHooks::Grid::FilesArrived arrived) {
        PromisedFileReceiver::receive(
            pasteboard, this, [arrived](const QStringList& paths, PromisedFileReceiver::Source) { arrived(paths); });
    });
    hooks.isGridOpen.set([this] { return isGridOpen(); });
    hooks.isDarkMode.set([this] { return isDarkMode(); });
    hooks.addActionMenuAnchor.set([this] {
        const QGraphicsView* view = gridWindow()->gridView();
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    });
    hooks.unhighlightAddActionButton.set([this] { addActionMenuDidClose(); });
}

GridController::~GridController()
{
    EngineHooks::Grid& hooks = EngineHooks::shared().grid;
    hooks.prepareGrid.set({});
    hooks.saveGridActionPositions.set({});
    hooks.closeGrid.set({});
    hooks.updateLayersDisabledAndUtilities.set({});
    hooks.showDropBarSecondaryPinned.set({});
    hooks.toggleDropBarSecondaryPinned.set({});
    hooks.getPromisedFiles.set({});
    hooks.isGridOpen.set({});
    hooks.isDarkMode.set({});
    hooks.addActionMenuAnchor.set({});
    hooks.unhighlightAddActionButton.set({});
    // Its windows and views go before the main grid's parts that they reach.
    delete m_secondaryGridController;
    m_sharedSurface.reset();
    m_sharedPreview.reset();
    m_sharedSwitch.reset();
    m_sharedInstance.reset();
}

GridWindow* GridController::gridWindow()
{
    if (m_gridWindow)
        return m_gridWindow.get();
    m_gridWindow = std::make_unique<GridWindow>(
        QRect(0, 0, GridMetrics::kMinimumGridWidth, GridMetrics::kMinimumGridWidth), GridWindow::kMainTitle);
    m_gridEventsWindow = std::make_unique<GridEventsWindow>(m_gridWindow.get(), m_pointerMonitor.get(),
                                                            static_cast<GridSwitch&>(*this));
    connect(m_gridWindow.get(), &GridWindow::escapePressed, this, &GridController::closeGrid);
    connect(m_gridWindow.get(), &GridWindow::firstFrameShown, this, &GridController::gridWindowFirstFrameShown);
    m_eventsView = std::make_unique<EventsView>(*this, m_gridWindow.get());
    GridActionMenu& actionMenu = GridActionMenu::sharedGridActionMenu();
    connect(m_eventsView.get(), &EventsView::actionMenuRequested, &actionMenu, &GridActionMenu::popUp);
    connect(&actionMenu, &GridActionMenu::menuClosed, m_eventsView.get(), &EventsView::menuDidClose);
    return m_gridWindow.get();
}

GridEventsWindow* GridController::gridEventsWindow()
{
    gridWindow();
    return m_gridEventsWindow.get();
}

void GridController::prepareGrid()
{
    buildGrid(false);
}

void GridController::buildGrid(bool openingFollows)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    const QueryResult categories = database.getCategories();
    // A locked or unreadable file may well be sound: only a read that shows damage offers recreation.
    // Nothing is built from a damaged file, and a recreated one rebuilds the grid itself; the pass
    // still ends, so that nothing waiting for a build waits for ever.
    if (GridDatabase::categoriesShowDamage(categories)) {
        database.handleDBCorrupt();
        m_gridInitialized = true;
        return;
    }
    m_gridInitialized = false;
    hideAddActionMenu();
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
    NotificationCenter::defaultCenter().post(NotificationNames::kCloseActionConfigWindows);

    m_specialActionsSectionHidden = UserDefaults::standardUserDefaults().boolForKey(kSpecialActionsHiddenKey);
    readGridContents(categories);
    raiseMinimumIconSize();
    if (m_opening.buildWaitsForShow()) {
        m_reloadingWithFade = false;
        m_gridInitialized = true;
        return;
    }
    // The default mail program may have changed since the last build, and its icon with it.
    GridAction::updateMailActionIcon();

    // The old layout's icons go with the old background; nothing may reach them through it.
    m_gridLayout.reset();
    delete m_gridBackground;
    auto* background = new GridBackground(isDarkMode());
    background->setName(kGridBackgroundName);
    gridWindow()->scene()->addItem(background);
    m_gridBackground = background;
    auto* gridLayer = new Layer(background);
    gridLayer->setName(kGridLayerName);
    m_gridLayer = gridLayer;

    GridLayout::Contents contents {
        m_categoryIds, m_categoryNames,      m_categoryActions, m_dropBarGridActions, m_specialActionsSectionHidden,
        isDarkMode(),  m_lastLoadedActionIds};
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    contents.separatingStack = dropbar.isSeparatingStack();
    contents.stacks = &dropbar;
    m_gridLayout = std::make_unique<GridLayout>(gridLayer, std::move(contents));
    connect(m_gridLayout.get(), &GridLayout::specialActionsSectionToggled, this,
            &GridController::resizeForSpecialActionsSection);
    m_gridLayout->setupGrid();
    RecentlySharedMenuController::sharedRecentlySharedMenuController().addRecentlySharedMenuButton(gridLayer,
                                                                                                   isDarkMode());
    SettingsMenuController::sharedSettingsMenuController().addSettingsMenuButton(gridLayer, isDarkMode());
    GridStatusMessageController& statusMessages = GridStatusMessageController::sharedGridStatusMessageController();
    statusMessages.addGridStatusMessageLabel(gridLayer);
    statusMessages.addDropBarStatusMessageLabel(gridLayer);
    recordLastLoadedActionIds();

    if (m_reloadingWithFade) {
        gridLayer->setOpacity(0);
        DelayScheduler::shared().schedule(kReloadFadeDelay, gridLayer, [this, gridLayer] {
            fadeGridLayer(gridLayer, 1);
            m_reloadingWithFade = false;
        });
    }

    m_gridAnimation = std::make_unique<GridAnimation>(static_cast<GridAnimation::Grid&>(*this), background);
    if (!m_opening.isOpeningBegun()) {
        background->setHidden(true);
        orderGridWindowOut();
    }
    DelayScheduler::shared().schedule(0ms, m_gridAnimation.get(),
                                      [animation = m_gridAnimation.get()] { animation->setup(); });

    m_opening.gridBuilt();
    // The opening that follows a build made for it places the grid and refreshes its icons' looks
    // itself; with a thousand icons each pass costs milliseconds of the build's turn.
    if (activatedViaServices())
        // The request's own looks follow at the opening; the badges are the icons' own.
        GridIconStates::updateLayersDisabledAndUtilities(m_gridLayout->editableActionLayers());
    else if (!openingFollows)
        updateLayersDisabledAndUtilities();
    if (!openingFollows) {
        updateGridFrameWithAnimation(true);
        background->update();
    }
    m_actionMenusDisabled = false;

    if (std::exchange(m_inGridEditMode, false))
        enterGridEditMode();
    if (std::exchange(m_isShowingServiceKeyLabels, false))
        showServicesKeyLabels();
    updateGridLockButtonHighlight();
    m_gridInitialized = true;
    if (m_secondaryGridController)
        m_secondaryGridController->prepareGrid();
}

void GridController::readGridContents(const QueryResult& categories)
{
    GridDatabase& database = GridDatabase::sharedGridDatabase();
    m_categoryActions.clear();
    m_categoryIds.clear();
    m_categoryNames.clear();
    QList<qsizetype> counts;
    for (const QVariantMap& category : categories.rows) {
        m_categoryIds.append(category.value(QStringLiteral("id")).toLongLong());
        m_categoryNames.append(category.value(QStringLiteral("name")).toString());
        m_categoryActions.append(database.getActionsForCategory(category.value(QStringLiteral("id")).toLongLong()));
        counts.append(m_categoryActions.constLast().size());
    }

    DropbarController& dropbar = DropbarController::sharedDropbarController();
    dropbar.prepareDropbar(isDarkMode());
    m_dropBarGridActions = dropbar.dropBarGridActions();
    const qsizetype specialItems = m_specialActionsSectionHidden ? 0 : dropbar.numDropbars() + 1;
    m_gridShape = GridMetrics::mainGridShape(specialItems, counts);
}

void GridController::recordLastLoadedActionIds()
{
    m_lastLoadedActionIds = m_gridLayout->loadedActionIds();
}

void GridController::raiseMinimumIconSize()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const int minSize = minGridIconSize();
    if (defaults.integerForKey(kGridIconSizeKey) < minSize)
        defaults.setValue(kGridIconSizeKey, qint64(minSize));
    NotificationCenter::defaultCenter().post(NotificationNames::kGridMinIconSizeDidChange, {{kMinSizeKey, minSize}});
}

int GridController::minGridIconSize() const
{
    return GridMetrics::minGridIconSize(m_gridShape.numCols);
}

void GridController::previewIconSize(int iconSize)
{
    // The pinned Drop Bar shows the new size itself, without the main grid in the way. The slider's
    // size applies to a built grid: the grid opens at once.
    if (!isSecondaryGridVisible()) {
        buildDeferredGrid(true);
        m_opening.firstOpeningOvertaken();
        openGrid();
    }
    m_resizingFromSlider = true;
    hideServicesKeyLabels();
    setGridSize(iconSize, false);
}

void GridController::endIconSizePreview()
{
    m_resizingFromSlider = false;
    closeGrid();
}

void GridController::deferFirstBuildUntilShown()
{
    m_opening.deferFirstBuildUntilShown();
}

void GridController::buildDeferredGrid(bool openingFollows)
{
    if (!m_opening.beginDeferredBuild())
        return;
    buildGrid(openingFollows);
    // A build readies the closed look for the next opening a turn later; this opening may come sooner.
    if (m_gridAnimation)
        m_gridAnimation->setup();
}

GridAnimationPace GridController::pace(GridAnimationPace asked) const
{
    return m_runningAtNormalPace ? GridAnimationPace::Normal : asked;
}

void GridController::runAtNormalPace(const std::function<void()>& run)
{
    const QScopedValueRollback normalPace(m_runningAtNormalPace, true);
    run();
}

void GridController::openGrid(GridAnimationPace pace)
{
    switch (m_opening.openAsked()) {
    case GridOpeningState::OpenAnswer::Nothing:
        return;
    case GridOpeningState::OpenAnswer::OpenAtOnce:
        placeGridForOpening();
        startOpening(pace);
        return;
    case GridOpeningState::OpenAnswer::BuildAndPlaceThenTakeSteps:
        break;
    }
    // Asked for by a request (the command line, a reopen, a drag at the screen's top), the first build
    // and the placing that reads every action's file are made in the request's turn, so that what they
    // meet (a damaged database, bundles of one name) answers the request; the first frame follows on
    // turns of its own, as the hot key's does.
    {
        const PointerPosition::Snapshot pointer;
        buildDeferredGrid(true);
    }
    if (!m_opening.hasBuilt())
        return;
    placeGridForOpening();
    openGridAfterFirstBuild(this->pace(pace), FirstOpeningStep::PreparePainting);
}

void GridController::openGridAfterFirstBuild(GridAnimationPace pace, FirstOpeningStep firstStep)
{
    const bool scheduleFirstStep = m_opening.firstOpeningAsked(pace, firstStep);
    // The grid opens where the pointer was when it was asked for; the key press that asked knows where
    // without a round trip to the X server.
    m_firstOpeningPointer = PointerPosition::current();
    if (!scheduleFirstStep)
        return;
    GridBackground::decodePicturesAhead(isDarkMode());
    UtilitiesLayer::loadLabelFont();
    scheduleFirstOpeningTurn();
}

void GridController::scheduleFirstOpeningTurn()
{
    // Loading the fonts, building a thousand icons, placing them, making the pictures of those shown
    // and drawing the first frame each take up to tens of milliseconds: each takes a turn of the main
    // loop, which answers in between, while a thread decodes the panel's pictures. A closing meanwhile
    // ends the opening, as does an opening made meanwhile; one asked for again rides on this one.
    DelayScheduler::shared().schedule(0ms, this, [this] { takeFirstOpeningStep(); });
}

void GridController::takeFirstOpeningStep()
{
    const std::optional<FirstOpeningStep> step = m_opening.stepTurnCame();
    if (!step)
        return;
    const PointerPosition::Snapshot pointer(m_firstOpeningPointer);
    switch (*step) {
    case FirstOpeningStep::Build:
        buildDeferredGrid(true);
        break;
    case FirstOpeningStep::Place:
        placeGridForOpening();
        break;
    case FirstOpeningStep::PreparePainting:
        m_gridBackground->preparePainting();
        break;
    case FirstOpeningStep::Show:
        // A rebuild since (a change of appearance) readies its closed look a turn later.
        m_gridAnimation->setup();
        startOpening(m_opening.firstOpeningPace());
        break;
    }
    if (m_opening.stepTaken())
        scheduleFirstOpeningTurn();
}

void GridController::placeGridForOpening()
{
    // Each answer about the pointer is a round trip to the X server: the placing asks once (the tray
    // item's frame, its panel's edge and the screen all come from that answer) and places everything
    // by that answer.
    const PointerPosition::Snapshot pointer;
    m_openedItemFrame = m_itemFrameSource->frameOnScreen();
    m_openedPanelEdge = m_itemFrameSource->panelEdge();
    if (!m_opening.isOpeningBegun())
        m_gridOpenedOnScreen = ReferenceScreen::forPlacement(nullptr);
    updateGridFrameWithAnimation(false);
    m_gridBackground->update();

    m_isShowingServiceKeyLabels = false;
    const bool keyOverlays = UserDefaults::standardUserDefaults().boolForKey(kServiceKeyOverlaysKey);
    updateLayersDisabledAndUtilities();
    DropbarController::sharedDropbarController().updateDropbarMissingSources();
    if ((activatedViaServices() || keyOverlays) && !m_resizingFromSlider)
        showServicesKeyLabels();
}

void GridController::startOpening(GridAnimationPace pace)
{
    m_gridAnimation->openGrid(this->pace(pace));
    m_opening.openingBegun();
    gridEventsWindow()->setIgnoresMouseEvents(false);
    showGridWindow(!m_resizingFromSlider);
}

void GridController::showGridWindow(bool activate)
{
    GridWindow* window = gridWindow();
    const bool shownAnew = !window->isVisible();
    // A second showing before the first frame (an opening asked for again, an icon size slid) waits
    // for the same frame.
    if (!shownAnew && m_opening.joinsAwaitedFirstFrame(activate))
        return;
    // Until its first frame is out, a window shown anew takes neither the pointer nor the focus: Qt
    // would handle both before painting, each waiting on the X server.
    if (shownAnew)
        PointerPassThrough::setPassesPointerThrough(window, true);
    window->show();
    if (shownAnew)
        MapExposure::skipServerExposuresOfMapping(window);
    WindowLevels::shared().setLevel(window, WindowLevel::AboveStatus);
    m_gridOpenedOnScreen = window->screen();
    if (shownAnew)
        m_opening.windowShownAnew(activate);
    else
        finishShowingGridWindow(activate);
}

void GridController::gridWindowFirstFrameShown()
{
    if (const std::optional<bool> activate = m_opening.firstFrameShown())
        finishShowingGridWindow(*activate);
}

void GridController::finishShowingGridWindow(bool activate)
{
    GridWindow* window = gridWindow();
    PointerPassThrough::setPassesPointerThrough(window, false);
    if (activate)
        window->takeKeyboard();
    emit gridOpenChanged(true);
}

void GridController::closeGrid()
{
    closeGridAtPace(GridAnimationPace::FollowShift);
}

void GridController::closeGridAtPace(GridAnimationPace pace)
{
    // The keys go back to the program the user works in as the closing begins, not once it has ended.
    gridWindow()->giveUpKeyboard();
    if (m_gridAnimation)
        m_gridAnimation->closeGrid(this->pace(pace));
    hideAddActionMenu();
    exitGridEditMode();
    // A window closed before its first frame takes the pointer again: a drag may still need it.
    if (m_opening.closed())
        PointerPassThrough::setPassesPointerThrough(gridWindow(), false);
    m_gridOpenedFromScreenTopDrag = false;
    m_gridOpenedOnScreen = nullptr;
    m_openedItemFrame.reset();
    m_openedPanelEdge.reset();
    if (m_servicesActivation)
        m_servicesActivation->activationCompleted();
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    dropbar.preview().cleanupQuickLook();
    dropbar.pointer().clearDropbarSelection();
    emit gridOpenChanged(false);
}

void GridController::hideAddActionMenu()
{
    EngineHooks::Editing& editing = EngineHooks::shared().editing;
    if (editing.isAddActionMenuVisible())
        editing.hideAddActionMenu();
}

void GridController::addActionMenuDidClose()
{
    if (m_gridLayout && m_gridLayout->addActionButton())
        m_gridLayout->addActionButton()->setHighlighted(false);
    if (m_eventsView)
        m_eventsView->menuDidClose();
}

void GridController::toggleGrid(GridAnimationPace pace)
{
    switch (m_opening.toggleAsked()) {
    case GridOpeningState::ToggleAnswer::Close:
        closeGridAtPace(pace);
        return;
    case GridOpeningState::ToggleAnswer::TakeStepsFromBuild:
        // The hot key's and the tray item's first opening builds the grid on a turn of its own.
        openGridAfterFirstBuild(this->pace(pace), FirstOpeningStep::Build);
        return;
    case GridOpeningState::ToggleAnswer::Open:
        openGrid(pace);
        return;
    }
}

void GridController::closingAnimationEnded()
{
    hideServicesKeyLabels();
    // A drag out of a Drop Bar stack still needs the window's drop handling, but not its looks.
    if (DropbarController::sharedDropbarController().dragState().inProgress) {
        gridEventsWindow()->setIgnoresMouseEvents(true);
        return;
    }
    orderGridWindowOut();
    // An opening that made small copies of the icons decoded each one's 512 px picture: freed, those
    // megabytes stay with the process, scattered among what it keeps, until the C library is told to
    // hand them back. That takes a millisecond or more, so a closing after an opening that decoded
    // none leaves it.
    const quint64 decoded = Icons::sharedIcons().largePicturesDecoded();
    if (decoded != m_largePicturesDecodedAtClose) {
        m_largePicturesDecodedAtClose = decoded;
        FreedMemory::returnToSystem();
    }
}

void GridController::orderGridWindowOut()
{
    // A window never made has nothing to hide.
    if (m_gridWindow)
        m_gridWindow->hide();
}

void GridController::reloadGridWithFade()
{
    m_reloadingWithFade = true;
    if (m_gridLayer)
        fadeGridLayer(m_gridLayer, 0);
    DelayScheduler::shared().schedule(kReloadFadeDelay, this, [this] { prepareGrid(); });
}

void GridController::saveGridActionPositions()
{
    if (m_gridLayout)
        m_gridLayout->saveGridActionPositions();
}

void GridController::fadeGridLayer(Layer* gridLayer, qreal opacity)
{
    KeyedAnimator::Animation fade;
    fade.duration = kReloadFadeDuration;
    fade.step = [gridLayer, from = gridLayer->opacity(), opacity](qreal progress) {
        gridLayer->setOpacity(from + (opacity - from) * progress);
    };
    KeyedAnimator::shared().start(gridLayer, kGridFadeKey, std::move(fade));
}

void GridController::resizeForSpecialActionsSection(bool hidden)
{
    m_specialActionsSectionHidden = hidden;
    QList<qsizetype> counts;
    for (const QList<GridActionPtr>& actions : std::as_const(m_categoryActions))
        counts.append(actions.size());
    m_gridShape = GridMetrics::mainGridShape(hidden ? 0 : m_dropBarGridActions.size() + 1, counts);
    m_isAnimatingSpecialActionsToggle = true;
    {
        // The icons slide at the pace of the window, so that none is drawn past its moving edge.
        ReplacingScope replacing(kSectionToggleResizeDuration, QEasingCurve(QEasingCurve::Linear));
        updateGridFrameWithAnimation(true);
    }
    m_isAnimatingSpecialActionsToggle = false;
}

void GridController::didChangeScreenParameters()
{
    if (isGridOpen())
        closeGrid();
    DelayScheduler::shared().schedule(kRebuildAfterScreenChange, this, [this] { prepareGrid(); });
    m_detectMouseChangedScreen->setupDetectMouseChangedScreenTimer();
}

void GridController::themeChanged()
{
    DelayScheduler::shared().schedule(0ms, this, [this] { prepareGrid(); });
}

void GridController::showDropBarSecondaryPinned()
{
    if (!m_secondaryGridController)
        buildDeferredGrid(false);
    if (m_secondaryGridController || !m_opening.hasBuilt())
        return;
    m_secondaryGridController = new SecondaryGridController(*this, *this, this);
    m_secondaryGridController->prepareGrid();
    m_secondaryGridController->openGrid();
    if (isGridOpen())
        closeGrid();
    updateGridLockButtonHighlight();
}

void GridController::closeDropBarSecondaryPinned()
{
    if (m_secondaryGridController)
        m_secondaryGridController->closeGrid();
}

void GridController::toggleDropBarSecondaryPinned()
{
    if (isSecondaryGridVisible())
        closeDropBarSecondaryPinned();
    else
        showDropBarSecondaryPinned();
}

bool GridController::isSecondaryGridVisible() const
{
    return m_secondaryGridController && m_secondaryGridController->gridWindow()->isVisible();
}

void GridController::secondaryDropBarPinnedClosed()
{
    // The close button, a key or a drop of the pinned grid may be what closed it: its views are still
    // handling that event.
    if (m_secondaryGridController)
        m_secondaryGridController->deleteLater();
    m_secondaryGridController = nullptr;
    updateGridLockButtonHighlight();
}

SecondaryGridController* GridController::secondaryGridController() const
{
    return m_secondaryGridController;
}

void GridController::updateGridLockButtonHighlight()
{
    if (m_gridLayout)
        m_gridLayout->updateGridLockButtonHighlight(isSecondaryGridVisible());
}

void GridController::updateGridFrameWithAnimation(bool animate)
{
    // A grid not built yet has no window to place; its first opening places it.
    if (!m_opening.hasBuilt())
        return;
    WindowLevels::shared().setLevel(gridWindow(), WindowLevel::MainMenu);
    setGridSize(int(UserDefaults::standardUserDefaults().integerForKey(kGridIconSizeKey)), animate);
}

void GridController::setGridSize(int requestedIconSize, bool animate)
{
    if (!m_opening.hasBuilt())
        return;
    if (isSecondaryGridVisible())
        m_secondaryGridController->setGridSize(animate);
    const qsizetype numTasks = TaskStatusController::sharedTaskStatusController().numTasks();
    GridMetrics::DividerMarginsInput margins;
    margins.additionalMargins = m_gridLayout->dividerAdditionalMargins(numTasks > 0);
    margins.hasTasks = numTasks > 0;
    margins.numRows = m_gridShape.numRows;
    margins.numCategoriesWithItems = m_gridShape.numCategoriesWithItems;
    GridMetrics::HeightInput height;
    height.numRows = m_gridShape.numRows;
    height.taskProgressAreaHeight = m_progressAreaHeight;
    height.numTasks = numTasks;
    height.dividersExtraHeight = GridMetrics::dividersExtraHeightAmount(margins);
    // A screen too small for the chosen size shows smaller icons; the setting keeps the user's choice.
    const int iconSize = GridMetrics::iconSizeToFit(requestedIconSize, m_gridShape.numCols, height,
                                                    referenceScreenFrame().availableFrame.size());
    height.iconSize = iconSize;
    const QSize size(GridMetrics::gridWidth(iconSize, m_gridShape.numCols), GridMetrics::gridHeight(height));
    // The grid keeps its size below; its window only shows what the screen has room for.
    const QRect frame = gridWindowFrameInQt(size);

    gridWindow()->setGridFrame(frame, animate,
                               m_isAnimatingSpecialActionsToggle ? kSectionToggleResizeDuration : kResizeDuration);
    m_gridBackground->setFrame(QRectF(QPointF(0, 0), QSizeF(size)));
    GridItemFrames::GridLayerMargins layerMargins;
    layerMargins.dividersExtraHeight = height.dividersExtraHeight;
    layerMargins.extraHeight = GridMetrics::taskAreaHeight(m_progressAreaHeight);
    m_gridLayer->setFrame(
        YUpSpace::toQtLocal(GridItemFrames::gridLayerFrame(QSizeF(size), layerMargins), size.height()));
    // The window shows the grid's top part; the opening and closing scale what it shows.
    m_gridLayout->setShownPart(
        QRectF(QPointF(0, 0), QSizeF(frame.size())).translated(-m_gridLayer->targetFrame().topLeft()));
    m_gridLayout->layoutItems(iconSize, layerMargins.extraHeight, numTasks > 0);
    GridStatusMessageController::sharedGridStatusMessageController().layoutLabels();
    RecentlySharedMenuController::sharedRecentlySharedMenuController().layoutButton();
    SettingsMenuController::sharedSettingsMenuController().layoutButton();
    updateAnchorPoint();
}

void GridController::setProgressAreaHeight(int height)
{
    m_progressAreaHeight = height;
    if (isGridOpen())
        updateGridFrameWithAnimation(true);
}

QRectF GridController::itemFrame() const
{
    // Not value_or(): its fallback would ask the source, and so the X server, every time.
    return m_openedItemFrame ? *m_openedItemFrame : m_itemFrameSource->frameOnScreen();
}

PanelEdge GridController::panelEdge() const
{
    return m_openedPanelEdge ? *m_openedPanelEdge : m_itemFrameSource->panelEdge();
}

ScreenFrame GridController::referenceScreenFrame() const
{
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    const QScreen* screen = ReferenceScreen::forPlacement(m_gridOpenedOnScreen.data());
    if (screen)
        return space.screenFrame(screen);
    const QRectF item = itemFrame();
    return {item, item};
}

QRect GridController::gridWindowFrameInQt(const QSize& size) const
{
    const ScreenFrame screen = referenceScreenFrame();
    const QPointF origin = GridPlacement::gridWindowOrigin(QSizeF(size), itemFrame(), screen, panelEdge());
    const QRectF visible = GridPlacement::visibleGridFrame(QRectF(origin, QSizeF(size)), screen);
    return YUpSpace::ofPrimaryScreen().toQt(visible).toAlignedRect();
}

void GridController::updateAnchorPoint()
{
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    const QRectF windowFrame = space.fromQt(QRectF(gridWindow()->dragWindowFrame()));
    const QSizeF size = m_gridBackground->targetFrame().size();
    const QPointF anchor = GridPlacement::backgroundAnchorPoint(windowFrame, itemFrame(), size, panelEdge());
    m_gridBackground->setAnchorPoint(YUpSpace::unitPointToQt(anchor));
    BackgroundGeometry::Input background {size,        false,       panelEdge(),
                                          itemFrame(), windowFrame, GridBackground::kArrowPictureSize};
    static_cast<GridBackground*>(m_gridBackground.data())->setGeometryInput(background);
}

bool GridController::isDarkMode() const
{
    return GridAppearance::isDarkMode();
}

bool GridController::isDarkModeIgnoringDefault(bool ignoreDefault) const
{
    return GridAppearance::isDarkModeIgnoringDefault(ignoreDefault);
}

bool GridController::activatedViaServices() const
{
    return m_servicesActivation && m_servicesActivation->activatedViaServices();
}

void GridController::enterGridEditMode()
{
    if (m_inGridEditMode)
        return;
    if (m_gridLayout)
        GridIconStates::startJiggle(m_gridLayout->editableActionLayers());
    if (m_secondaryGridController && m_secondaryGridController->gridLayout())
        GridIconStates::startJiggle(m_secondaryGridController->gridLayout()->editableActionLayers());
    m_inGridEditMode = true;
    hideServicesKeyLabels();
    showServicesKeyLabels();
}

void GridController::exitGridEditMode()
{
    if (!m_inGridEditMode)
        return;
    if (m_gridLayout)
        GridIconStates::stopJiggle(m_gridLayout->editableActionLayers());
    if (m_secondaryGridController && m_secondaryGridController->gridLayout())
        GridIconStates::stopJiggle(m_secondaryGridController->gridLayout()->editableActionLayers());
    hideServicesKeyLabels();
    m_inGridEditMode = false;
}

void GridController::enterOrExitGridEditModeByOptionKey()
{
    // Alt held for the toggle shortcut itself is no request for edit mode.
    if (activatedViaServices() || ShortcutHelper::toggleGridHasOption())
        return;
    if (QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier))
        enterGridEditMode();
    else if (m_inGridEditMode)
        exitGridEditMode();
}

void GridController::showServicesKeyLabels()
{
    if (m_isShowingServiceKeyLabels || m_resizingFromSlider)
        return;
    if (m_gridLayout) {
        GridIconStates::KeyLabelRequest request;
        request.inEditMode = m_inGridEditMode;
        request.servicesRequest = activatedViaServices();
        if (request.servicesRequest)
            request.servicesPasteboard = m_servicesActivation->pasteboard();
        request.position = int(UserDefaults::standardUserDefaults().integerForKey(kServiceKeyOverlaysPositionKey));
        GridIconStates::showServicesKeyLabels(m_gridLayout->editableActionLayers(), request);
    }
    m_isShowingServiceKeyLabels = true;
}

void GridController::hideServicesKeyLabels()
{
    if (!m_isShowingServiceKeyLabels || activatedViaServices())
        return;
    if (m_gridLayout) {
        const bool fade = !m_inGridEditMode && !m_resizingFromSlider;
        GridIconStates::hideServicesKeyLabels(m_gridLayout->editableActionLayers(), fade);
    }
    m_isShowingServiceKeyLabels = false;
}

void GridController::updateLayersDisabledAndUtilities()
{
    if (!m_gridLayout || activatedViaServices())
        return;
    GridIconStates::updateLayersDisabledAndUtilities(m_gridLayout->editableActionLayers());
    if (m_globalDragInProgress)
        GlobalDragLooks::disableLayersThatCannotTake(m_gridLayout->editableActionLayers(),
                                                     GlobalDragPasteboard::shared().types());
    if (isSecondaryGridVisible())
        m_secondaryGridController->updateLayersDisabledAndUtilities();
}

void GridController::setGlobalDragInProgress(bool inProgress)
{
    m_globalDragInProgress = inProgress;
    updateLayersDisabledAndUtilities();
}

void GridController::toggleSpecialActionsSection()
{
    if (m_gridLayout)
        m_gridLayout->toggleSpecialActionsSection();
}
