/*
 * Marks one file with fanotify so that the kernel suspends whoever opens it, collects those
 * openings in isHolding(), and answers them in release().
 */
#include "FileOpenGate.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/fanotify.h>
#include <unistd.h>

FileOpenGate::FileOpenGate(const QString& path)
    : m_group(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC))
{
    if (m_group < 0) {
        m_error = QStringLiteral("fanotify_init: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    if (::fanotify_mark(m_group, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, QFile::encodeName(path).constData()) != 0)
        m_error = QStringLiteral("fanotify_mark: ") + QString::fromLocal8Bit(std::strerror(errno));
}

FileOpenGate::~FileOpenGate()
{
    release();
    // Closing the group would let the openings through too; answering them first says so plainly.
    if (m_group >= 0)
        ::close(m_group);
}

bool FileOpenGate::isHolding()
{
    alignas(fanotify_event_metadata) char buffer[4096];
    const ssize_t length = m_group >= 0 ? ::read(m_group, buffer, sizeof buffer) : -1;
    if (length > 0) {
        auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
        // One read can bring several events. Each descriptor belongs to this process and stays in
        // the list until release() closes it.
        for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left))
            if (event->fd >= 0)
                m_waiting.append(event->fd);
    }
    return !m_waiting.isEmpty();
}

// Answers only openings that isHolding() has already collected. The mark stays, so later openings
// are held again.
void FileOpenGate::release()
{
    for (const int fd : std::as_const(m_waiting)) {
        // The descriptor tells the kernel which opening is meant, so it is closed only after the
        // answer.
        const fanotify_response response {fd, FAN_ALLOW};
        [[maybe_unused]] const ssize_t written = ::write(m_group, &response, sizeof response);
        ::close(fd);
    }
    m_waiting.clear();
}
