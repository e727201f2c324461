#pragma once

#include <QJsonArray>

class QGraphicsScene;

// What a grid's scene shows, for tests and for looking into a running grid: every named layer with
// its parent's name, its frame in its parent (Qt coordinates), whether it is visible on screen and its
// own opacity, in the scene's drawing order.
namespace GridSceneDump {

QJsonArray dump(const QGraphicsScene& scene);

} // namespace GridSceneDump
