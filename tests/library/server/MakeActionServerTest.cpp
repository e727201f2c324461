/*
 * Runs the make-action-server tool through LocalActionServer and checks what it leaves in the
 * output folder. The first test compares the catalogue and the versions list for a fully described
 * and a sparse bundle. The parameterised test expects one bad bundle to fail the whole build
 * without altering earlier output. The last test gives the same header lines to the installer and
 * to the tool and expects the same verdict from both.
 */
#include "library/install/ActionFilesController.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/LocalActionServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A missing or unreadable file gives an empty array, so a comparison with expected text fails
// instead of stopping the run.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MakeActionServer, WritesTheCatalogueAndVersionsOfEveryBundle)
{
    LocalActionServer server;
    server.addBundle("Foo Bar",
                     {"Version: 1.2", "UniqueID: com.example.foo", "RunsSandboxed: no",
                      "IconURL: https://icons.example.org/foo.png"});
    server.addBundle("Plain", {"Version: 3"});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    // build() fills error with the tool's whole output on success too, which is how the warning
    // about Plain can be read after a build that passed.
    EXPECT_TRUE(error.contains("no UniqueID")) << error.toStdString();

    const QJsonArray catalogue
        = QJsonDocument::fromJson(contents(server.outputFolder() + "/actions/actions.json")).array();
    // Missing or malformed JSON gives an empty array, so this stops the test before the entries
    // are indexed.
    ASSERT_EQ(catalogue.size(), 2);
    const QJsonObject foo = catalogue[0].toObject();
    // keys() returns the names sorted, so the expected list is alphabetical; comparing it whole
    // also catches an added key.
    EXPECT_EQ(foo.keys(),
              (QStringList {"bundle_download_url", "description", "icon", "name", "runs_sandboxed", "version"}));
    EXPECT_EQ(foo["name"].toString(), "Foo Bar");
    EXPECT_EQ(foo["description"].toString(), "Made by a test.");
    EXPECT_EQ(foo["version"].toString(), "1.2");
    EXPECT_EQ(foo["icon"].toString(), "https://icons.example.org/foo.png");
    // The space in the name becomes %20 in the URL, while the file on disk keeps the plain space.
    EXPECT_EQ(foo["bundle_download_url"].toString(),
              server.address() + "/actions/quillbin4-actions-zipped/Foo%20Bar.qbbundle");
    EXPECT_EQ(foo["runs_sandboxed"], QJsonValue(false));
    const QJsonObject plain = catalogue[1].toObject();
    // The key has to be present with a JSON null: a missing key would read as undefined, for which
    // isNull() is false.
    EXPECT_TRUE(plain["icon"].isNull());
    EXPECT_EQ(plain["runs_sandboxed"], QJsonValue(true));

    const QString zipped = server.outputFolder() + "/actions/quillbin4-actions-zipped/";
    // The digest is taken from the archive as built, so the test does not depend on the exact
    // bytes the tool's compression produces.
    const QByteArray md5 = QCryptographicHash::hash(contents(zipped + "Foo Bar.qbbundle"), QCryptographicHash::Md5);
    // The whole file is compared, so this also shows that Plain, which has no UniqueID, gets no
    // line.
    EXPECT_EQ(contents(zipped + "versions.txt"),
              "Foo Bar\t1.2\tcom.example.foo\t" + md5.toHex() + "\tMade by a test.\n");
}

// One bundle the tool has to reject: name ends the test's name, action names the bundle, and
// reason is a fragment expected in the output.
struct BadBundleCase
{
    const char* name;
    const char* action;
    QStringList extraLines;
    const char* reason;
};

class MakeActionServerRefusal : public testing::TestWithParam<BadBundleCase>
{
};

