#include "../task/support/RecordingReplyTarget.h"
#include "../task/support/TaskTestEnvironment.h"
#include "engine/catalogue/ActionFileParser.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

// A user's script action gives its text result through the real runner on the system's Ruby, and the
// application reads the line the runner wrote: whatever the text holds reaches the clipboard and qb.
namespace {

struct TextCase
{
    const char* name;
    const char* result; // a Ruby string literal
    QString expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptTextResultTest : public ::testing::TestWithParam<TextCase>
{
protected:
    ScriptTextResultTest()
    {
        // The environment installs a stub runner; these runs need the real one.
        qputenv("QUILLBIN_SHARE_DIR", QUILLBIN_SHARE_DIR_BUILD);
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
        QGuiApplication::clipboard()->setText(QStringLiteral("clipboard untouched"));
    }

    TaskTestEnvironment env;
};

TEST_P(ScriptTextResultTest, TheTextReachesTheClipboardAndTheToolWhole)
{
    const TextCase& c = GetParam();
    const GridActionPtr action = env.addScriptAction(
        QStringLiteral("Says"), QStringLiteral("def clicked\n  Quillbin.text(%1)\nend").arg(QLatin1String(c.result)));
    ASSERT_TRUE(action);
    const auto origin = std::make_shared<RecordingReplyTarget>();
    const TaskPtr task = env.startTask(action, QStringLiteral("clicked"), {}, {}, origin);
    ASSERT_TRUE(env.runUntilFinished(task));

    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.expected) << env.console.text().toStdString();
    EXPECT_EQ(origin->responses, QStringList {c.expected});
}

INSTANTIATE_TEST_SUITE_P(Texts,
                         ScriptTextResultTest,
                         ::testing::Values(TextCase {"TimeAndColons", "'Time: 10:30, see a:b'",
                                                     QStringLiteral("Time: 10:30, see a:b")},
                                           TextCase {"LabelsOnTwoLines", "\"error: disk: full\\nnext: line\"",
                                                     QStringLiteral("error: disk: full\nnext: line")},
                                           TextCase {"EndsInASeparator", "'key: '", QStringLiteral("key:")}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
