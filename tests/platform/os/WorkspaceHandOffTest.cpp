#include "platform/os/Workspace.h"
#include "support/BareDesktop.h"
#include "support/GatedApplication.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A way the desktop's gio starts an application for us, and what the application is then given.
struct StartCase
{
    const char* name;
    std::function<void(const GatedApplication& application, std::function<void(const QString& error)> done)> start;
    QString given;
};

const StartCase kStarts[] = {
    {"TheDefaultApplicationOfAnAddress",
     [](const GatedApplication&, auto done) {
         Workspace::handOffToDefaultApplication("https://example.com/a b?c=d", std::move(done));
     },
     "https://example.com/a b?c=d"},
    {"AChosenApplicationWithAFile",
     [](const GatedApplication& application, auto done) {
         Workspace::launchDesktopEntry(application.desktopFile(), {"/tmp/report one.pdf"}, std::move(done));
     },
     "/tmp/report one.pdf"},
};

class WorkspaceHandOffTest : public ::testing::TestWithParam<StartCase>
{
protected:
    TemporaryHome m_home;
    BareDesktop m_desktop {m_home.root() + "/bare"};
};

// gio's end is the report: it comes once the application has started, while the application goes on
// for as long as the user keeps it, and writes to its standard error without being ended for it.
TEST_P(WorkspaceHandOffTest, TheReportComesOnceTheApplicationHasStartedWhileItGoesOn)
{
    ASSERT_TRUE(m_desktop.hasGio()) << "the system has gio";
    const GatedApplication application(m_home.root() + "/gated", m_home.dataHome());
    ASSERT_TRUE(application.isValid());
    ASSERT_TRUE(application.makeDefaultFor("x-scheme-handler/https", m_home.configHome()));

    std::optional<QString> report;
    GetParam().start(application, [&report](const QString& error) { report = error; });
    ASSERT_TRUE(waitFor([&] { return report.has_value(); }));
    EXPECT_EQ(report->toStdString(), "");
    ASSERT_TRUE(waitFor([&] { return application.pid().has_value(); }));
    EXPECT_EQ(application.arguments().join('|').toStdString(), GetParam().given.toStdString());
    EXPECT_TRUE(application.isRunning());

    ASSERT_TRUE(application.release());
    EXPECT_TRUE(waitFor([&] { return application.hasEnded(); }));
}

INSTANTIATE_TEST_SUITE_P(Starts, WorkspaceHandOffTest, ::testing::ValuesIn(kStarts), [](const auto& info) {
    return std::string(info.param.name);
});

// With nothing to open it, the report names what could not be opened and why, without gio's name.
TEST(WorkspaceHandOffFailureTest, NoApplicationForAnAddressIsToldWithTheAddress)
{
    TemporaryHome home;
    const BareDesktop desktop(home.root() + "/bare");
    ASSERT_TRUE(desktop.hasGio()) << "the system has gio";
    std::optional<QString> report;
    Workspace::handOffToDefaultApplication("https://example.com/x",
                                           [&report](const QString& error) { report = error; });
    ASSERT_TRUE(waitFor([&] { return report.has_value(); }));
    const QString named = "https://example.com/x: ";
    EXPECT_TRUE(report->startsWith(named) && report->size() > named.size()) << report->toStdString();
}

} // namespace
