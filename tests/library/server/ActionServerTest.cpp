/*
 * Checks which configured server addresses are accepted, what the user is told when none can be
 * used, and how download addresses are built from an accepted one. The address tests write the
 * setting into a temporary home and read it back through the server code. The address-building
 * tests pass the server and the time in, so they depend on no setting or clock.
 */
#include "library/server/ActionServer.h"

#include "platform/os/UserDefaults.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

// A fixed time, so that the query at the end of the built addresses can be compared exactly.
const QDateTime kNow = QDateTime::fromSecsSinceEpoch(1765800000);

struct AddressCase
{
    const char* setting;
    const char* usedAs; // nullptr: refused
};

class ActionServerAddress : public testing::TestWithParam<AddressCase>
{
protected:
    TemporaryHome m_home;
};

TEST_P(ActionServerAddress, OnlyEncryptedOrLocalAddressesAreUsed)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, GetParam().setting));
    const auto address = ActionServer::address();
    if (GetParam().usedAs == nullptr) {
        // The streamed text is evaluated just when the expectation fails, which is when there is
        // an address to read.
        EXPECT_FALSE(address.has_value()) << address->toString().toStdString();
        EXPECT_FALSE(ActionServer::noServerMessage().isEmpty());
    } else {
        ASSERT_TRUE(address.has_value());
        EXPECT_EQ(address->toString(), GetParam().usedAs);
    }
}

// Surrounding spaces are trimmed, but a closing slash is kept. "127.0.0.1.example.org" merely
// begins like the local address and is an ordinary host name, so testing the start of the text
// would not do. The rows have no labels and are numbered by position, so inserting one renames the
// tests after it.
INSTANTIATE_TEST_SUITE_P(Settings,
                         ActionServerAddress,
                         testing::Values(AddressCase {"https://actions.example.org", "https://actions.example.org"},
                                         AddressCase {"  https://actions.example.org/mirror/ ",
                                                      "https://actions.example.org/mirror/"},
                                         AddressCase {"http://127.0.0.1:8123", "http://127.0.0.1:8123"},
                                         AddressCase {"http://[::1]:8123", "http://[::1]:8123"},
                                         AddressCase {"", nullptr},
                                         AddressCase {"http://actions.example.org", nullptr},
                                         AddressCase {"http://127.0.0.1.example.org", nullptr},
                                         AddressCase {"ftp://actions.example.org", nullptr},
                                         AddressCase {"https://user:pw@actions.example.org", nullptr},
                                         AddressCase {"actions.example.org", nullptr},
                                         AddressCase {"https://", nullptr}));

TEST(ActionServerMessage, SaysWhichSettingToSetAndWhere)
{
    const TemporaryHome home;
    const QString unset = ActionServer::noServerMessage();
    EXPECT_TRUE(unset.startsWith("No action server is set")) << unset.toStdString();
    EXPECT_TRUE(unset.contains("“ActionServerAddress”"));
    EXPECT_TRUE(unset.contains(UserDefaults::standardFilePath()));

    // Now a setting exists but is refused, and the message must quote it instead of saying that
    // none is set.
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, "http://actions.example.org"));
    EXPECT_TRUE(ActionServer::noServerMessage().contains("“http://actions.example.org” cannot be used"));
}

// A slash in a name becomes "%2F", or "S3/B2" would be split into two folders, and a question mark
// becomes "%3F", or the query would begin inside the name. "ü" is written as its UTF-8 bytes,
// "%C3%BC". The mirror's own path stays in front of the added one, and the catalogue's address
// carries no time.
TEST(ActionServerResources, PathsCarryTheTimeAndTheNameAsOneSegment)
{
    const QUrl server("https://actions.example.org");
    const QUrl mirror("https://actions.example.org/mirror/");
    const struct
    {
        QUrl url;
        const char* expected;
    } cases[] = {
        {ActionServer::bundleURL(server, "Foo", kNow),
         "https://actions.example.org/actions/quillbin4-actions-zipped/Foo.qbbundle?1765800000"},
        {ActionServer::bundleURL(server, "Upload to S3/B2 & more?", kNow),
         "https://actions.example.org/actions/quillbin4-actions-zipped/"
         "Upload%20to%20S3%2FB2%20%26%20more%3F.qbbundle?1765800000"},
        {ActionServer::bundleURL(mirror, "Süß", kNow),
         "https://actions.example.org/mirror/actions/quillbin4-actions-zipped/S%C3%BC%C3%9F.qbbundle?1765800000"},
        {ActionServer::versionsURL(server, kNow),
         "https://actions.example.org/actions/quillbin4-actions-zipped/versions.txt?1765800000"},
        {ActionServer::catalogueURL(mirror), "https://actions.example.org/mirror/actions/actions.json"},
    };
    // The default form of toString() decodes some escapes, such as "%20", and would hide what is
    // really sent.
    for (const auto& c : cases)
        EXPECT_EQ(c.url.toString(QUrl::FullyEncoded), c.expected);
}

} // namespace
