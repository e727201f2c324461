/*
 * Runs a fake file manager on a private session bus and checks that local paths reach it as file
 * URLs.
 */
#include "platform/os/FileManagerReveal.h"

#include "support/FakeFileManager.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

namespace {

TEST(FileManagerRevealTest, TheFileManagerIsAskedToSelectTheItemsByTheirFileAddresses)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeFileManager manager(bus.connect("file-manager"));
    ASSERT_TRUE(manager.isRegistered());

    FileManagerReveal::showItems({"/home/someone/Old Projects", "/tmp/a#b.txt"}, bus.connect("application"));

    ASSERT_TRUE(waitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    // An unescaped # would begin a fragment and cut the name short, so it travels as %23.
    EXPECT_EQ(manager.shown.first(), QStringList({"file:///home/someone/Old%20Projects", "file:///tmp/a%23b.txt"}));
}

} // namespace
