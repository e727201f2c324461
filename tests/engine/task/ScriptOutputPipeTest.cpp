#include "engine/task/ScriptOutputPipe.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Turns the event loop for a while and counts the pipe's readyRead() signals.
int readyReadsWithin(ScriptOutputPipe& pipe, int milliseconds)
{
    int count = 0;
    const QMetaObject::Connection connection
        = QObject::connect(&pipe, &ScriptOutputPipe::readyRead, [&count] { ++count; });
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QObject::disconnect(connection);
    return count;
}

} // namespace

// A pipe whose writer has gone stays readable; a pipe nobody reads any more must stop waking the
// event loop for it.
TEST(ScriptOutputPipe, StopsSignallingOnceNoLongerWatched)
{
    ScriptOutputPipe pipe;
    ASSERT_TRUE(pipe.isValid());
    ASSERT_EQ(::write(pipe.writeEnd(), "Text: 0\n", 8), 8);
    pipe.closeWriteEnd();

    EXPECT_GT(readyReadsWithin(pipe, 100), 1);
    pipe.stopWatching();
    EXPECT_EQ(readyReadsWithin(pipe, 100), 0);
}

TEST(ScriptOutputPipe, ReadsWhatWasWrittenThenTheEnd)
{
    ScriptOutputPipe pipe;
    ASSERT_TRUE(pipe.isValid());
    ASSERT_EQ(::write(pipe.writeEnd(), "Progress: 50\n", 13), 13);
    pipe.closeWriteEnd();

    EXPECT_EQ(pipe.read(), QByteArray("Progress: 50\n"));
    EXPECT_TRUE(pipe.read().isEmpty());
    EXPECT_TRUE(pipe.atEnd());
}
