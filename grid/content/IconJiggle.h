#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>

class Layer;

// The edit-mode wobble of an icon, shared by its badges layer: a rotation about the centre between
// -amplitude and +amplitude and a shake of half a point each way, both back and forth every 0.1 s
// until stopped. The rotation starts part way into its swing, so that icons do not tilt in step.
namespace IconJiggle {

inline const QString kRotationKey = QStringLiteral("rotationJiggle");
inline const QString kPositionKey = QStringLiteral("positionJiggle");
constexpr std::chrono::milliseconds kSwingDuration {100};
constexpr qreal kShake = 0.5;

struct Motion
{
    // Degrees.
    qreal amplitude = 1.5;
    // How far into its swing the rotation starts, 0 to kSwingDuration.
    std::chrono::milliseconds rotationOffset {0};
    // The shake runs from (+0.5, +0.5) to (-0.5, -0.5) points (y up), or the other way round, so that
    // neighbouring icons shake in opposite phase.
    bool shakeForward = true;
};

// The animations run on the icon under kRotationKey and kPositionKey; the followers move with it.
void start(Layer* icon, const QList<QPointer<Layer>>& followers, const Motion& motion);
// Puts every layer back at rest.
void stop(Layer* icon, const QList<QPointer<Layer>>& followers);

} // namespace IconJiggle
