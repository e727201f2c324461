#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"

#include <QFile>

#include <gtest/gtest.h>

// Qt's network library (with the Kerberos and name-service libraries under it) and libproxy are loaded
// by the first request and the first script run, not by the start: linked, they cost every idle
// session about 2 MiB.
TEST(QuillbinLoadedLibrariesTest, AStartedQuillbinHasNoNetworkOrProxyLibraryLoaded)
{
    TemporaryHome home;
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QuillbinProcess quillbin(bus.address());
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();

    QFile maps(QStringLiteral("/proc/%1/maps").arg(quillbin.pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    ASSERT_TRUE(mapped.contains("libQt6Core")) << "the map was not read whole";
    for (const char* library : {"libQt6Network", "libproxy", "libgssapi_krb5", "quillbin_http_transport"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}
