#include "platform/core/DeviceReading.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// Bytes that tell their positions apart, so a piece read twice or left out shows.
QByteArray patterned(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Reads, as a pipe's reader does, what a writer thread puts into a pipe and then closes.
std::optional<QByteArray> readThroughPipe(const QByteArray& written, qint64 limit)
{
    // A reader that stops at the limit leaves the writer with a pipe nobody reads.
    std::signal(SIGPIPE, SIG_IGN);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return std::nullopt;
    std::thread writer([&written, end = ends[1]] {
        for (qint64 done = 0; done < written.size();) {
            const ssize_t wrote = ::write(end, written.constData() + done, size_t(written.size() - done));
            if (wrote <= 0)
                break;
            done += wrote;
        }
        ::close(end);
    });
    QFile reader;
    std::optional<QByteArray> read;
    if (reader.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        read = DeviceReading::readAtMost(reader, limit);
    reader.close();
    writer.join();
    return read;
}

struct ReadCase
{
    const char* name;
    qint64 written;
    qint64 limit;
    qint64 expected;
};

class DeviceReadingTest : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(DeviceReadingTest, ReadsToTheEndOrOneByteOverTheLimit)
{
    const QByteArray written = patterned(GetParam().written);
    const std::optional<QByteArray> read = readThroughPipe(written, GetParam().limit);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), GetParam().expected);
    EXPECT_TRUE(*read == written.left(GetParam().expected));
}

constexpr qint64 kMiB = 1024 * 1024;

INSTANTIATE_TEST_SUITE_P(Streams,
                         DeviceReadingTest,
                         ::testing::Values(ReadCase {"Empty", 0, 100, 0},
                                           ReadCase {"NothingAllowed", 10, 0, 1},
                                           ReadCase {"Short", 3, 100, 3},
                                           ReadCase {"ExactlyTheLimit", 100, 100, 100},
                                           ReadCase {"OverTheLimit", 1000, 100, 101},
                                           ReadCase {"SeveralPieces", 3 * kMiB + 17, 10 * kMiB, 3 * kMiB + 17},
                                           ReadCase {"OverTheLimitAfterSeveralPieces", 3 * kMiB, 2 * kMiB + 5,
                                                     2 * kMiB + 6}),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(DeviceReadingFailureTest, AReadThatFailsGivesNothingButTheReason)
{
    // A folder opens for reading, and every read of it fails.
    const int folder = ::open("/", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    QFile device;
    ASSERT_TRUE(device.open(folder, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    QString error;
    EXPECT_FALSE(DeviceReading::readAtMost(device, 100, &error));
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EISDIR)))) << error.toStdString();
}

// Reads a few megabytes under a limit of a gibibyte, with the address space capped far below that
// limit above what the process uses now.
bool readsWithAddressSpaceCapped()
{
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t cap = rlim_t(pages) * ::sysconf(_SC_PAGESIZE) + 128 * kMiB;
    const rlimit limit {cap, cap};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    const QByteArray written = patterned(3 * kMiB);
    const std::optional<QByteArray> read = readThroughPipe(written, 1024 * kMiB);
    return read && *read == written;
}

// A pipe's length is not known in advance: the limit must bound what is read, not what is reserved.
TEST(DeviceReadingMemoryTest, ReadsAPipeWithoutReservingRoomForTheLimit)
{
    EXPECT_EXIT(::_exit(readsWithAddressSpaceCapped() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
