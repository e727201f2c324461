/*
 * Checks how qb turns its command line into the request it sends. A FakeQuillbin on the private
 * bus takes the application's place, accepts each request and keeps the last one for comparison.
 * One table pairs arguments with the expected dictionary, and qb runs once for each row in a
 * subfolder, so relative paths have something to resolve against.
 */
#include "FakeQuillbin.h"
#include "QbRunner.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The debug form names each value's type, so a 32-bit index or a text "true" does not pass for the
// 64-bit integer or boolean the application expects.
std::string describe(const QVariantMap& request)
{
    QString text;
    QDebug(&text) << request;
    return text.toStdString();
}

void createFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

using RequestTest = SessionBusTest;

TEST_F(RequestTest, SendsTheRequestOfEachSubcommand)
{
    TemporaryHome home;
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    // Success for every request, so qb's exit code stays 0 and only the request itself is under
    // test.
    application.answerWith({}, true);

    QTemporaryDir folder;
    // The temporary folder may be reached through a symbolic link. The canonical path is what a
    // resolved "../b.txt" comes to, so the expected texts are built from it.
    const QString base = QDir(folder.path()).canonicalPath();
    ASSERT_TRUE(QDir().mkpath(base + "/a"));
    createFile(base + "/b.txt");
    createFile(home.home() + "/present.txt");
    const QString b = base + "/b.txt";

    // qb runs in base/a, so "../b.txt" becomes base/b.txt. Arguments that name nothing existing
    // are passed on unchanged: "hello world" stays text and "~/missing.txt" keeps its tilde. After
    // "--", "-v" is an item and not an option. Indexes are sent as 64-bit integers, negative ones
    // too, up to 9223372036854775807, the largest there is.
    const struct
    {
        QStringList arguments;
        QVariantMap request;
    } rows[] = {
        {{"list"}, {{"action", "list"}}},
        {{"run", "Upload", "clicked"}, {{"action", "run"}, {"name", "Upload"}, {"event", "clicked"}}},
        {{"run", "Upload", "dragged", "../b.txt", "hello world", "./../b.txt"},
         {{"action", "run"}, {"name", "Upload"}, {"event", "dragged"}, {"files", QStringList {b, "hello world", b}}}},
        {{"run", "Upload", "dragged", "--", "-v"},
         {{"action", "run"}, {"name", "Upload"}, {"event", "dragged"}, {"files", QStringList {"-v"}}}},
        {{"list-items"}, {{"action", "list-items"}, {"json", false}}},
        {{"list-items", "-j"}, {{"action", "list-items"}, {"json", true}}},
        {{"list-items", "--json"}, {{"action", "list-items"}, {"json", true}}},
        {{"add"}, {{"action", "add"}, {"stack", false}}},
        {{"add", "~/present.txt", "--stack", "~/missing.txt", "~", base + "/a/../b.txt"},
         {{"action", "add"},
          {"stack", true},
          {"files", QStringList {home.home() + "/present.txt", "~/missing.txt", home.home(), b}}}},
        {{"add", "~qb-no-such-user/b.txt", ""},
         {{"action", "add"}, {"stack", false}, {"files", QStringList {"~qb-no-such-user/b.txt", ""}}}},
        {{"rename", "2", "New name"}, {{"action", "rename"}, {"index", qlonglong(2)}, {"newName", "New name"}}},
        {{"rename", "+0", "--reset"}, {{"action", "rename"}, {"index", qlonglong(0)}, {"reset", true}}},
        {{"remove", "-1"}, {{"action", "remove"}, {"index", qlonglong(-1)}}},
        {{"lock", "3"}, {{"action", "lock"}, {"index", qlonglong(3)}}},
        {{"unlock", "9223372036854775807"}, {{"action", "unlock"}, {"index", qlonglong(9223372036854775807)}}},
        {{"clear"}, {{"action", "clear"}}},
        {{"open"}, {{"action", "open"}}},
        {{"close"}, {{"action", "close"}}},
        {{"open-dropbar"}, {{"action", "open-dropbar"}}},
        {{"close-dropbar"}, {{"action", "close-dropbar"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const QbResult result = runQb(row.arguments, m_bus.address(), base + "/a");
        EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        QVariantMap request = application.lastRequest();
        // The id differs on each run, so it is checked to be a UUID and taken out before the rest
        // is compared.
        EXPECT_FALSE(QUuid::fromString(request.take("requestId").toString()).isNull());
        EXPECT_EQ(describe(request), describe(row.request));
    }
}

} // namespace
