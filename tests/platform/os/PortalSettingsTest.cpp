/*
 * Checks how PortalSettings learns the desktop's colour scheme over D-Bus, with a fake portal on a
 * test session bus at the other end. The portal and the settings object use separate connections,
 * and the answers arrive asynchronously, so the tests wait on a condition before they look at a
 * value. The parameterised test covers the scheme values and both kinds of portal; the others
 * cover a missing portal, a slow one and a change announced later.
 */
#include "platform/os/PortalSettings.h"

#include "support/FakeSettingsPortal.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>

namespace {

// What read() handed to its completion, once it did.
struct ReadResult
{
    // Kept apart from the value, since an empty value is itself an answer: it means the setting
    // could not be had.
    bool done = false;
    std::optional<QVariant> value;
};

// The completion shares ownership of the result, so it can still write to it if the test has given
// up waiting and returned.
std::shared_ptr<ReadResult> startRead(const PortalSettings& settings, QObject* context, const QString& key)
{
    auto result = std::make_shared<ReadResult>();
    settings.read(PortalSettings::kAppearanceNamespace, key, context, [result](const std::optional<QVariant>& value) {
        result->done = true;
        result->value = value;
    });
    return result;
}

struct SchemeCase
{
    const char* name;
    // False makes the fake act as an older portal, which must lead to the same answers.
    bool hasReadOne;
    uint colorScheme;
    // Empty when the desktop states no preference, which is different from false, a wish for
    // light.
    std::optional<bool> prefersDark;
};

class PortalSettingsTest : public SessionBusTest, public ::testing::WithParamInterface<SchemeCase>
{
};

TEST_P(PortalSettingsTest, ReadsTheColourSchemeTheDesktopAsksFor)
{
    FakeSettingsPortal portal(m_bus.connect("portal"), GetParam().hasReadOne);
    ASSERT_TRUE(portal.isRegistered());
    portal.colorScheme = GetParam().colorScheme;
    const PortalSettings settings(m_bus.connect("application"));

    ASSERT_TRUE(waitFor([&] { return settings.hasReadColorScheme(); }));
    EXPECT_EQ(settings.prefersDarkColorScheme(), GetParam().prefersDark);
    QObject context;
    // The scheme is known by now, so an empty value here comes from the key and not from a portal
    // that cannot be reached.
    const std::shared_ptr<ReadResult> unknown = startRead(settings, &context, "no-such-key");
    ASSERT_TRUE(waitFor([&] { return unknown->done; }));
    EXPECT_FALSE(unknown->value.has_value());
}

INSTANTIATE_TEST_SUITE_P(Schemes,
                         PortalSettingsTest,
                         ::testing::Values(SchemeCase {"Dark", true, 1, true},
                                           SchemeCase {"Light", true, 2, false},
                                           SchemeCase {"NoPreference", true, 0, std::nullopt},
                                           SchemeCase {"DarkFromAnOlderPortal", false, 1, true},
                                           SchemeCase {"LightFromAnOlderPortal", false, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, so GetParam() must not be called in this test or the ones
// below.
TEST_F(PortalSettingsTest, WithoutAPortalThereIsNoSettingAndNoWait)
{
    const PortalSettings settings(m_bus.connect("application"));
    ASSERT_TRUE(waitFor([&] { return settings.hasReadColorScheme(); }));
    EXPECT_FALSE(settings.prefersDarkColorScheme().has_value());

    // No connection of this name was ever opened, so this object has no bus at all, while the one
    // above has a bus without a portal.
    const PortalSettings unconnected(QDBusConnection(QStringLiteral("never-connected")));
    QObject context;
    const std::shared_ptr<ReadResult> read = startRead(unconnected, &context, PortalSettings::kColorSchemeKey);
    EXPECT_FALSE(read->done) << "the answer comes after read() has returned, even when there is none";
    ASSERT_TRUE(waitFor([&] { return read->done && unconnected.hasReadColorScheme(); }));
    EXPECT_FALSE(read->value);
    EXPECT_FALSE(unconnected.prefersDarkColorScheme());
}

// The grid and the tray ask while they draw; a slow portal must hold up neither, so the scheme is
// asked once, in the background, and every later question answered from what was heard.
TEST_F(PortalSettingsTest, AsksTheDesktopOnceAndNeverWaitsForTheAnswer)
{
    FakeSettingsPortal portal(m_bus.connect("portal"), true, 300);
    ASSERT_TRUE(portal.isRegistered());
    portal.colorScheme = 1;
    const PortalSettings settings(m_bus.connect("application"));
    // Must be attached before the event loop runs, or the one signal for the first answer could be
    // missed.
    QSignalSpy changes(&settings, &PortalSettings::colorSchemeChanged);

    // The question has reached the portal but its answer is still held back, which is the moment
    // the next two checks need.
    ASSERT_TRUE(waitFor([&] { return portal.calls() == 1; }));
    EXPECT_FALSE(settings.hasReadColorScheme()) << "the portal is still thinking";
    EXPECT_FALSE(settings.prefersDarkColorScheme().has_value());
    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(settings.prefersDarkColorScheme(), true);
    for (int question = 0; question < 20; ++question)
        EXPECT_EQ(settings.prefersDarkColorScheme(), true);
    EXPECT_EQ(portal.calls(), 1);
    EXPECT_EQ(changes.size(), 1);

    // A context that goes before the answer hears nothing: the portal answers in turn, so once a later
    // read has its answer, the earlier one's has come and gone.
    bool heard = false;
    {
        QObject context;
        settings.read(PortalSettings::kAppearanceNamespace, PortalSettings::kColorSchemeKey, &context,
                      [&heard](const std::optional<QVariant>&) { heard = true; });
    }
    QObject context;
    const std::shared_ptr<ReadResult> later = startRead(settings, &context, PortalSettings::kColorSchemeKey);
    ASSERT_TRUE(waitFor([&] { return later->done; }));
    // One call from the start, one from the read whose context is gone and one from the later
    // read: read() asks the portal again, unlike prefersDarkColorScheme().
    EXPECT_EQ(portal.calls(), 3);
    EXPECT_FALSE(heard);
}

TEST_F(PortalSettingsTest, TellsOfAChangeTheDesktopAnnounces)
{
    FakeSettingsPortal portal(m_bus.connect("portal"), true);
    ASSERT_TRUE(portal.isRegistered());
    PortalSettings settings(m_bus.connect("application"));
    // The first read has to be over before the spies are attached, or its signal could be counted
    // as part of the announcement.
    ASSERT_TRUE(waitFor([&] { return settings.hasReadColorScheme(); }));
    QSignalSpy changes(&settings, &PortalSettings::settingChanged);
    QSignalSpy schemeChanges(&settings, &PortalSettings::colorSchemeChanged);

    portal.announce(1);

    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }));
    // The signal carries the namespace, the key and the new value, in that order.
    EXPECT_EQ(changes.first().at(0).toString(), PortalSettings::kAppearanceNamespace);
    EXPECT_EQ(changes.first().at(1).toString(), PortalSettings::kColorSchemeKey);
    EXPECT_EQ(changes.first().at(2).toUInt(), 1u);
    EXPECT_EQ(schemeChanges.size(), 1);
    EXPECT_EQ(settings.prefersDarkColorScheme(), true);
    EXPECT_EQ(portal.calls(), 1) << "the announcement is taken as it is, not asked for again";
}

} // namespace
