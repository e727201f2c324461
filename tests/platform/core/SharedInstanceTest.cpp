/*
 * Checks the life of a per-class shared instance: made on first use, kept until reset, and stood
 * in for by replacements that bring the earlier instance back when they end. The sample classes
 * cover default construction, a private constructor, a maker function and an abstract base. Census
 * counts living and made objects, so a test can tell a kept instance from a destroyed or remade
 * one. Since the instances outlast a test body, the fixture clears them after each test. The last
 * test watches a separate program shut down.
 */
#include "platform/core/SharedInstance.h"

#include <QProcess>
#include <QString>

#include <chrono>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Every instance alive, and how many were ever made.
struct Census
{
    // Plain ints without a lock: in the threads test one thread is to run the constructor, and the
    // count is read after all threads are joined.
    static inline int alive = 0;
    static inline int made = 0;

    Census()
    {
        ++alive;
        ++made;
    }
    Census(const Census&) = delete;
    ~Census() { --alive; }
};

class Plain : public SharedInstance<Plain>, public Census
{
};

// Takes its time being made, so that threads asking at once meet while it is made.
class SlowToMake : public SharedInstance<SlowToMake>, public Census
{
    // The constructor is private and there is no maker function, so the base needs friendship to
    // build the instance.
    friend class SharedInstance<SlowToMake>;
    SlowToMake() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
};

class Named : public SharedInstance<Named>
{
public:
    explicit Named(QString name)
        : m_name(std::move(name))
    {
    }
    // Named has no default constructor, so the shared instance can only come from here.
    static std::unique_ptr<Named> makeShared() { return std::make_unique<Named>("the application's"); }
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

class Greeter : public SharedInstance<Greeter>
{
public:
    // The shared object is held through a pointer to Greeter while being a PlainGreeter, so
    // destroying it needs a virtual destructor.
    virtual ~Greeter() = default;
    virtual QString greeting() const = 0;
    // Defined after PlainGreeter, whose complete type it needs.
    static std::unique_ptr<Greeter> makeShared();
};

class PlainGreeter : public Greeter
{
public:
    QString greeting() const override { return "hello"; }
};

std::unique_ptr<Greeter> Greeter::makeShared()
{
    return std::make_unique<PlainGreeter>();
}

// A test double that takes the shared greeter's place while it lives.
class RecordedGreeter : public Greeter
{
public:
    // Passing a reference lends the object without giving up ownership. As a member, the
    // replacement ends before the Greeter base is destroyed, so the slot stops pointing here in
    // time.
    RecordedGreeter()
        : m_installed(replaceShared(*this))
    {
    }
    QString greeting() const override { return "recorded"; }

private:
    Greeter::Replacement m_installed;
};

class SharedInstanceTest : public ::testing::Test
{
protected:
    // The counters can start at zero only because the previous test's destructor dropped its
    // instances. One left alive would later push the count below zero.
    SharedInstanceTest() { Census::alive = Census::made = 0; }
    ~SharedInstanceTest() override
    {
        Plain::resetShared();
        SlowToMake::resetShared();
        Named::resetShared();
        Greeter::resetShared();
    }
};

} // namespace

TEST_F(SharedInstanceTest, IsMadeOnFirstUseAndKeptUntilReset)
{
    EXPECT_EQ(Census::made, 0);
    Plain& first = Plain::shared();
    EXPECT_EQ(&Plain::shared(), &first);
    EXPECT_EQ(Census::made, 1);

    Plain::resetShared();
    EXPECT_EQ(Census::alive, 0);
    Plain::shared();
    EXPECT_EQ(Census::made, 2);
    EXPECT_EQ(Census::alive, 1);
}

TEST_F(SharedInstanceTest, IsMadeByTheClassesOwnMakerWhenItHasOne)
{
    EXPECT_EQ(Named::shared().name(), "the application's");
    EXPECT_EQ(Greeter::shared().greeting(), "hello");
}

TEST_F(SharedInstanceTest, AHandedOverReplacementIsDestroyedWhenItEndsAndTheInstanceBeforeItIsBack)
{
    Plain& application = Plain::shared();
    std::optional<Plain::Replacement> replacement;
    // The optional lets the test end the replacement at a chosen point instead of at the end of
    // the scope.
    replacement.emplace(Plain::replaceShared(std::make_unique<Plain>()));
    EXPECT_NE(&Plain::shared(), &application);
    EXPECT_EQ(Census::alive, 2);

    replacement.reset();
    EXPECT_EQ(&Plain::shared(), &application);
    EXPECT_EQ(Census::alive, 1);
}

TEST_F(SharedInstanceTest, ALentReplacementIsUsedWhileItLivesAndNeverDestroyedByTheSlot)
{
    {
        RecordedGreeter recorded;
        EXPECT_EQ(&Greeter::shared(), &recorded);
        EXPECT_EQ(Greeter::shared().greeting(), "recorded");
    }
    // No greeter was shared before the lent one, so this call makes the ordinary one.
    EXPECT_EQ(Greeter::shared().greeting(), "hello");
}

TEST_F(SharedInstanceTest, NestedReplacementsEndInReverseOrder)
{
    Plain& application = Plain::shared();
    {
        const Plain::Replacement outer = Plain::replaceShared(std::make_unique<Plain>());
        Plain& outerInstance = Plain::shared();
        {
            const Plain::Replacement inner = Plain::replaceShared(std::make_unique<Plain>());
            EXPECT_NE(&Plain::shared(), &outerInstance);
        }
        EXPECT_EQ(&Plain::shared(), &outerInstance);
    }
    EXPECT_EQ(&Plain::shared(), &application);
    EXPECT_EQ(Census::alive, 1);
}

TEST_F(SharedInstanceTest, AResetDuringAReplacementDropsTheReplacementAndItsEndBringsTheEarlierInstanceBack)
{
    Plain& application = Plain::shared();
    {
        const Plain::Replacement replacement = Plain::replaceShared(std::make_unique<Plain>());
        // Two objects are alive before this reset and one after it. The next shared() makes a
        // third, which the end of the replacement drops again, leaving the application's own.
        Plain::resetShared();
        EXPECT_EQ(Census::alive, 1);
        EXPECT_NE(&Plain::shared(), &application);
        EXPECT_EQ(Census::alive, 2);
    }
    EXPECT_EQ(&Plain::shared(), &application);
    EXPECT_EQ(Census::alive, 1);
}

TEST_F(SharedInstanceTest, ThreadsAskingAtOnceGetOneInstance)
{
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    // Each thread writes only its own element, and the elements are read after the joins, so no
    // lock is needed.
    std::vector<SlowToMake*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index) {
        threads.emplace_back([&, index] {
            // Holds the threads until all eight have arrived. The 50 ms constructor then keeps the
            // first one busy while the others ask.
            start.arrive_and_wait();
            seen[index] = &SlowToMake::shared();
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(Census::made, 1);
    for (SlowToMake* instance : seen)
        EXPECT_EQ(instance, seen.front());
}

TEST_F(SharedInstanceTest, IsDroppedWithTheApplicationObjectAlsoWhenMadeWhileOthersAreDropped)
{
    QProcess program;
    program.start(QUILLBIN_TEST_HELPERS_DIR "/shared_instance_exit");
    ASSERT_TRUE(program.waitForFinished(30000));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0);
    // The order of the lines is part of the check: both instances go before the application object
    // is gone.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              "first dropped with the application\n"
              "late dropped with the application\n"
              "application gone\n");
}
