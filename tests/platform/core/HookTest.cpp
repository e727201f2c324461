/*
 * Exercises hooks, named callables whose function can be set, replaced and unset at run time, in a
 * warning and an optional kind. All tests but the last start a LogCapture before the first call
 * and compare what was logged, since whether a warning appears matters as much as the answer. The
 * last one defers a call and waits for the event loop to deliver it.
 */
#include "platform/core/Hook.h"

#include "support/LogCapture.h"
#include "support/WaitFor.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kUnsetWarning = "Hook test.hook called before anything set it";

TEST(Hook, AnUnsetHookDoesNothingAndWarnsOnceByName)
{
    LogCapture log;
    const Hook<void(const QString&)> hook {"test.hook"};

    EXPECT_FALSE(hook.isSet());
    hook("first");
    hook("second");

    // Two calls leave one message, so the hook remembers having warned even when it is const.
    EXPECT_EQ(log.messages(), QStringList {kUnsetWarning});
}

TEST(Hook, ASetHookGetsTheArgumentsAndNoWarning)
{
    LogCapture log;
    Hook<int(int, const QString&)> hook {"test.hook", -1};
    QStringList calls;
    hook.set([&](int number, const QString& text) {
        calls.append(QString::number(number) + text);
        return number * 2;
    });

    EXPECT_TRUE(hook.isSet());
    EXPECT_EQ(hook(21, "a"), 42);
    EXPECT_EQ(calls, QStringList {"21a"});
    EXPECT_TRUE(log.messages().isEmpty());
}

TEST(Hook, AnUnsetHookAnswersWhatItsDeclarationStates)
{
    LogCapture log;
    // The declared 7 must survive a set function, because set(nullptr) brings it back further
    // down.
    Hook<qint64()> value {"test.hook", 7};
    bool completed = false;
    const Hook<void(std::function<void(bool)>)> standIn {"test.other", [](std::function<void(bool)> completion) {
                                                             completion(true);
                                                         }};

    EXPECT_EQ(value(), 7);
    standIn([&](bool result) { completed = result; });
    EXPECT_TRUE(completed);

    value.set([] { return qint64(3); });
    EXPECT_EQ(value(), 3);
    value.set(nullptr);
    EXPECT_FALSE(value.isSet());
    EXPECT_EQ(value(), 7);
    // The first hook ran unset twice, before set and after set(nullptr), yet warned once:
    // unsetting does not renew the warning.
    EXPECT_EQ(log.messages(), (QStringList {kUnsetWarning, "Hook test.other called before anything set it"}));
}

// A group of hooks is put back as declared, or as it was, by assigning: its warning comes again.
TEST(Hook, AssigningAFreshHookUnsetsItAndWarnsAgain)
{
    LogCapture log;
    Hook<void()> hook {"test.hook"};
    // Copied before the first call, so the copy still has its warning to give. Assigning it back
    // drops the counting function and renews the warning.
    const Hook<void()> saved = hook;
    hook();
    int calls = 0;
    hook.set([&] { ++calls; });
    hook();

    hook = saved;
    hook();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.messages(), (QStringList {kUnsetWarning, kUnsetWarning}));
}

// A hook of a part not built yet is called as a matter of course: it answers as declared, quietly,
// and stays quiet when a test puts back a copy of it.
TEST(Hook, AnOptionalHookAnswersAsDeclaredWithoutAWarning)
{
    LogCapture log;
    OptionalHook<void()> nothing {"test.nothing"};
    const OptionalHook<qint64()> value {"test.value", 7};
    const OptionalHook<void(std::function<void(bool)>)> standIn {"test.standIn",
                                                                 [](std::function<void(bool)> completion) {
                                                                     completion(true);
                                                                 }};
    const OptionalHook<void()> saved = nothing;
    int calls = 0;
    nothing.set([&] { ++calls; });
    nothing();

    nothing = saved;
    nothing();
    bool completed = false;
    standIn([&](bool result) { completed = result; });

    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(nothing.isSet());
    EXPECT_EQ(value(), 7);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
}

TEST(Hook, ALaterCallRunsOnTheNextTurnWithWhatIsSetThen)
{
    Hook<void(const QString&)> hook {"test.hook"};
    QStringList calls;
    {
        // The string changes and goes out of scope before the call runs, so the hook must hold its
        // own copy.
        QString argument = "kept";
        hook.later(argument);
        argument = "changed";
    }
    EXPECT_TRUE(calls.isEmpty());
    // Set only after the call was queued, so the function has to be looked up when the call runs.
    hook.set([&](const QString& text) { calls.append(text); });

    EXPECT_TRUE(waitFor([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList {"kept"});
}

} // namespace
