#include "platform/os/FileDescriptor.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A pipe's read end sees the end of the stream only once every write end is closed, so it tells
// whether the FileDescriptor holding the write end closed it; while that is open, a read finds
// nothing (EAGAIN) rather than waiting.
struct Pipe
{
    Pipe() { EXPECT_EQ(::pipe2(ends, O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe() { ::close(ends[0]); }
    bool writeEndClosed() const
    {
        char byte;
        return ::read(ends[0], &byte, 1) == 0;
    }
    int ends[2] = {-1, -1};
};

TEST(FileDescriptor, ClosesWhatItOwnsWhenItGoes)
{
    Pipe pipe;
    {
        const FileDescriptor writeEnd(pipe.ends[1]);
        EXPECT_TRUE(writeEnd.isValid());
        EXPECT_EQ(writeEnd.get(), pipe.ends[1]);
    }
    EXPECT_TRUE(pipe.writeEndClosed());
}

TEST(FileDescriptor, CloseReportsSuccessAndLeavesNothingToCloseAgain)
{
    Pipe pipe;
    FileDescriptor writeEnd(pipe.ends[1]);
    EXPECT_TRUE(writeEnd.close());
    EXPECT_FALSE(writeEnd.isValid());
    EXPECT_TRUE(pipe.writeEndClosed());
}

TEST(FileDescriptor, AFailedOpenIsNotValidAndClosesNothing)
{
    const FileDescriptor missing(::open("/nonexistent/quillbin", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(missing.isValid());
}

TEST(FileDescriptor, WriteAllWritesEveryByte)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("written"));
    QByteArray data(3 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);

    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    ASSERT_TRUE(file.isValid());
    EXPECT_TRUE(file.writeAll(data.constData(), std::size_t(data.size())));
    EXPECT_TRUE(file.close());

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), data);
}

TEST(FileDescriptor, WriteAllReportsAnErrorWithErrno)
{
    const FileDescriptor readOnly(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(readOnly.isValid());
    errno = 0;
    EXPECT_FALSE(readOnly.writeAll("x", 1));
    EXPECT_EQ(errno, EBADF);
}

} // namespace
