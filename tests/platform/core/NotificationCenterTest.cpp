/*
 * Checks how posts reach observers: by name, in the order of registration, and no longer after
 * removal or destruction. Each test registers handlers from a Recorder, posts, and compares the
 * shared log, whose entries read tag, name and value, so one comparison covers both who was called
 * and in which order. The last test changes the set of observers from inside a handler.
 */
#include "platform/core/NotificationCenter.h"

#include <QObject>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Observers that write what they received into one shared log, in delivery order.
struct Recorder
{
    QStringList log;

    // The returned function captures this, so the recorder must outlive every post that can reach
    // it. The tag is copied and may be a temporary.
    NotificationCenter::Handler handler(const QString& tag)
    {
        return [this, tag](const QString& name, const QVariantMap& userInfo) {
            // Without a "value" entry the variant is invalid and turns into an empty string, so
            // such an entry ends in a colon, as in "kept:QBTaskFinished:".
            log.append(tag + ":" + name + ":" + userInfo.value("value").toString());
        };
    }
};

} // namespace

TEST(NotificationCenterTest, DeliversByNameInTheOrderObserversWereAdded)
{
    NotificationCenter center;
    Recorder recorder;
    QObject first, second, third;
    // The second object is registered first, so the expected order can only come from
    // registration, not from the order in which the objects were declared.
    center.addObserver(&second, "QBTaskFinished", recorder.handler("second"));
    center.addObserver(&first, "QBTaskFinished", recorder.handler("first"));
    center.addObserver(&third, "QBAllTasksCompleted", recorder.handler("third"));

    center.post("QBTaskFinished", {{"value", 1}});
    center.post("QBAllTasksCompleted");
    // Nobody observes this name, so the post must pass without effect and leave no entry.
    center.post("QBNobodyListens", {{"value", 2}});

    EXPECT_EQ(recorder.log,
              (QStringList {"second:QBTaskFinished:1", "first:QBTaskFinished:1", "third:QBAllTasksCompleted:"}));
}

TEST(NotificationCenterTest, ADestroyedObserverIsForgotten)
{
    NotificationCenter center;
    Recorder recorder;
    QObject kept;
    auto destroyed = std::make_unique<QObject>();
    center.addObserver(destroyed.get(), "QBTaskFinished", recorder.handler("gone"));
    center.addObserver(&kept, "QBTaskFinished", recorder.handler("kept"));

    destroyed.reset();
    center.post("QBTaskFinished");

    EXPECT_EQ(recorder.log, QStringList {"kept:QBTaskFinished:"});
}

TEST(NotificationCenterTest, RemoveObserverStopsAllOrOneName)
{
    NotificationCenter center;
    Recorder recorder;
    QObject observer, other;
    for (const char* name : {"QBEnterGridEditMode", "QBExitGridEditMode"}) {
        center.addObserver(&observer, name, recorder.handler("observer"));
        center.addObserver(&other, name, recorder.handler("other"));
    }

    // Removing one name leaves the observer's other registration, so it still gets the exit post
    // below.
    center.removeObserver(&observer, "QBEnterGridEditMode");
    center.post("QBEnterGridEditMode");
    center.post("QBExitGridEditMode");
    EXPECT_EQ(
        recorder.log,
        (QStringList {"other:QBEnterGridEditMode:", "observer:QBExitGridEditMode:", "other:QBExitGridEditMode:"}));

    recorder.log.clear();
    center.removeObserver(&observer);
    center.post("QBEnterGridEditMode");
    center.post("QBExitGridEditMode");
    EXPECT_EQ(recorder.log, (QStringList {"other:QBEnterGridEditMode:", "other:QBExitGridEditMode:"}));
}

// A handler may remove or destroy a later observer, or add a new one, while a post is delivered:
// the removed one is not called any more and the added one waits for the next post.
TEST(NotificationCenterTest, ChangesMadeWhileDeliveringTakeEffectSafely)
{
    NotificationCenter center;
    Recorder recorder;
    QObject first, removed, added;
    auto destroyed = std::make_unique<QObject>();
    center.addObserver(&first, "QBTaskFinished", [&](const QString& name, const QVariantMap& userInfo) {
        recorder.handler("first")(name, userInfo);
        center.removeObserver(&removed);
        // Destroys an observer whose turn in this same delivery is still to come. A delivery that
        // kept plain pointers to its observers would call into a dead one.
        destroyed.reset();
        center.addObserver(&added, "QBTaskFinished", recorder.handler("added"));
    });
    center.addObserver(&removed, "QBTaskFinished", recorder.handler("removed"));
    center.addObserver(destroyed.get(), "QBTaskFinished", recorder.handler("destroyed"));

    center.post("QBTaskFinished");
    EXPECT_EQ(recorder.log, QStringList {"first:QBTaskFinished:"});
}
