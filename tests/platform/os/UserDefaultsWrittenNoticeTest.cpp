#include "platform/os/PropertyList.h"
#include "platform/os/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QFile>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

QVariantMap fileContents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QVariant> parsed = PropertyList::fromData(file.readAll());
    return parsed ? parsed->toMap() : QVariantMap();
}

} // namespace

// The notice comes through the event loop, never from inside the call, and only once the file on
// disk holds every change made before it was asked for.
TEST(UserDefaultsWrittenNoticeTest, TheNoticeComesOnceTheFileHoldsTheChanges)
{
    TemporaryHome home;
    const QString path = UserDefaults::standardFilePath();
    UserDefaults defaults(path);
    QObject context;
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(defaults.setValue("Count", round));
        ASSERT_TRUE(defaults.setValue("Text", QString::number(round)));
        std::optional<bool> written;
        QVariantMap onDiskAtNotice;
        defaults.whenSynchronized(&context, [&](bool ok) {
            written = ok;
            onDiskAtNotice = fileContents(path);
        });
        EXPECT_FALSE(written.has_value());
        ASSERT_TRUE(waitFor([&] { return written.has_value(); }));
        EXPECT_TRUE(*written);
        EXPECT_EQ(onDiskAtNotice.value("Count").toLongLong(), round);
        EXPECT_EQ(onDiskAtNotice.value("Text").toString(), QString::number(round));
    }
}

// With nothing waiting to be written the notice still comes, through the event loop.
TEST(UserDefaultsWrittenNoticeTest, WithNothingWaitingTheNoticeStillComes)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    QObject context;
    std::optional<bool> written;
    defaults.whenSynchronized(&context, [&](bool ok) { written = ok; });
    EXPECT_FALSE(written.has_value());
    ASSERT_TRUE(waitFor([&] { return written.has_value(); }));
    EXPECT_TRUE(*written);
}

// A file that cannot be written is reported as such, never as written.
TEST(UserDefaultsWrittenNoticeTest, AFailedWriteIsReportedAsNotWritten)
{
    TemporaryHome home;
    // The settings folder's place is taken by a plain file, so the folder cannot be made.
    const QString blocker = home.root() + "/blocker";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    LogCapture log;
    UserDefaults defaults(blocker + "/settings.plist");
    QObject context;
    ASSERT_TRUE(defaults.setValue("Key", 1));
    std::optional<bool> written;
    defaults.whenSynchronized(&context, [&](bool ok) { written = ok; });
    ASSERT_TRUE(waitFor([&] { return written.has_value(); }));
    EXPECT_FALSE(*written);
    EXPECT_TRUE(log.linesStartingWith("Error writing file at " + blocker).size() > 0)
        << log.messages().join('\n').toStdString();
}

// A notice whose receiver is gone by the time the write ends is dropped.
TEST(UserDefaultsWrittenNoticeTest, ANoticeForAReceiverThatIsGoneIsDropped)
{
    TemporaryHome home;
    UserDefaults defaults(UserDefaults::standardFilePath());
    auto context = std::make_unique<QObject>();
    bool called = false;
    ASSERT_TRUE(defaults.setValue("Key", 1));
    defaults.whenSynchronized(context.get(), [&](bool) { called = true; });
    context.reset();
    QObject still;
    bool laterCalled = false;
    defaults.whenSynchronized(&still, [&](bool) { laterCalled = true; });
    ASSERT_TRUE(waitFor([&] { return laterCalled; }));
    EXPECT_FALSE(called);
}
