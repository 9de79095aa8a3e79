#pragma once

// The engine tests link with fsync wrapped (-Wl,--wrap=fsync): every file flushed to the disk
// is recorded by its path, then really flushed.

#include <filesystem>
#include <vector>

namespace testsupport {

std::vector<std::filesystem::path> syncedFiles();
void forgetSyncedFiles();

} // namespace testsupport
