/*
 * Stands in for fsync: it notes the path behind the descriptor, then calls the real function. The
 * list is shared by the whole process and guarded by a mutex, since flushes may come from several
 * threads.
 */
#include "SyncSpy.h"

#include <mutex>
#include <string>
#include <unistd.h>

namespace {
std::mutex lock;
std::vector<std::filesystem::path> synced;
} // namespace

extern "C" int __real_fsync(int fd);

extern "C" int __wrap_fsync(int fd)
{
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    {
        const std::lock_guard<std::mutex> hold(lock);
        // An unresolved descriptor is recorded as an empty path, so the number of flushes stays
        // right.
        synced.push_back(ec ? std::filesystem::path() : path);
    }
    return __real_fsync(fd);
}

namespace testsupport {

std::vector<std::filesystem::path> syncedFiles()
{
    const std::lock_guard<std::mutex> hold(lock);
    return synced;
}

void forgetSyncedFiles()
{
    const std::lock_guard<std::mutex> hold(lock);
    synced.clear();
}

} // namespace testsupport
