/*
 * Checks that the bytes given to qb as arguments arrive in its request as the expected text,
 * malformed UTF-8 and uncleaned paths included. Each case goes through a shell to a real qb
 * process, while a FakeQuillbin on the test's bus answers with success and keeps the request. That
 * request, without its id, is then compared with the expected map in printed form.
 */
#include "FakeQuillbin.h"
#include "support/SessionBusTest.h"

#include <QDebug>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Arguments reach qb as bytes. It reads them as UTF-8 the way QString::fromUtf8 does (each byte that
// begins no well-formed sequence becomes U+FFFD, noncharacters stay), cleans the paths it resolves,
// and sends the texts on whole.
struct TextCase
{
    const char* name;
    QList<QByteArray> arguments;
    QVariantMap request;
};

void PrintTo(const TextCase& textCase, std::ostream* stream)
{
    *stream << textCase.name;
}

// QVariantMap is ordered by key, so equal maps print alike whatever order they were filled in. The
// temporary QDebug has written everything to the text by the end of its statement.
std::string describe(const QVariantMap& request)
{
    QString text;
    QDebug(&text) << request;
    return text.toStdString();
}

// Starts qb through the shell, which hands it the bytes as they are.
int runQbWithBytes(const QList<QByteArray>& arguments, const QString& busAddress)
{
    // With sh -c, the argument after the script becomes $0, here the path of qb. Through exec, qb
    // replaces the shell and its exit code comes back directly.
    QString script = QStringLiteral("exec \"$0\"");
    QStringList shellArguments {"-c", "", QUILLBIN_BIN_DIR "/qb"};
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        QString octal;
        // Byte 0xF0 becomes \360, so the script stays plain ASCII and QProcess cannot re-encode
        // it. The cast keeps bytes above 0x7F from turning negative.
        for (const char byte : arguments.at(index))
            octal += QStringLiteral("\\%1").arg(static_cast<uchar>(byte), 3, 8, QLatin1Char('0'));
        // The double quotes keep spaces within one argument. Command substitution drops trailing
        // newlines, so a case cannot end in one.
        script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
    }
    shellArguments[1] = script;

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Made before start() so that no early finish is missed. Its wait() runs the event loop, which
    // lets objects of this thread go on handling events while qb runs.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start("/bin/sh", shellArguments);
    if (!finished.wait(30000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

class ArgumentTextTest : public SessionBusTest, public ::testing::WithParamInterface<TextCase>
{
};

TEST_P(ArgumentTextTest, SendsTheTextTheBytesSpell)
{
    FakeQuillbin application(m_bus.address());
    ASSERT_TRUE(application.isServing());
    application.answerWith({}, true);

    ASSERT_EQ(runQbWithBytes(GetParam().arguments, m_bus.address()), 0);
    QVariantMap request = application.lastRequest();
    request.remove("requestId");
    EXPECT_EQ(describe(request), describe(GetParam().request));
}

QVariantMap runOf(const QByteArray& name)
{
    return {{"action", "run"}, {"name", QString::fromUtf8(name)}, {"event", "clicked"}};
}

QVariantMap addOf(const QStringList& files)
{
    return {{"action", "add"}, {"stack", false}, {"files", files}};
}

// A hex escape takes in every hex digit after it, so the literal is split between \xFF and b; the
// expected text there is a, U+FFFD, b. In the last case /tmp/./x/.. becomes /tmp, while /../tmp
// keeps its leading dots.
INSTANTIATE_TEST_SUITE_P(
    Qb,
    ArgumentTextTest,
    testing::Values(
        TextCase {"Emoji", {"run", "\xF0\x9F\x98\x80 Upload", "clicked"}, runOf("\xF0\x9F\x98\x80 Upload")},
        TextCase {"CombiningMark", {"run", "Re\xCC\x81sume\xCC\x81", "clicked"}, runOf("Re\xCC\x81sume\xCC\x81")},
        TextCase {"StrayByte",
                  {"run",
                   "a\xFF"
                   "b",
                   "clicked"},
                  runOf("a\xFF"
                        "b")},
        TextCase {"CutSequence", {"run", "a\xE2\x82", "clicked"}, runOf("a\xE2\x82")},
        TextCase {"Overlong", {"run", "\xC0\x80", "clicked"}, runOf("\xC0\x80")},
        TextCase {"Surrogate", {"run", "\xED\xA0\x80", "clicked"}, runOf("\xED\xA0\x80")},
        TextCase {"BeyondUnicode", {"run", "\xF4\x90\x80\x80", "clicked"}, runOf("\xF4\x90\x80\x80")},
        TextCase {"Noncharacters", {"run", "\xEF\xBF\xBE\xEF\xB7\x90", "clicked"}, runOf("\xEF\xBF\xBE\xEF\xB7\x90")},
        TextCase {"PathsCleaned", {"add", "//tmp//", "/tmp/./x/..", "/../tmp"}, addOf({"/tmp", "/tmp", "/../tmp"})}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

} // namespace
