#include "GridWindow.h"

#include "engine/NotificationNames.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/core/NotificationCenter.h"

#include <QEvent>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

using namespace std::chrono_literals;

namespace {

// Steps of an animated resize pass unchanged for a little longer than the animation runs.
constexpr std::chrono::milliseconds kAnimatedResizeWindow = 300ms;

} // namespace

GridWindow::GridWindow(const QRect& contentRect, const QString& title, QWidget* parent)
    : TransparentWindow(
        contentRect, title == kMainTitle ? Placement::TakingKeyboard : Placement::ByWindowManager, parent)
    , m_scene(new QGraphicsScene(this))
    , m_gridView(new QGraphicsView(m_scene, this))
{
    setWindowTitle(title);
    setObjectName(title);
    setFocusPolicy(Qt::StrongFocus);
    // The grid opens without taking activation from the program the user works in; its buttons'
    // names still show when the pointer rests on them.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Every layer hangs under the background, which each opening and closing scales step by step:
    // a spatial index would take every item of a grid of thousands of stacks out and back in at each
    // step. Drawing skips what lies outside the exposed part either way.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_gridView->setObjectName(QStringLiteral("gridView"));
    m_gridView->setFrameShape(QFrame::NoFrame);
    // The window's own drawing shows through the view. Said with the palette rather than a style
    // sheet: a style sheet brings in the style sheet engine, whose code then stays in memory.
    QPalette seeThrough = m_gridView->palette();
    seeThrough.setColor(QPalette::Base, Qt::transparent);
    seeThrough.setColor(QPalette::Window, Qt::transparent);
    m_gridView->setPalette(seeThrough);
    m_gridView->viewport()->setAutoFillBackground(false);
    m_gridView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridView->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_gridView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_gridView->setFocusProxy(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_gridView);

    m_resizeAnimation.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_resizeAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setGeometry(value.toRect()); });
    m_firstFrameWait.setSingleShot(true);
    m_firstFrameWait.setInterval(kFirstFrameWait);
    connect(&m_firstFrameWait, &QTimer::timeout, this, &GridWindow::endFirstFrameWait);
    // Alt held as the grid opens sends the window no key: it is read once the window is on the screen.
    connect(this, &GridWindow::firstFrameShown, &m_altHeldPointerGrab, &AltHeldPointerGrab::refresh);
}

GridWindow::~GridWindow() = default;

void GridWindow::setWindowFrame(const QRect& frame)
{
    m_resizeAnimation.stop();
    m_dragWindowFrame = frame;
    setGeometry(frame);
}

void GridWindow::setAnimatedWindowFrame(const QRect& frame, std::chrono::milliseconds duration)
{
    m_isAnimatingWindowResize = true;
    DelayScheduler::shared().schedule(kAnimatedResizeWindow, this, [this] { setIsFinishedAnimatingWindowResize(); });
    m_dragWindowFrame = frame;
    m_resizeAnimation.stop();
    m_resizeAnimation.setDuration(int(duration.count()));
    m_resizeAnimation.setStartValue(geometry());
    m_resizeAnimation.setEndValue(frame);
    m_resizeAnimation.start();
}

void GridWindow::setIsFinishedAnimatingWindowResize()
{
    m_isAnimatingWindowResize = false;
}

void GridWindow::setGridFrame(const QRect& frame, bool animate, std::chrono::milliseconds duration)
{
    // A hidden window has nothing to show moving: it takes its new frame at once.
    if (animate && isVisible()) {
        setAnimatedWindowFrame(frame, duration);
    } else {
        setIsFinishedAnimatingWindowResize();
        setWindowFrame(frame);
    }
    m_scene->setSceneRect(0, 0, frame.width(), frame.height());
}

void GridWindow::takeKeyboard()
{
    raise();
    SelfPlacedWindow::takeKeyboard(this);
    setFocus(Qt::ActiveWindowFocusReason);
}

void GridWindow::giveUpKeyboard()
{
    releaseKeyboard();
}

bool GridWindow::holdsKeysItself() const
{
    return windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

void GridWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit escapePressed();
        return;
    }
    TransparentWindow::keyPressEvent(event);
}

void GridWindow::focusOutEvent(QFocusEvent* event)
{
    TransparentWindow::focusOutEvent(event);
    m_altHeldPointerGrab.release();
    if (event->reason() == Qt::ActiveWindowFocusReason)
        emit focusLost();
}

void GridWindow::moveEvent(QMoveEvent* event)
{
    TransparentWindow::moveEvent(event);
    restoreKeptFrame();
}

void GridWindow::resizeEvent(QResizeEvent* event)
{
    TransparentWindow::resizeEvent(event);
    restoreKeptFrame();
}

void GridWindow::showEvent(QShowEvent* event)
{
    TransparentWindow::showEvent(event);
    // A window system's own hiding and showing (a minimizing) is no showing of the application's.
    if (event->spontaneous())
        return;
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    ++m_showing;
    // The window is painted whole once it maps: the scene need not work out, item by item, what the
    // opening has just changed.
    m_scene->update();
    m_awaitingFirstFrame = true;
    m_firstFrameWait.start();
}

void GridWindow::hideEvent(QHideEvent* event)
{
    TransparentWindow::hideEvent(event);
    m_altHeldPointerGrab.release();
    releaseKeyboard();
    if (event->spontaneous())
        return;
    m_awaitingFirstFrame = false;
    m_firstFrameWait.stop();
}

bool GridWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints and hands its frame to the window system while it takes the exposure, before
    // the main loop turns again.
    if (m_awaitingFirstFrame && event->type() == QEvent::Expose && watched == windowHandle()
        && windowHandle()->isExposed())
        QMetaObject::invokeMethod(
            this,
            [this, showing = m_showing] {
                if (showing == m_showing)
                    endFirstFrameWait();
            },
            Qt::QueuedConnection);
    return TransparentWindow::eventFilter(watched, event);
}

void GridWindow::endFirstFrameWait()
{
    if (!std::exchange(m_awaitingFirstFrame, false))
        return;
    m_firstFrameWait.stop();
    emit firstFrameShown();
}

bool GridWindow::event(QEvent* event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
        m_altHeldPointerGrab.refresh();
    if (event->type() == QEvent::ScreenChangeInternal)
        NotificationCenter::defaultCenter().post(NotificationNames::kGridWindowBackingPropertiesDidChange,
                                                 {{QStringLiteral("window"), QVariant::fromValue<QObject*>(this)}});
    return TransparentWindow::event(event);
}

bool GridWindow::keepsFrame() const
{
    return windowTitle() == kMainTitle || windowTitle() == kSecondaryTitle;
}

// Window managers place a newly mapped window where they like; the frame the grid computed wins.
void GridWindow::restoreKeptFrame()
{
    if (!keepsFrame() || m_dragWindowFrame.isEmpty() || m_restoreScheduled)
        return;
    if (m_isAnimatingWindowResize || m_resizeAnimation.state() == QAbstractAnimation::Running)
        return;
    if (geometry() == m_dragWindowFrame)
        return;
    m_restoreScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_restoreScheduled = false;
        if (!m_isAnimatingWindowResize && geometry() != m_dragWindowFrame && !m_dragWindowFrame.isEmpty())
            setGeometry(m_dragWindowFrame);
    });
}
