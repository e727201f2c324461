/*
 * Runs a PageIconFinder against a local HTTP server and checks which icon it hands back. A test
 * sets the favicon's side if it wants one and passes the page's head to find(), which starts the
 * search and waits for the callback. The icons are square and told apart by width alone, so the
 * width of the result says which one was chosen.
 */
#include "platform/os/PageIconFinder.h"

#include "support/ImageBytes.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Serves a page whose head is given, and icons at /iconN.png that are N pixels wide.
class PageIconFinderTest : public ::testing::Test
{
protected:
    QImage find(const QByteArray& head)
    {
        m_head = head;
        PageIconFinder finder;
        std::optional<QImage> found;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value; if no answer comes, the null image goes back.
        EXPECT_TRUE(
            finder.findIcon(QUrl(m_server.address() + "/page"), 256, [&](const QImage& icon) { found = icon; }));
        EXPECT_TRUE(waitFor([&] { return found.has_value(); }));
        return found.value_or(QImage());
    }

    QByteArray m_head;
    int m_faviconSide = 0; // 0: none
    // Declared after the two fields its handler reads, so they are built before the server and
    // destroyed after it.
    LocalHttpServer m_server {[this](const LocalHttpServer::Request& request) {
        const QByteArray path = request.target;
        if (path == "/page")
            return LocalHttpServer::Answer {200, "<html><head>" + m_head + "</head></html>", "text/html"};
        if (path == "/favicon.ico" && m_faviconSide > 0)
            return LocalHttpServer::Answer {200, pngBytes(QSize(m_faviconSide, m_faviconSide), Qt::red),
                                            "image/x-icon"};
        if (path.startsWith("/icon") && path.endsWith(".png")) {
            // "/icon32.png" loses its first 5 characters, then its last 4, which leaves 32.
            const int side = path.mid(5).chopped(4).toInt();
            return LocalHttpServer::Answer {200, pngBytes(QSize(side, side), Qt::red), "image/png"};
        }
        return LocalHttpServer::Answer {404, "missing"};
    }};
};

TEST_F(PageIconFinderTest, TheIconNearestTo256Wins)
{
    // Distances from 256 are 240 for the favicon, 224 for 32, 76 for 180 and 256 for 512.
    m_faviconSide = 16;
    const QImage icon = find(R"(<link rel="icon" href="/icon32.png" sizes="32x32">
                                <link rel="apple-touch-icon" href="/icon180.png">
                                <link rel="icon" href="/icon512.png" sizes="512x512">)");
    EXPECT_EQ(icon.width(), 180);
}

TEST_F(PageIconFinderTest, ALinkThatDoesNotLoadGivesWayToTheNext)
{
    const QImage icon = find(R"(<link rel="icon" href="/gone.png" sizes="256x256">
                                <link rel="icon" href="/icon64.png" sizes="64x64">)");
    EXPECT_EQ(icon.width(), 64);
}

TEST_F(PageIconFinderTest, WithoutLinksTheSitesFaviconIsUsed)
{
    m_faviconSide = 48;
    EXPECT_EQ(find("<title>No icons</title>").width(), 48);
}

TEST_F(PageIconFinderTest, NoIconAnywhereIsANullImage)
{
    EXPECT_TRUE(find("<title>No icons</title>").isNull());
    // A finder that kept asking after the favicon's 404 would push this count past two.
    EXPECT_EQ(m_server.requests().size(), 2);
}

TEST(PageIconFinder, OnlyWebAddressesAreAccepted)
{
    PageIconFinder finder;
    for (const char* address : {"file:///etc/hostname", "ftp://example.com/", "example.com", ""})
        EXPECT_FALSE(finder.findIcon(QUrl(address), 256, [](const QImage&) { ADD_FAILURE(); })) << address;
}

} // namespace
