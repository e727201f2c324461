#pragma once

#include <cstddef>

// Owns one open file descriptor and closes it when it goes, so no early return can leak it. A caller
// that wrote through it closes it itself, since only close() tells whether the data reached the file.
class FileDescriptor
{
public:
    // Takes over `fd`, the result of ::open() and its kin; a negative one stands for a failed open.
    explicit FileDescriptor(int fd);
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int get() const { return m_fd; }

    // Writes every byte, going on after a short or interrupted write; false with errno set on an error.
    bool writeAll(const char* data, std::size_t size) const;
    // Closes it now; false with errno set when that failed, which after a write can mean lost data.
    bool close();

private:
    int m_fd;
};
