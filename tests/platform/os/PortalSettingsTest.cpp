#include "platform/os/PortalSettings.h"

#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The desktop's settings portal on the test's bus, holding one colour scheme. An older portal knows
// only Read, which wraps the value in a second variant. It answers from a thread of its own, as a
// portal process would while the application waits for it.
class FakeSettingsPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    FakeSettingsPortal(const QDBusConnection& bus, bool hasReadOne)
        : m_bus(bus)
        , m_hasReadOne(hasReadOne)
    {
        moveToThread(&m_thread);
        m_thread.start();
        m_registered = m_bus.registerObject(kPortalPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(kPortalService);
    }

    ~FakeSettingsPortal() override
    {
        m_bus.unregisterObject(kPortalPath);
        m_thread.quit();
        m_thread.wait();
    }

    bool isRegistered() const { return m_registered; }
    std::atomic<uint> colorScheme = 0;

    void announce(uint scheme)
    {
        colorScheme = scheme;
        QDBusMessage signal
            = QDBusMessage::createSignal(kPortalPath, "org.freedesktop.portal.Settings", "SettingChanged");
        signal << PortalSettings::kAppearanceNamespace << PortalSettings::kColorSchemeKey
               << QVariant::fromValue(QDBusVariant(scheme));
        m_bus.send(signal);
    }

public slots:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key)
    {
        if (!m_hasReadOne) {
            sendErrorReply(QDBusError::UnknownMethod, "No such method");
            return {};
        }
        return value(nameSpace, key);
    }

    QDBusVariant Read(const QString& nameSpace, const QString& key)
    {
        return QDBusVariant(QVariant::fromValue(value(nameSpace, key)));
    }

private:
    QDBusVariant value(const QString& nameSpace, const QString& key)
    {
        if (nameSpace != PortalSettings::kAppearanceNamespace || key != PortalSettings::kColorSchemeKey) {
            sendErrorReply("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return {};
        }
        return QDBusVariant(colorScheme.load());
    }

    QThread m_thread;
    QDBusConnection m_bus;
    bool m_hasReadOne;
    bool m_registered = false;
};

struct SchemeCase
{
    const char* name;
    bool hasReadOne;
    uint colorScheme;
    std::optional<bool> prefersDark;
};

class PortalSettingsTest : public ::testing::TestWithParam<SchemeCase>
{
protected:
    PrivateSessionBus m_bus;
};

TEST_P(PortalSettingsTest, ReadsTheColourSchemeTheDesktopAsksFor)
{
    ASSERT_FALSE(m_bus.address().isEmpty()) << "dbus-daemon did not start";
    FakeSettingsPortal portal(m_bus.connect("portal"), GetParam().hasReadOne);
    ASSERT_TRUE(portal.isRegistered());
    portal.colorScheme = GetParam().colorScheme;
    const PortalSettings settings(m_bus.connect("application"));

    EXPECT_EQ(settings.prefersDarkColorScheme(), GetParam().prefersDark);
    EXPECT_FALSE(settings.read(PortalSettings::kAppearanceNamespace, "no-such-key").has_value());
}

INSTANTIATE_TEST_SUITE_P(Schemes,
                         PortalSettingsTest,
                         ::testing::Values(SchemeCase {"Dark", true, 1, true},
                                           SchemeCase {"Light", true, 2, false},
                                           SchemeCase {"NoPreference", true, 0, std::nullopt},
                                           SchemeCase {"DarkFromAnOlderPortal", false, 1, true},
                                           SchemeCase {"LightFromAnOlderPortal", false, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PortalSettings, WithoutAPortalThereIsNoSettingAndNoWait)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    const PortalSettings settings(bus.connect("application"));
    EXPECT_FALSE(settings.prefersDarkColorScheme().has_value());

    const PortalSettings unconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(unconnected.read(PortalSettings::kAppearanceNamespace, PortalSettings::kColorSchemeKey));
}

TEST(PortalSettings, TellsOfAChangeTheDesktopAnnounces)
{
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    FakeSettingsPortal portal(bus.connect("portal"), true);
    ASSERT_TRUE(portal.isRegistered());
    PortalSettings settings(bus.connect("application"));
    QSignalSpy changes(&settings, &PortalSettings::settingChanged);

    portal.announce(1);

    ASSERT_TRUE(waitFor([&] { return !changes.isEmpty(); }));
    EXPECT_EQ(changes.first().at(0).toString(), PortalSettings::kAppearanceNamespace);
    EXPECT_EQ(changes.first().at(1).toString(), PortalSettings::kColorSchemeKey);
    EXPECT_EQ(changes.first().at(2).toUInt(), 1u);
}

} // namespace

#include "PortalSettingsTest.moc"
