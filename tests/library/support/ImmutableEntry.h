#pragma once

#include "platform/os/FileDescriptor.h"

#include <QString>

// Marks a file or folder immutable for as long as it lives, so that even root can neither change nor
// remove it (nor add to or remove from a folder): the real failure of a removal, a rewrite or a mode
// change, for tests that run as root. The entry stays open, so the flag is cleared even after the
// entry has been moved. Only file systems that keep the flag (ext4 and the like) can.
class ImmutableEntry
{
public:
    explicit ImmutableEntry(const QString& path);
    ~ImmutableEntry();
    ImmutableEntry(const ImmutableEntry&) = delete;
    ImmutableEntry& operator=(const ImmutableEntry&) = delete;

    // False, with the reason in error(), when the flag could not be set.
    bool isSet() const { return m_set; }
    const QString& error() const { return m_error; }

private:
    bool setFlag(bool immutable);

    FileDescriptor m_fd;
    bool m_set = false;
    QString m_error;
};
