/*
 * Fills the grid through the shared database and the shared Drop Bar controller, then reads it
 * back from the controller's window and layout. The tests add their actions and stacks first, call
 * buildAndOpen, and look layers up after that. A failed ASSERT here leaves only the helper, so the
 * calling test still runs on.
 */
#include "GridContentFixture.h"

#include "engine/database/GridDatabase.h"
#include "grid/content/GridLayout.h"
#include "grid/content/GridSceneDump.h"
#include "grid/content/IconLayer.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QGraphicsScene>
#include <QJsonArray>
#include <QUrl>

using namespace std::chrono_literals;

qint64 GridContentFixture::addGridAction(const QString& name, const QString& type, qint64 category)
{
    // The services key is the name's first letter in lower case, so "Copy" gets "c", and names
    // that start alike share a key.
    const QVariantMap dict {
        {"name", name},
        {"services_key", name.left(1).toLower()},
        {"type", type},
        {"category_id", category},
        {"position", 1000},
        {"bundled_icon", QVariant()},
        {"using_default_icon", 1},
    };
    const std::optional<qint64> id = GridDatabase::sharedGridDatabase().addAction(dict, {});
    // ASSERT needs a void function, so a failed insert is recorded here and the caller gets 0 as
    // the id.
    EXPECT_TRUE(id.has_value()) << name.toStdString();
    return id.value_or(0);
}

void GridContentFixture::addStacks(int count)
{
    DropbarController& dropbar = DropbarController::sharedDropbarController();
    for (int index = 0; index < count; ++index) {
        const QString path = m_files.filePath(QStringLiteral("stack-%1.txt").arg(index));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("stack");
        file.close();
        // The completion writes to this local by reference, so each add is waited for before the
        // next pass.
        bool ended = false;
        dropbar.addURLs({QUrl::fromLocalFile(path)}, [&ended](bool) { ended = true; });
        // The add queue runs on the fixture's virtual clock.
        ASSERT_TRUE(waitFor([this, &ended] {
            advance(10ms);
            return ended;
        }));
    }
}

void GridContentFixture::buildAndOpen(int iconSize)
{
    // Stored before prepareGrid so that the grid is built with this size in place.
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridController::kGridIconSizeKey, qint64(iconSize)));
    controller().prepareGrid();
    controller().openGrid();
    advance(500ms);
}

QMap<QString, QJsonObject> GridContentFixture::sceneLayers() const
{
    QMap<QString, QJsonObject> layers;
    const QJsonArray dump = GridSceneDump::dump(*m_controller->gridWindow()->scene());
    for (const QJsonValue& value : dump) {
        const QJsonObject layer = value.toObject();
        // When two layers share a name, the later one in the dump replaces the earlier.
        if (!layer.value("name").toString().isEmpty())
            layers.insert(layer.value("name").toString(), layer);
    }
    return layers;
}

QRectF GridContentFixture::frameOf(const QJsonObject& layer)
{
    // An empty object, as for an absent layer, gives a rectangle of four zeros.
    const QJsonArray frame = layer.value("frame").toArray();
    return QRectF(frame.at(0).toDouble(), frame.at(1).toDouble(), frame.at(2).toDouble(), frame.at(3).toDouble());
}

IconLayer* GridContentFixture::iconLayer(qint64 id) const
{
    for (IconLayer* layer : m_controller->gridLayout()->editableActionLayers()) {
        if (layer->gridAction()->aId() == id)
            return layer;
    }
    return nullptr;
}
