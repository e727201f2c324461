/*
 * Ties a descriptor's lifetime to an object, with the destructor closing whatever close() has not
 * closed already.
 */
#include "FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor::FileDescriptor(int fd)
    : m_fd(fd)
{
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool FileDescriptor::writeAll(const char* data, std::size_t size) const
{
    while (size > 0) {
        const ssize_t written = ::write(m_fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

bool FileDescriptor::close()
{
    const int fd = m_fd;
    // Forgotten before the call, so the destructor cannot close the number again, even when this
    // close fails.
    m_fd = -1;
    return ::close(fd) == 0;
}
