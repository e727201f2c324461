#include "StatusItem.h"

#include "engine/notifications/NotificationController.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/MainGrid.h"
#include "grid/tray/StatusItemRenderer.h"
#include "platform/core/Logging.h"
#include "platform/os/PortalSettings.h"
#include "platform/os/StatusNotifierItem.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/EmbeddedTrayIcon.h"
#include "platform/widgets/PointerPosition.h"

#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <utility>

StatusItem::StatusItem(const QDBusConnection& bus, const QString& positionLogFolder, QObject* parent)
    : QObject(parent)
    , m_notifierItem(std::make_unique<StatusNotifierItem>(QStringLiteral("quillbin"), QStringLiteral("Quillbin"), bus))
    , m_animation([this] { m_pacer.frameChanged(); })
    , m_pacer([this] { showFrame(); })
    , m_busConnected(bus.isConnected())
    , m_positionLog(UserDefaults::standardUserDefaults().boolForKey(StatusItemPositionLog::kEnabledKey),
                    positionLogFolder)
{
    logScreens();
    connect(m_notifierItem.get(), &StatusNotifierItem::registrationFinished, this, &StatusItem::registrationFinished);
    // A panel draws the item once it has read its picture; taking the item is not yet showing it.
    connect(m_notifierItem.get(), &StatusNotifierItem::pictureRead, this, [this] {
        if (!m_settled)
            qCInfo(lcGrid) << "The panel read the tray item's picture";
        settle();
    });
    connect(m_notifierItem.get(), &StatusNotifierItem::activated, this, &StatusItem::clicked);
    connect(m_notifierItem.get(), &StatusNotifierItem::contextMenuRequested, this, &StatusItem::rightClicked);
    connect(&PortalSettings::shared(), &PortalSettings::colorSchemeChanged, this, [this] { m_pacer.frameChanged(); });
    offerNotifierIcon();
}

StatusItem::~StatusItem() = default;

void StatusItem::show()
{
    m_notifierItem->registerItem();
}

void StatusItem::whenShown(std::function<void()> shown)
{
    m_whenShown = std::move(shown);
    if (m_settled)
        settle();
}

void StatusItem::settle()
{
    m_settled = true;
    if (std::function<void()> shown = std::exchange(m_whenShown, nullptr))
        QMetaObject::invokeMethod(this, std::move(shown), Qt::QueuedConnection);
}

void StatusItem::registrationFinished(bool shown)
{
    m_shownByHost = shown;
    if (shown) {
        // A panel that came back after the fallback took over: one item is enough.
        m_embeddedIcon.reset();
        return;
    }
    if (!m_embeddedIcon)
        fallBackToEmbeddedTray();
}

void StatusItem::fallBackToEmbeddedTray()
{
    if (!EmbeddedTrayIcon::isTrayAvailable()) {
        reportNoTrayHost();
        settle();
        return;
    }
    m_embeddedIcon = std::make_unique<EmbeddedTrayIcon>(m_notifierItem->title());
    connect(m_embeddedIcon.get(), &EmbeddedTrayIcon::activated, this, &StatusItem::clicked);
    connect(m_embeddedIcon.get(), &EmbeddedTrayIcon::contextMenuRequested, this, &StatusItem::rightClicked);
    connect(m_embeddedIcon.get(), &EmbeddedTrayIcon::drawn, this, [this] {
        qCInfo(lcGrid) << "The tray item is shown in the system tray";
        settle();
    });
    m_embeddedIcon->setIcon(currentFrame());
    m_embeddedIcon->show();
}

void StatusItem::logScreens() const
{
    // Five empty lines set each run apart in a log that outlives it.
    m_positionLog.write(QStringLiteral("\n\n\n\n\n"));
    m_positionLog.write(QStringLiteral("StatusItem awakeFromNib"));
    const QList<QScreen*> screens = QGuiApplication::screens();
    m_positionLog.write(QStringLiteral("User has %1 screens").arg(screens.size()));
    m_positionLog.write(QStringLiteral("Screen details:"));
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QScreen* screen = screens.at(i);
        m_positionLog.write(QStringLiteral("Screen %1: %2 geometry %3 available %4 scale %5")
                                .arg(i + 1)
                                .arg(screen->name(), StatusItemPositionLog::describe(screen->geometry()),
                                     StatusItemPositionLog::describe(screen->availableGeometry()))
                                .arg(screen->devicePixelRatio()));
    }
}

void StatusItem::reportNoTrayHost()
{
    if (std::exchange(m_reportedNoTrayHost, true))
        return;
    qCInfo(lcGrid) << "No system tray is running: the grid opens with the hot key, qb open or the application's "
                      "desktop entry";
    // The desktop's notifications are reached over the bus too: without one, the log is all there is.
    if (!m_busConnected)
        return;
    NotificationController::shared().sendNotificationWithTitle(
        QStringLiteral("Quillbin is running"),
        QStringLiteral("There is no system tray to show it in. Open the grid with its hot key or with \"qb open\"."),
        {}, {});
}

