#pragma once

#include <algorithm>
#include <cerrno>

#include "Platform/FileOps.h"

namespace Lumio::Test {

// File operations on a disk that fills up: atomic writes take room bytes in
// all, then the rest of a write is refused with ENOSPC, as the kernel does
// (the write that reaches the end is cut short, the next one fails). With
// failSync the data goes in but flushing it to the device fails.
class FullDiskFileOps : public FileOps
{
public:
    explicit FullDiskFileOps(qint64 room = -1, bool failSync = false) : m_room(room), m_failSync(failSync) {}

    qint64 written() const { return m_written; }

protected:
    qint64 writeToDisk(int descriptor, const char *data, qint64 size) override
    {
        if (m_room >= 0) {
            const qint64 left = m_room - m_written;
            if (left <= 0) {
                errno = ENOSPC;
                return -1;
            }
            size = std::min(size, left);
        }
        const qint64 done = FileOps::writeToDisk(descriptor, data, size);
        if (done > 0)
            m_written += done;
        return done;
    }

    bool syncToDisk(int descriptor) override
    {
        if (m_failSync) {
            errno = EIO;
            return false;
        }
        return FileOps::syncToDisk(descriptor);
    }

private:
    qint64 m_room;
    bool m_failSync;
    qint64 m_written = 0;
};

} // namespace Lumio::Test
