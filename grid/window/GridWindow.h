#pragma once

#include "grid/window/TransparentWindow.h"
#include "platform/widgets/AltHeldPointerGrab.h"

#include <QRect>
#include <QTimer>
#include <QVariantAnimation>

#include <chrono>

class QGraphicsScene;
class QGraphicsView;

// The window a grid is drawn in, with its layers in a scene that fills it. It is also the grid's
// input layer: X11 cannot keep two see-through windows stacked in step while one moves, so the
// pointer, drag and key events that a separate invisible window over the grid would take arrive
// here, and GridEventsWindow keeps that window's rules.
//
// A grid window titled "GridWindow" or "SecondaryGridWindow" keeps the frame the application gave
// it: a window manager that moves or resizes it is undone, except for the steps of an animated
// resize. Before the first frame is given it takes any frame. The main grid, which stands under the
// tray item, bypasses a Wayland compositor's window management (TransparentWindow::Placement); the
// pinned grid is left to it.
//
// While Alt is held over it, it holds the pointer for the application: the window manager's Alt-click
// would otherwise take the clicks that delete its items and that choose "Develop Action...".
class GridWindow : public TransparentWindow
{
    Q_OBJECT
public:
    static inline const QString kMainTitle = QStringLiteral("GridWindow");
    static inline const QString kSecondaryTitle = QStringLiteral("SecondaryGridWindow");
    static constexpr std::chrono::milliseconds kFirstFrameWait {250};

    GridWindow(const QRect& contentRect, const QString& title, QWidget* parent = nullptr);
    ~GridWindow() override;

    QGraphicsScene* scene() const { return m_scene; }
    QGraphicsView* gridView() const { return m_gridView; }

    // Frames in Qt's global coordinates.
    void setWindowFrame(const QRect& frame);
    void setAnimatedWindowFrame(const QRect& frame, std::chrono::milliseconds duration);
    void setIsFinishedAnimatingWindowResize();
    // Takes the frame, sliding there over the duration when asked to and shown, and sizes the scene to it.
    void setGridFrame(const QRect& frame, bool animate, std::chrono::milliseconds duration);
    QRect dragWindowFrame() const { return m_dragWindowFrame; }
    bool isAnimatingWindowResize() const { return m_isAnimatingWindowResize; }
    // Takes the keyboard while it is shown, as a menu does on XWayland (SelfPlacedWindow), and gives it up
    // as it closes, so that no closed grid keeps the keys.
    void takeKeyboard();
    void giveUpKeyboard();
    // On XWayland the main grid holds the keys itself rather than being given them by the compositor.
    bool holdsKeysItself() const;

signals:
    void escapePressed();
    void focusLost();
    // Once after each showing, when its first frame has gone to the window system; for a window the
    // system never asks to paint, kFirstFrameWait after it showed.
    void firstFrameShown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool keepsFrame() const;
    void restoreKeptFrame();
    void endFirstFrameWait();

    QGraphicsScene* m_scene;
    QGraphicsView* m_gridView;
    QVariantAnimation m_resizeAnimation;
    QRect m_dragWindowFrame;
    bool m_isAnimatingWindowResize = false;
    bool m_restoreScheduled = false;
    bool m_awaitingFirstFrame = false;
    // Counts the showings, so that a frame of an earlier one ends no later one's wait.
    quint64 m_showing = 0;
    QTimer m_firstFrameWait;
    AltHeldPointerGrab m_altHeldPointerGrab {this};
};
