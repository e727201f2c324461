/*
 * Wraps a pipe whose read end the event loop watches while a child process writes to the other
 * end. Once the child has started, the parent closes its write end; readyRead() then leads to
 * read() calls until atEnd() turns true. An end of -1 marks one that was not made or, for the
 * write end, is already closed.
 */
#include "ScriptOutputPipe.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace {

// Linux pipes hold 64 KiB unless resized; a read never takes more than a few of them.
constexpr int kLargestRead = 1024 * 1024;

} // namespace

ScriptOutputPipe::ScriptOutputPipe(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    // Close-on-exec keeps unrelated child processes from inheriting the write end, which would
    // hold the pipe open after the script ended.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    ::fcntl(m_readEnd, F_SETFL, ::fcntl(m_readEnd, F_GETFL) | O_NONBLOCK);
    m_capacity = std::max(::fcntl(m_readEnd, F_GETPIPE_SZ), 1);
    m_notifier = new QSocketNotifier(qintptr(m_readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ScriptOutputPipe::readyRead);
}

ScriptOutputPipe::~ScriptOutputPipe()
{
    closeWriteEnd();
    if (m_readEnd >= 0) {
        // The notifier goes first, since it must not watch a descriptor that is already closed.
        delete m_notifier;
        ::close(m_readEnd);
    }
}

void ScriptOutputPipe::closeWriteEnd()
{
    if (m_writeEnd >= 0)
        ::close(std::exchange(m_writeEnd, -1));
}

void ScriptOutputPipe::stopWatching()
{
    if (m_notifier)
        m_notifier->setEnabled(false);
}

QByteArray ScriptOutputPipe::read()
{
    if (m_readEnd < 0 || m_atEnd)
        return {};
    int available = 0;
    // With nothing counted, a one-byte read still tells an ended pipe (0) from an empty one
    // (EAGAIN).
    if (::ioctl(m_readEnd, FIONREAD, &available) != 0 || available <= 0)
        available = 1;
    QByteArray data(std::min(available, kLargestRead), Qt::Uninitialized);
    ssize_t length;
    do {
        length = ::read(m_readEnd, data.data(), size_t(data.size()));
    } while (length < 0 && errno == EINTR);
    if (length == 0 || (length < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
        m_atEnd = true;
        m_notifier->setEnabled(false);
        return {};
    }
    data.truncate(std::max<ssize_t>(length, 0));
    return data;
}

bool ScriptOutputPipe::moreFollowsWithin(int milliseconds) const
{
    if (m_readEnd < 0 || m_atEnd)
        return false;
    pollfd descriptor {m_readEnd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&descriptor, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0 || !(descriptor.revents & POLLIN))
        return false;
    int available = 0;
    // Bytes must really be waiting: a hang-up without data is not more output.
    return ::ioctl(m_readEnd, FIONREAD, &available) == 0 && available > 0;
}
