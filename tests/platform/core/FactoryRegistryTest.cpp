#include "platform/core/FactoryRegistry.h"

#include <QString>

#include <gtest/gtest.h>
#include <memory>

namespace {

struct Made
{
    explicit Made(QString kind)
        : kind(std::move(kind))
    {
    }
    QString kind;
};

std::unique_ptr<Made> make(const QString& kind)
{
    return std::make_unique<Made>(kind);
}

// What each name answers after a registry took "Zip", then "Resize" twice (the second replacing the
// first), an empty factory for "Missing", and "Removed", which it then dropped.
struct NameCase
{
    QString name;
    bool known;
    QString made; // empty when nothing is made
};

const NameCase kCases[] = {
    {"Zip", true, "zip"},   {"Resize", true, "resize, second"}, {"Missing", true, ""},
    {"Removed", false, ""}, {"Unheard Of", false, ""},          {"zip", false, ""},
};

TEST(FactoryRegistry, EachNameMakesWhatWasLastRegisteredUnderIt)
{
    FactoryRegistry<Made> registry;
    registry.add("Zip", [] { return make("zip"); });
    registry.add("Resize", [] { return make("resize, first"); });
    registry.add("Resize", [] { return make("resize, second"); });
    registry.add("Missing", {});
    registry.add("Removed", [] { return make("removed"); });
    registry.remove("Removed");

    for (const NameCase& expected : kCases) {
        const std::string name = expected.name.toStdString();
        EXPECT_EQ(registry.contains(expected.name), expected.known) << name;
        const std::unique_ptr<Made> made = registry.make(expected.name);
        EXPECT_EQ(made ? made->kind : QString(), expected.made) << name;
        const FactoryRegistry<Made>::Factory factory = registry.factory(expected.name);
        EXPECT_EQ(factory ? factory()->kind : QString(), expected.made) << name;
    }
}

} // namespace
