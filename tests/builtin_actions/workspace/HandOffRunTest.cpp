#include "../support/BuiltInRunFixture.h"
#include "support/BareDesktop.h"
#include "support/GatedApplication.h"

#include <QDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A click that shows something with the desktop's default application, and what that application
// is for.
struct HandOffCase
{
    const char* name;
    const char* type;
    QVariantMap options;
    const char* mimeType;
};

const HandOffCase kHandOffs[] = {
    {"OpenURL", "Open URL", {{"url", "https://example.com/a?b=c"}}, "x-scheme-handler/https"},
    {"MoveToTrash", "Move to Trash", {}, "inode/directory"},
};

// The real gio on a bare desktop, with the Trash's folder there to be shown.
class HandOffRunTest : public BuiltInRunFixture, public ::testing::WithParamInterface<HandOffCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bare.hasGio()) << "the system has gio";
        ASSERT_TRUE(QDir().mkpath(trash()));
    }

    QString trash() const { return dispatch.env.home.dataHome() + "/Trash/files"; }
    // What the click shows: the address, or the Trash's folder, which gio names by its URL and hands
    // to an application that takes URLs as a path.
    QString shownPath() const { return GetParam().options.value("url", trash()).toString(); }
    QString shownUrl() const
    {
        const QString url = GetParam().options.value("url").toString();
        return url.isEmpty() ? QUrl::fromLocalFile(trash()).toString() : url;
    }

    // After the fixture's desktop, so that PATH is the bare one while the test runs.
    BareDesktop m_bare {dispatch.env.home.root() + "/bare"};
};

// The run is over once the application has been started with what was asked for, while the
// application itself goes on, as a browser does until the user quits it.
TEST_P(HandOffRunTest, TheRunSucceedsOnceTheApplicationHasStartedAndLeavesItRunning)
{
    const HandOffCase& test = GetParam();
    const GatedApplication application(dispatch.env.home.root() + "/gated", dispatch.env.home.dataHome());
    ASSERT_TRUE(application.isValid());
    ASSERT_TRUE(application.makeDefaultFor(test.mimeType, dispatch.env.home.configHome()));

    const auto reply = click(dispatch.storedGridAction(test.type, test.options));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    ASSERT_TRUE(dispatch.env.runUntil([&] { return application.pid().has_value(); }));
    EXPECT_EQ(application.arguments().join(' ').toStdString(), shownPath().toStdString());
    EXPECT_TRUE(application.isRunning());
    EXPECT_TRUE(sentNotifications().isEmpty()) << sentNotifications().join('\n').toStdString();

    ASSERT_TRUE(application.release());
    EXPECT_TRUE(dispatch.env.runUntil([&] { return application.hasEnded(); }))
        << "the application outlives gio, and its standard error with it";
}

// With no application for it, the run fails with gio's reason, which the failure notification and the
// command-line request both carry whole.
TEST_P(HandOffRunTest, TheRunFailsSayingWhyWhenNoApplicationOpensIt)
{
    const HandOffCase& test = GetParam();
    const auto reply = click(dispatch.storedGridAction(test.type, test.options));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    ASSERT_EQ(sentNotifications().size(), 1) << sentNotifications().join('\n').toStdString();
    const QString reason = sentNotifications().constFirst().section('|', 1);
    EXPECT_EQ(sentNotifications().constFirst().section('|', 0, 0), QString(test.type) + " Failed");
    // gio names what it could not open, then why.
    const QString opening = "Could not open " + shownUrl() + ": ";
    EXPECT_TRUE(reason.startsWith(opening) && reason.size() > opening.size()) << reason.toStdString();
    EXPECT_EQ(reply->responses, QStringList {"Error: " + reason});
}

INSTANTIATE_TEST_SUITE_P(Clicks, HandOffRunTest, ::testing::ValuesIn(kHandOffs), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
