/*
 * Hands a folder to the desktop's opener and reports only that the launch began, not that a window
 * appeared. Windows calls the shell API directly; elsewhere a child process is spawned and a
 * detached thread waits for it, so the caller does not.
 */
#include "engine/platform/OpenFolder.h"

#include "engine/Log.h"

#if defined(_WIN32)
#include <shellapi.h>
#include <windows.h>
#else
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
extern char** environ;
#endif

#include <string>

namespace engine {

bool openInFileBrowser(const std::filesystem::path& folder)
{
#if defined(_WIN32)
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW signals success with a value above 32; lower results are error codes.
    if (result > 32) return true;
    log("openInFileBrowser: could not open " + folder.string());
    return false;
#else
#if defined(__APPLE__)
    std::string tool = "open";
#else
    std::string tool = "xdg-open";
#endif
    std::string path = folder.string();
    char* argv[] = {tool.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, tool.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so rc, not errno, goes to strerror.
        log("openInFileBrowser: " + tool + " " + path + ": " + std::strerror(rc));
        return false;
    }
    // The opener returns at once; reap it so it leaves no zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
#endif
}

} // namespace engine