void StatusItem::clicked(QPoint position)
{
    const QRectF before = frameOnScreen();
    m_clues.lastClick = position;
    m_clues.pointerAtActivation = QCursor::pos();
    if (frameOnScreen() != before)
        frameChanged();
    GridHooks::shared().statusItem.clicked();
}

void StatusItem::rightClicked(QPoint position)
{
    // An XEmbed tray says where the item is: the menu opens off the panel's edge instead of under the
    // pointer, where it would cover the item.
    if (m_embeddedIcon) {
        const QRect tray = m_embeddedIcon->geometry();
        if (!tray.isEmpty())
            position = panelEdge() == PanelEdge::Top ? tray.bottomLeft() + QPoint(0, 1) : tray.topLeft();
    }
    GridHooks::shared().statusItem.rightClicked(position);
}

void StatusItem::frameChanged()
{
    DelayScheduler::shared().schedule(kRegridDelay, this, [] {
        if (MainGrid& grid = MainGrid::shared(); grid.isGridOpen())
            grid.updateGridFrameWithAnimation(false);
    });
}

QRectF StatusItem::frameOnScreen() const
{
    StatusItemClues clues = m_clues;
    if (m_embeddedIcon)
        clues.trayGeometry = m_embeddedIcon->geometry();
    // One question to the X server where the pointer is, not one for each use.
    const QPoint pointer = PointerPosition::current();
    if (!clues.pointerAtActivation)
        clues.pointerAtActivation = pointer;
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRectF frame
        = StatusItemFrame::frameOnScreen(clues, space, screen ? space.fromQt(QRectF(screen->geometry())) : QRectF());
    if (m_positionLog.isEnabled()) {
        const auto describePoint = [](const std::optional<QPoint>& point) {
            return point ? QStringLiteral("(%1, %2)").arg(point->x()).arg(point->y()) : QStringLiteral("none");
        };
        m_positionLog.write(
            QStringLiteral("frameOnScreen called with screen: %1\n"
                           "trayGeometry: %2\nlastClick: %3\npointerAtActivation: %4\nstatusItemFrame: %5")
                .arg(screen ? screen->name() : QStringLiteral("none"),
                     clues.trayGeometry ? StatusItemPositionLog::describe(*clues.trayGeometry) : QStringLiteral("none"),
                     describePoint(clues.lastClick), describePoint(clues.pointerAtActivation),
                     StatusItemPositionLog::describe(frame)));
    }
    return frame;
}

PanelEdge StatusItem::panelEdge() const
{
    const QRectF frame = YUpSpace::ofPrimaryScreen().toQt(frameOnScreen());
    const QScreen* screen = QGuiApplication::screenAt(frame.center().toPoint());
    if (!screen)
        return PanelEdge::Top;
    return frame.center().y() > screen->geometry().center().y() ? PanelEdge::Bottom : PanelEdge::Top;
}

void StatusItem::setHighlighted(bool highlighted)
{
    if (std::exchange(m_highlighted, highlighted) != highlighted)
        m_pacer.frameChanged();
}

QImage StatusItem::currentFrame() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    return StatusItemRenderer(GridAppearance::isDarkModeIgnoringDefault(true), scale)
        .render(m_animation, kHeight, m_highlighted);
}

QList<QImage> StatusItem::notifierRenderings() const
{
    // A host picks its size itself, whatever the screen's scale: the artwork drawn in advance at one
    // and at two pixels a point gives every usual side, each drawn down from the nearer.
    const bool dark = GridAppearance::isDarkModeIgnoringDefault(true);
    return {StatusItemRenderer(dark, 1).render(m_animation, kHeight, m_highlighted),
            StatusItemRenderer(dark, 2).render(m_animation, kHeight, m_highlighted)};
}

QString StatusItem::themedIconName() const
{
    // A host draws a themed icon in place of the pictures: only while they show nothing of a task or
    // of the open grid, and only where the icon is installed.
    const bool atRest = !m_animation.isTimerRunning() && !m_animation.showProgressBarAnimation()
        && !m_animation.showIndeterminateProgressBarAnimation() && !m_animation.animatingShowArrow() && !m_highlighted;
    return atRest && QIcon::hasThemeIcon(kThemedIconName) ? kThemedIconName : QString();
}

void StatusItem::showFrame()
{
    if (m_embeddedIcon)
        m_embeddedIcon->setIcon(currentFrame());
    else
        offerNotifierIcon();
}

void StatusItem::offerNotifierIcon()
{
    // Drawn when a host reads it: where an XEmbed tray shows the item instead, the theme's icon is never
    // looked up and the pictures are never drawn, which is much of what the start-up spent before the
    // item showed.
    m_notifierItem->setIconDrawing([this] { return std::pair {notifierRenderings(), themedIconName()}; });
}
