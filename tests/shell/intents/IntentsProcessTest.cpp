#include "bus/BusNames.h"
#include "support/FakeNotificationServer.h"
#include "support/GdbusCall.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

// The (id, name) pairs of an option list as gdbus prints it: ([(int64 1, 'Downloads'), (3, 'Imgur')],)
std::map<QString, QString> optionIdsByName(const QString& output)
{
    static const QRegularExpression option(QStringLiteral("\\((?:int64 )?(\\d+), '([^']*)'\\)"));
    std::map<QString, QString> ids;
    for (const QRegularExpressionMatch& match : option.globalMatch(output))
        ids[match.captured(2)] = match.captured(1);
    return ids;
}

struct Call
{
    QString method;
    QStringList arguments; // "%D" and "%S" stand for the ids of Downloads and Shorten URL, "~" for home
    QString answer; // gdbus's output, or the error name
};

} // namespace

// The automation requests on the bus: option lists that offer only the grid actions that take the
// input, answers 4 and 5, bounded arguments, and no answer at all for another user.
TEST(IntentsProcessTest, AnswerOverTheBusAsTheirRulesSay)
{
    const bool root = ::getuid() == 0;
    TemporaryHome home;
    // The first launch puts the Downloads folder, a folder action that takes files only, on the grid.
    ASSERT_TRUE(QDir().mkpath(home.home() + "/Downloads"));
    PrivateSessionBus bus(root ? PrivateSessionBus::Access::AnyUser : PrivateSessionBus::Access::ThisUser);
    ASSERT_TRUE(bus.isRunning());
    // The Drop Bar announces what it took.
    const FakeNotificationServer notifications(bus.connect("notifications"));
    QuillbinProcess quillbin(bus.address());
    quillbin.allowWarning("Refused RunGridActionWithFiles");
    quillbin.allowWarning("Refused RunGridAction from");
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();

    const auto call = [&](const QString& method, const QStringList& arguments, bool asOtherUser = false) {
        return GdbusCall {bus.address(),
                          IntentsNames::service,
                          IntentsNames::objectPath,
                          QString(IntentsNames::interface) + "." + method,
                          arguments,
                          asOtherUser}
            .run();
    };
    const GdbusCall::Result textOptions = call("RunGridActionWithTextOptions", {});
    const GdbusCall::Result fileOptions = call("RunGridActionWithFilesOptions", {});
    const std::map<QString, QString> textIds = optionIdsByName(textOptions.output);
    const std::map<QString, QString> fileIds = optionIdsByName(fileOptions.output);
    EXPECT_TRUE(textIds.contains("Shorten URL")) << textOptions.output.toStdString();
    EXPECT_FALSE(textIds.contains("Downloads")) << textOptions.output.toStdString();
    ASSERT_TRUE(fileIds.contains("Downloads")) << fileOptions.output.toStdString() << fileOptions.errors.toStdString();
    ASSERT_TRUE(textIds.contains("Shorten URL"));

    QFile moved(home.home() + "/moved.txt");
    ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
    moved.close();
    const std::vector<Call> calls = {
        {"RunGridAction", {"0"}, "(5,)"},
        {"RunGridAction", {"999999"}, "(5,)"},
        {"RunGridActionWithFiles", {"999999", "['/tmp/x']"}, "(5,)"},
        {"RunGridActionWithText", {"%S", "''"}, "(5,)"},
        // Shorten URL takes only text: a click would open its settings, so it fails and the user is told why.
        {"RunGridAction", {"%S"}, "(5,)"},
        {"RunGridActionWithText", {"%D", "'hello'"}, "(5,)"},
        {"RunGridActionWithFiles", {"%D", "['relative.txt']"}, "org.freedesktop.DBus.Error.InvalidArgs"},
        {"AddFilesToDropBar", {"@as []"}, "(4,)"},
        {"RunGridActionWithFiles", {"%D", "['~/moved.txt']"}, "(4,)"},
    };
    for (const Call& request : calls) {
        QStringList arguments;
        for (const QString& argument : request.arguments)
            arguments.append(QString(argument)
                                 .replace("%D", fileIds.at("Downloads"))
                                 .replace("%S", textIds.at("Shorten URL"))
                                 .replace("~", home.home()));
        SCOPED_TRACE((request.method + " " + arguments.join(' ')).toStdString());
        const GdbusCall::Result result = call(request.method, arguments);
        EXPECT_TRUE(result.output == request.answer || result.errors.contains(request.answer))
            << result.output.toStdString() << result.errors.toStdString();
    }
    EXPECT_TRUE(quillbin.log().contains("Showing the alert \"Could not run the action 'Shorten URL'\""))
        << quillbin.log().toStdString();
    EXPECT_TRUE(quillbin.log().contains("Showing the alert \"Could not run the action 'Downloads'\""))
        << quillbin.log().toStdString();
    // The folder action moved the file into its folder.
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(home.home() + "/Downloads/moved.txt"); }))
        << quillbin.log().toStdString();

    if (root) {
        const GdbusCall::Result refused = call("RunGridAction", {fileIds.at("Downloads")}, true);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.errors.contains("org.freedesktop.DBus.Error.AccessDenied")) << refused.errors.toStdString();
    }
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}
