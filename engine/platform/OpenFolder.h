#pragma once

#include <filesystem>

namespace engine {

// Opens the folder in the system's file browser through the platform's open call ("open" on
// macOS, "xdg-open" elsewhere, ShellExecute on Windows), handing it the path as one argument,
// never through a shell. Returns whether the call was started; failures are logged.
bool openInFileBrowser(const std::filesystem::path& folder);

} // namespace engine
