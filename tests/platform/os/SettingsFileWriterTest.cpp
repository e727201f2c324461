#include "platform/os/SettingsFileWriter.h"

#include "platform/os/PropertyList.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// The next start would set a file over the limit aside as damaged, so it is never written and the
// file already there stays whole. The limit is small here; the settings store uses the property
// list's own.
TEST(SettingsFileWriterTest, SettingsOverTheLimitAreNotWritten)
{
    TemporaryHome home;
    const QString path = home.root() + "/settings.plist";
    constexpr qint64 kLimit = 4096;
    SettingsFileWriter writer(path, kLimit);
    writer.scheduleWrite({{"Step", qint64(1)}});
    ASSERT_TRUE(writer.waitForPendingWrite());

    LogCapture log;
    writer.scheduleWrite({{"Step", qint64(2)}, {"Huge", QString(kLimit, 'x')}});
    EXPECT_FALSE(writer.waitForPendingWrite());

    EXPECT_EQ(PropertyList::fromFile(path), QVariant(QVariantMap {{"Step", qint64(1)}}));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().first().contains(QString::number(kLimit))) << log.messages().first().toStdString();
}
