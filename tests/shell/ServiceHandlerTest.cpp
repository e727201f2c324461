#include "shell/services/ServiceHandler.h"

#include "engine/database/GridDatabase.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct Action
{
    QString name;
    QString servicesKey; // before the assignment
};

void addActions(const std::vector<Action>& actions)
{
    qint64 position = 0;
    for (const Action& action : actions) {
        const QVariantMap dict {
            {"name", action.name},
            {"services_key", action.servicesKey.isEmpty() ? QVariant() : QVariant(action.servicesKey)},
            {"type", "Shorten URL"},
            {"category_id", 2},
            {"position", position++},
            {"bundled_icon", QVariant()},
            {"using_default_icon", 1},
        };
        ASSERT_TRUE(GridDatabase::sharedGridDatabase().addAction(dict, {}));
    }
}

QStringList keys()
{
    QStringList keys;
    for (const GridActionPtr& action : GridDatabase::sharedGridDatabase().getAllActions())
        keys.append(action->servicesKey());
    return keys;
}

// The shared grid database of a temporary home, opened as launch opens it.
class ServiceHandlerFixture
{
public:
    explicit ServiceHandlerFixture(bool openable = true)
    {
        GridDatabase::resetShared();
        GridDatabase& database = GridDatabase::sharedGridDatabase();
        if (!openable)
            QDir().mkpath(database.dbPath());
        database.loadDatabase();
    }
    ~ServiceHandlerFixture() { GridDatabase::resetShared(); }

private:
    TemporaryHome m_home;
};

struct Assignment
{
    const char* name;
    std::vector<Action> actions; // in position order
    QStringList keys; // after the assignment, in position order
};

class ServiceHandlerTest : public ::testing::TestWithParam<Assignment>
{
};

// Each action gets the first free key its name offers, then a free letter or digit; keys given
// earlier in the same pass, and keys already stored, count as taken.
TEST_P(ServiceHandlerTest, GivesEveryActionAKeyInPositionOrder)
{
    ServiceHandlerFixture fixture;
    addActions(GetParam().actions);
    ServiceHandler().assignServiceKeys();
    EXPECT_EQ(keys(), GetParam().keys);
    EXPECT_EQ(UserDefaults::standardUserDefaults().value("AssignedServiceKeys"), QVariant(true));
}

INSTANTIATE_TEST_SUITE_P(
    Grids,
    ServiceHandlerTest,
    ::testing::Values(Assignment {"AlphaAndApple", {{"Alpha", ""}, {"Apple", ""}}, {"A", "P"}},
                      Assignment {"NamesWithoutFreeCharacters", {{"AA", ""}, {"A", ""}, {"--", ""}}, {"A", "B", "C"}},
                      Assignment {"KeyHeldByALaterAction", {{"Shorten URL", ""}, {"Send", "S"}}, {"H", "E"}},
                      Assignment {"NoActions", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceHandler, AssignsNothingOnceTheKeysWereAssigned)
{
    ServiceHandlerFixture fixture;
    addActions({{"Alpha", ""}});
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("AssignedServiceKeys", false));

    ServiceHandler().assignServiceKeys();

    EXPECT_EQ(keys(), QStringList({""}));
}

// A grid that cannot be read is not marked as done, so the next launch tries again.
TEST(ServiceHandler, AGridThatCannotBeReadIsNotMarkedAsDone)
{
    ServiceHandlerFixture fixture(false);

    ServiceHandler().assignServiceKeys();

    EXPECT_FALSE(UserDefaults::standardUserDefaults().value("AssignedServiceKeys").isValid());
}

} // namespace
