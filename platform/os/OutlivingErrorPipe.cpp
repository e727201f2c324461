/*
 * Reads a pipe from the event loop through a socket notifier, stores the start of what arrives and
 * discards the rest. The owner passes on the write end, calls closeWriteEnd once the child has its
 * copy, takes the words and then calls drainThenDelete. While this side's write end is open, the
 * end of the pipe cannot be seen and the object would not delete itself.
 */
#include "OutlivingErrorPipe.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

OutlivingErrorPipe* OutlivingErrorPipe::create(QString* error)
{
    int ends[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; a duplicate made with
    // dup2 does not carry the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    return new OutlivingErrorPipe(ends[0], ends[1]);
}

OutlivingErrorPipe::OutlivingErrorPipe(int readEnd, int writeEnd)
    : m_readEnd(readEnd)
    , m_writeEnd(writeEnd)
    , m_notifier(new QSocketNotifier(readEnd, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        if (readAvailable())
            return;
        // At its end a pipe stays readable, so an enabled notifier would fire without pause.
        m_notifier->setEnabled(false);
        if (m_deleteAtEnd)
            deleteLater();
    });
}

OutlivingErrorPipe::~OutlivingErrorPipe()
{
    closeWriteEnd();
    ::close(m_readEnd);
}

void OutlivingErrorPipe::closeWriteEnd()
{
    if (m_writeEnd >= 0)
        ::close(m_writeEnd);
    m_writeEnd = -1;
}

QByteArray OutlivingErrorPipe::takeWords()
{
    readAvailable();
    return std::exchange(m_words, {});
}

void OutlivingErrorPipe::drainThenDelete()
{
    m_deleteAtEnd = true;
    // A disabled notifier means the end was already seen and will not be signalled again, so
    // deletion is scheduled here.
    if (!m_notifier->isEnabled())
        deleteLater();
}

bool OutlivingErrorPipe::readAvailable()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_readEnd, buffer, sizeof buffer);
        // With 16000 bytes kept of 16384, a read of 4096 adds only 384; once full, it adds 0.
        if (count > 0) {
            // Once the words were taken, what comes is read only to keep the writers going.
            if (!m_deleteAtEnd)
                m_words.append(buffer, std::min<qsizetype>(count, kKeptBytes - m_words.size()));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // Nothing more for now, or no writer left (or the pipe failed, which ends it the same way).
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}
