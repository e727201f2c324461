#pragma once

#include "platform/core/SharedInstance.h"

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPropertyAnimation>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>

// The picture that follows the pointer while a grid icon is dragged to a new place, in a small
// window of its own that takes no input (so the drag sees the grid under it), and at the end slides
// into the icon's new place. One show runs at a time: a new one starts only after the window of the
// last has left the screen. Frames are global, in Qt's coordinates. Main thread only.
class DragEffectManager : public QObject, public SharedInstance<DragEffectManager>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSlideBackDuration {200};
    static constexpr std::chrono::milliseconds kCleanUpDelay {20};
    static constexpr std::chrono::milliseconds kOrderOutDelay {50};

    struct Show
    {
        // The pointer when the show starts; the picture keeps its place relative to the pointer.
        QPoint startPoint;
        // Where the picture starts, and where it slides back to.
        QRect dragItemStartFrame;
        QImage highlightedImage;
        QImage nonHighlightedImage;
        bool showDragImageOnlyDuringSlideback = false;
        bool slideBack = true;
        // Called once the show has ended.
        std::function<void()> cleanUp;
    };

    DragEffectManager();
    ~DragEffectManager() override;

    // False, changing nothing, while a show is running.
    bool startDragShow(Show show);
    // Follows the pointer.
    void updatePosition();
    void setSlideBack(bool slideBack) { m_show.slideBack = slideBack; }
    void updateDragItemStartFrame(const QRect& frame) { m_show.dragItemStartFrame = frame; }
    QRect dragWindowRect() const;
    void endDragShow();

    bool dragInProgress() const { return m_dragInProgress; }
    QWidget* window() const { return m_window.get(); }

private:
    void centerWindowOverPoint(const QPoint& pointer);
    void animationDidStop();
    void cleanUp();
    void orderOutWindow();
    void showImage(const QImage& image);

    std::unique_ptr<QLabel> m_window;
    QPropertyAnimation m_slide;
    Show m_show;
    bool m_dragInProgress = false;
    bool m_ignorePositionUpdates = false;
};
