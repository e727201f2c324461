#include "platform/os/FileManagerReveal.h"

#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// The desktop's file manager as it answers ShowItems, recording what it was asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QList<QStringList> shown;

public slots:
    void ShowItems(const QStringList& uris, const QString&) { shown.append(uris); }
};

TEST(FileManagerRevealTest, TheFileManagerIsAskedToSelectTheItemsByTheirFileAddresses)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection service = bus.connect("file-manager");
    FakeFileManager manager;
    ASSERT_TRUE(service.registerObject("/org/freedesktop/FileManager1", &manager, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.FileManager1"));

    FileManagerReveal::showItems({"/home/someone/Old Projects", "/tmp/a#b.txt"}, bus.connect("application"));

    ASSERT_TRUE(waitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(manager.shown.first(), QStringList({"file:///home/someone/Old%20Projects", "file:///tmp/a%23b.txt"}));
}

} // namespace

#include "FileManagerRevealTest.moc"
