#include "StatusItem.h"

#include "engine/notifications/NotificationController.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/GridHooks.h"
#include "grid/controller/GridAppearance.h"
#include "grid/controller/GridController.h"
#include "grid/tray/StatusItemRenderer.h"
#include "platform/core/Logging.h"
#include "platform/os/StatusNotifierItem.h"
#include "platform/widgets/EmbeddedTrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

StatusItem::StatusItem(const QDBusConnection& bus, QObject* parent)
    : QObject(parent)
    , m_notifierItem(std::make_unique<StatusNotifierItem>(QStringLiteral("quillbin"), QStringLiteral("Quillbin"), bus))
    , m_animation([this] { m_pacer.frameChanged(); })
    , m_pacer([this] { showFrame(); })
{
    connect(m_notifierItem.get(), &StatusNotifierItem::registrationFinished, this, &StatusItem::registrationFinished);
    connect(m_notifierItem.get(), &StatusNotifierItem::activated, this, &StatusItem::clicked);
    connect(m_notifierItem.get(), &StatusNotifierItem::contextMenuRequested, this, &StatusItem::rightClicked);
    m_notifierItem->setIcon(currentFrame());
    m_notifierItem->registerItem();
}

StatusItem::~StatusItem() = default;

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
        return;
    }
    m_embeddedIcon = std::make_unique<EmbeddedTrayIcon>();
    connect(m_embeddedIcon.get(), &EmbeddedTrayIcon::activated, this, &StatusItem::clicked);
    connect(m_embeddedIcon.get(), &EmbeddedTrayIcon::contextMenuRequested, this, &StatusItem::rightClicked);
    m_embeddedIcon->setIcon(currentFrame());
    m_embeddedIcon->show();
}

void StatusItem::reportNoTrayHost()
{
    static bool reported = false;
    if (std::exchange(reported, true))
        return;
    qCInfo(lcGrid) << "No system tray is running: the grid opens with the hot key, qb open or the application's "
                      "desktop entry";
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
    GridHooks::shared().statusItem.rightClicked(position);
}

void StatusItem::frameChanged()
{
    DelayScheduler::shared().schedule(kRegridDelay, this, [] {
        if (GridController* grid = GridController::getGridController(); grid && grid->isGridOpen())
            grid->updateGridFrameWithAnimation(false);
    });
}

QRectF StatusItem::frameOnScreen() const
{
    StatusItemClues clues = m_clues;
    if (m_embeddedIcon)
        clues.trayGeometry = m_embeddedIcon->geometry();
    if (!clues.pointerAtActivation)
        clues.pointerAtActivation = QCursor::pos();
    const YUpSpace space = YUpSpace::ofPrimaryScreen();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return StatusItemFrame::frameOnScreen(clues, space, screen ? space.fromQt(QRectF(screen->geometry())) : QRectF());
}

PanelEdge StatusItem::panelEdge() const
{
    const QRectF frame = YUpSpace::ofPrimaryScreen().toQt(frameOnScreen());
    const QScreen* screen = QGuiApplication::screenAt(frame.center().toPoint());
    if (!screen)
        return PanelEdge::Top;
    return frame.center().y() > screen->geometry().center().y() ? PanelEdge::Bottom : PanelEdge::Top;
}

QImage StatusItem::currentFrame() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal scale = screen ? screen->devicePixelRatio() : 1.0;
    return StatusItemRenderer(GridAppearance::isDarkModeIgnoringDefault(true), scale).render(m_animation, kHeight);
}

void StatusItem::showFrame()
{
    const QImage frame = currentFrame();
    if (m_embeddedIcon)
        m_embeddedIcon->setIcon(frame);
    else
        m_notifierItem->setIcon(frame);
}
