#pragma once

#include "grid/controller/GridAnimationPace.h"
#include "grid/layers/Layer.h"

#include <QObject>
#include <QPointer>

#include <chrono>

// Grows the main grid out of the tray item when it opens and shrinks it back when it closes: the
// background layer, which holds the whole grid, is scaled between 0.1 and 1 about its anchor point
// and faded in or out, through the keyed animator. Then it finishes the change: after an opening the
// Option key decides edit mode; after a closing the window leaves the screen. Closing during an
// opening starts from where the opening left the layer, and the opening's end steps never run.
// Every build of the main grid makes a new one. Main thread only.
class GridAnimation : public QObject
{
    Q_OBJECT
public:
    static inline const QString kAnimateGridKey = QStringLiteral("AnimateGrid");
    static constexpr qreal kClosedScale = 0.1;
    static constexpr qreal kOpenScale = 1.0;
    static constexpr std::chrono::milliseconds kDuration {200};
    static constexpr std::chrono::milliseconds kSlowDuration {1200};
    // The end steps of a change made without animation follow this much later.
    static constexpr std::chrono::milliseconds kUnanimatedEndDelay {100};

    // What the animation asks of the grid it animates, and the steps that finish a change.
    class Grid
    {
    public:
        // The grid's opening has begun and no closing followed.
        virtual bool isOpeningBegun() const = 0;
        virtual bool activatedViaServices() const = 0;
        // The settings' slider resizes the grid: it opens and closes without animation.
        virtual bool resizingFromSlider() const = 0;
        virtual void orderGridWindowOut() = 0;
        virtual void enterOrExitGridEditModeByOptionKey() = 0;
        virtual void closingAnimationEnded() = 0;

    protected:
        ~Grid() = default;
    };

    // Holding Shift slows the animation down, unless the caller turned that off or (for a closing)
    // the grid was opened by a Services request.
    static std::chrono::milliseconds
    duration(bool opening, bool shiftHeld, bool disableSlowAnimation, bool activatedViaServices);

    GridAnimation(Grid& grid, Layer* mainLayer, QObject* parent = nullptr);

    Layer* mainLayer() const { return m_mainLayer; }

    // Puts a closed grid into the closed state: hidden, transparent, small.
    void setup();
    void openGrid(GridAnimationPace pace);
    void closeGrid(GridAnimationPace pace);

signals:
    // The end steps ran (after the animation, or after the short delay of an unanimated change).
    void openingEnded();
    void closingEnded();

private:
    bool animates() const;
    void addAnimation(qreal scale,
                      qreal opacity,
                      std::chrono::milliseconds duration,
                      std::chrono::milliseconds headStart = std::chrono::milliseconds::zero());
    void setLayerState(qreal scale, qreal opacity);
    void animationDidStop();
    void finishAnimation();

    Grid& m_grid;
    QPointer<Layer> m_mainLayer;
};
