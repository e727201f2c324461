#pragma once

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <chrono>

class ReducedMotion;

// The promotion's animated icon: the application's artwork over a purple glow that breathes every 4.8
// seconds, with sparkles that light up as a band of light sweeps across the artwork. It redraws 30
// times a second only while it is on screen and the user has not asked for less motion; then it is
// drawn once, still, and follows the setting when it changes. Its clock starts when it is made.
class Quillbin5PromotionIcon : public QWidget
{
    Q_OBJECT
public:
    // The glow's square; the artwork's is 132.
    static constexpr int kSide = 280;

    Quillbin5PromotionIcon(const QColor& purple, bool dark, QWidget* parent = nullptr);

    // 0 at the start, 1 after 2.4 seconds, 0 again after 4.8.
    static double pulse(double elapsed);
    static double glowScale(double pulse);
    static double glowOpacity(double pulse, bool dark);
    // The still picture drawn for less motion.
    static constexpr double kStillPulse = 0.5;
    static constexpr double kStillElapsed = 0.8;

    bool isAnimating() const { return m_timer.isActive(); }
    // Redraws the glow and shadow for the other appearance; the animation goes on where it was.
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();
    void makeArtwork();

    QColor m_purple;
    bool m_dark;
    std::chrono::steady_clock::time_point m_animationStart;
    ReducedMotion* m_reducedMotion;
    QTimer m_timer;
    QImage m_artwork;
    // The artwork's shadow, blurred, on the canvas the artwork and sparkles are drawn on together.
    QImage m_shadow;
};
