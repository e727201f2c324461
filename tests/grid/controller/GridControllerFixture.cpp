/*
 * Gives a test one grid controller over newly reset shared state, and the means to drive and watch
 * it. The constructor builds the world and then the controller, and the destructor takes them down
 * the other way round. In between, a test stores actions, moves virtual time on, and reads back
 * the notifications it asked to have recorded.
 */
#include "GridControllerFixture.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "grid/dropbar/DropbarController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"

GridControllerFixture::GridControllerFixture()
{
    // EXPECT is used throughout, as ASSERT returns from the function and so cannot stand in a
    // constructor.
    GridDatabase::resetShared();
    DropbarController::resetShared();
    ActionFileParser::resetShared();
    const QString defaults = ResourceLocations::resourcePath(QStringLiteral("DefaultUserDefaults.plist"));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().registerDefaultsFromFile(defaults));
    EXPECT_TRUE(GridDatabase::sharedGridDatabase().loadDatabase());
    m_controller = std::make_unique<GridController>(&m_services, nullptr);
}

GridControllerFixture::~GridControllerFixture()
{
    // The controller ends while the shared objects still stand; left to member destruction it
    // would outlive them.
    m_controller.reset();
    DropbarController::resetShared();
    GridDatabase::resetShared();
    ActionFileParser::resetShared();
}

qint64 GridControllerFixture::addAction(const QString& name, const QString& type, const QString& servicesKey)
{
    // An empty type falls back to the name, and an empty services key is stored as a null value,
    // not as an empty string.
    const QVariantMap dict {
        {"name", name},
        {"services_key", servicesKey.isEmpty() ? QVariant() : QVariant(servicesKey)},
        {"type", type.isEmpty() ? name : type},
        {"category_id", 2},
        {"position", 1000},
        {"bundled_icon", QVariant()},
        {"using_default_icon", 1},
    };
    const std::optional<qint64> id = GridDatabase::sharedGridDatabase().addAction(dict, {});
    EXPECT_TRUE(id.has_value()) << name.toStdString();
    return id.value_or(0);
}

void GridControllerFixture::advance(std::chrono::milliseconds delay)
{
    // In small steps, so that delays and animation frames interleave as they would in real time.
    constexpr std::chrono::milliseconds kStep {10};
    std::chrono::milliseconds moved {0};
    // A delay of 25 ms moves as 10, 10 and 5; a delay of zero still passes through once.
    do {
        const std::chrono::milliseconds step = std::min(kStep, delay - moved);
        m_clock.advance(step);
        m_scheduler.advance(step);
        moved += step;
    } while (moved < delay);
}

// Recording starts here, so call it before the action whose posts matter.
void GridControllerFixture::observe(const QString& name)
{
    NotificationCenter::defaultCenter().addObserver(&m_observer, name,
                                                    [this](const QString& posted, const QVariantMap& userInfo) {
                                                        m_posts.append({posted, userInfo});
                                                    });
}

QList<QVariantMap> GridControllerFixture::posts(const QString& name) const
{
    QList<QVariantMap> found;
    for (const auto& [posted, userInfo] : m_posts) {
        if (posted == name)
            found.append(userInfo);
    }
    return found;
}