// A bundle that could not be served stops the tool, and the files it built before stay as they were.
TEST_P(MakeActionServerRefusal, SaysWhyAndKeepsTheEarlierFiles)
{
    LocalActionServer server;
    server.addBundle("Good", {"Version: 1.0", "UniqueID: good"});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    const QByteArray before = contents(server.outputFolder() + "/actions/actions.json");

    // Good stays among the bundles, so the second run fails because of the added one alone.
    server.addBundle(GetParam().action, GetParam().extraLines);
    EXPECT_FALSE(server.build(&error));
    EXPECT_TRUE(error.contains(GetParam().reason)) << error.toStdString();
    EXPECT_EQ(contents(server.outputFolder() + "/actions/actions.json"), before);
    // Hidden names are listed as well, so a staging folder or partial file left by the failed run
    // would show up here.
    EXPECT_EQ(QDir(server.outputFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList {"actions"});
}

// header() writes no Version line of its own, so an empty list is enough for the first case. A tab
// matters because versions.txt separates its fields with tabs: "1\t2" would read as two fields.
INSTANTIATE_TEST_SUITE_P(Bundles,
                         MakeActionServerRefusal,
                         testing::Values(BadBundleCase {"NoVersion", "Unversioned", {}, "has no Version"},
                                         BadBundleCase {
                                             "HiddenName", ".hidden", {"Version: 1"}, "cannot be a file name"},
                                         BadBundleCase {"TabInVersion", "Tabbed", {"Version: 1\t2"}, "holds a tab"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tool serves exactly the bundles the installer takes: one it refuses says the installer's
// reasons, and one it serves installs. Each header is the same for both, and the installer is the real
// one.
TEST(MakeActionServer, RefusesWhatTheInstallerRefusesAndServesWhatItInstalls)
{
    // The extra lines follow the ones header() writes, and the cases count on a later line
    // overriding an earlier one: "Creator: " blanks "Creator: Tests". With "Handles: Pictures" no
    // known kind remains, while the default Events line still names Dragged, hence the wording of
    // that problem.
    const struct
    {
        const char* name;
        QStringList extraLines;
        QStringList installerProblems;
    } cases[] = {
        {"complete", {}, {}},
        {"text only", {"Handles: Text"}, {}},
        {"no creator", {"Creator: "}, {"Creator field is missing"}},
        {"no url or description", {"URL: ", "Description: "}, {"Description field is missing", "URL field is missing"}},
        {"no handled kind", {"Handles: Pictures"}, {"Handles field is missing and action responds to drag events"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const QStringList lines = QStringList {"Version: 1.0", "UniqueID: checked"} + test.extraLines;
        // A new environment for each case starts with an empty Actions folder, so an install from
        // the case before cannot count as this one's.
        InstallTestEnvironment environment;
        environment.installer().addActionBundlesOrScripts(
            {environment.url(environment.makeBundle("Checked.qbbundle", "Checked", lines))});
        ASSERT_TRUE(environment.waitUntilIdle());
        // The verdict is read from the folder itself, not from the alerts.
        const bool installed = environment.userActionsEntries() == QStringList {"Checked.qbbundle"};
        EXPECT_EQ(installed, test.installerProblems.isEmpty());
        for (const QString& problem : test.installerProblems) {
            // front() needs at least one alert, so the test stops here if the installer said
            // nothing.
            ASSERT_FALSE(environment.alerts.alerts().empty());
            EXPECT_TRUE(environment.alerts.alerts().front().message.contains("-" + problem + "\n"));
        }

        LocalActionServer server;
        server.addBundle("Checked", lines);
        QString output;
        // The tool is held to what the installer just did, not to the table, so the two are
        // compared directly.
        EXPECT_EQ(server.build(&output), installed) << output.toStdString();
        if (!installed)
            EXPECT_TRUE(output.contains("Quillbin would refuse to install it (Invalid Action Meta Data)"))
                << output.toStdString();
        for (const QString& problem : test.installerProblems)
            EXPECT_TRUE(output.contains("-" + problem + "\n")) << output.toStdString();
        // The output folder was empty before this build, so a refused bundle must leave no
        // catalogue at all.
        EXPECT_EQ(QFileInfo::exists(server.outputFolder() + "/actions/actions.json"), installed);
    }
}

} // namespace
