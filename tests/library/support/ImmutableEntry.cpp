/*
 * Sets the immutable flag through a descriptor opened in the constructor and clears it through the
 * same one in the destructor.
 */
#include "ImmutableEntry.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

ImmutableEntry::ImmutableEntry(const QString& path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    m_set = setFlag(true);
}

ImmutableEntry::~ImmutableEntry()
{
    if (m_set)
        setFlag(false);
}

bool ImmutableEntry::setFlag(bool immutable)
{
    int flags = 0;
    // The current flags are read first because the second call replaces them all, not just the
    // immutable one.
    if (m_fd.isValid() && ::ioctl(m_fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(m_fd.get(), FS_IOC_SETFLAGS, &flags) == 0)
            return true;
    }
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}
