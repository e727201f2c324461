/*
 * Exercises the list of recently shared items through the controller the application shares. One
 * test adds more entries than the list keeps, resets the shared settings object and reads the list
 * again, then clears it; the other builds single entries with a static function and looks at the
 * shortened title and the scaled icon.
 */
#include "engine/recentlyshared/RecentlySharedController.h"

#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(RecentlySharedController, KeepsTheNewestFifteenAcrossARestart)
{
    TemporaryHome home;
    RecentlySharedController& controller = RecentlySharedController::sharedRecentlySharedController();
    QSignalSpy changed(&controller, &RecentlySharedController::itemsChanged);
    // Sixteen additions are one more than the list keeps, so entry 1 drops out: 16 is read back
    // first and 2 last.
    for (int i = 1; i <= 16; ++i)
        controller.addItem({{"item", QString("https://e.example/%1").arg(i)}, {"title", "t"}, {"type", 1}});
    EXPECT_EQ(changed.count(), 16);

    UserDefaults::resetShared(); // as after a restart
    const QVariantList items = controller.items();
    ASSERT_EQ(items.size(), 15);
    EXPECT_EQ(items.first().toMap().value("item").toString(), "https://e.example/16");
    EXPECT_EQ(items.last().toMap().value("item").toString(), "https://e.example/2");

    controller.clearItems();
    EXPECT_TRUE(controller.items().isEmpty());
    // Clearing has to remove the key itself, not leave an empty list stored under it.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValue("RecentlyShared"));
}

TEST(RecentlySharedController, MakesEntriesWithAShortenedTitleAndASmallIcon)
{
    QImage icon(512, 512, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    const QString subject = "A very long name of a file that someone shared with the whole world today.pdf";
    const QVariantMap entry
        = RecentlySharedController::entryWithItem("https://e.example/x", subject, "Shorten URL", 1, icon);
    EXPECT_EQ(entry.value("item").toString(), "https://e.example/x");
    EXPECT_EQ(entry.value("type").toInt(), 1);
    const QString title = entry.value("title").toString();
    EXPECT_TRUE(title.endsWith(" - Shorten URL")) << title.toStdString();
    // The whole title, suffix included, is shorter than the subject alone, so the subject must
    // have been cut.
    EXPECT_LT(title.size(), subject.size());
    const QImage stored = QImage::fromData(entry.value("icon").toByteArray());
    EXPECT_EQ(stored.size(), QSize(32, 32));

    EXPECT_TRUE(RecentlySharedController::entryWithItem("t", "s", "Type", 2, {}).value("icon").toByteArray().isEmpty());
}

} // namespace
