#pragma once

#include <array>

class QPainter;

// The sparkles over the promotion icon's artwork, in its 132 by 132 square: a diagonal band of light
// (the line where x - y equals the sweep) runs across the square every 6.4 seconds, and each sparkle
// lights up, grows and turns as the band passes it. Sparkles on the artwork's glass are squashed,
// dimmer, turn less and blend in soft light.
class PromotionIconSparkles
{
public:
    struct Glint
    {
        double x;
        double y;
        // The height; the width is 0.72 of it.
        double size;
        // Resting rotation in degrees, clockwise.
        double angle;
        bool blendsIntoGlass;
    };

    // How one sparkle is drawn in a frame.
    struct Look
    {
        double intensity;
        double scaleX;
        double scaleY;
        // Degrees, clockwise.
        double rotation;
        double opacity;
    };

    static constexpr double kSide = 132;

    static const std::array<Glint, 9>& glints();

    // Where the band is after that many seconds: from -88 up to just below 120, then back.
    static double sweep(double elapsed);
    // 1 on the band, falling to 0 at 50 points from it.
    static double intensity(double distance);
    static Look look(const Glint& glint, double sweep);

    // Draws every sparkle as it looks after that many seconds, the painter's origin at the square's
    // top-left corner.
    static void paint(QPainter& painter, double elapsed);

private:
    static void paintGlint(QPainter& painter, const Glint& glint, const Look& look);
};
