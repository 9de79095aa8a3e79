/*
 * Sends each log line to standard output, an optional file and the live captures. One lock guards
 * the file, the capture list and the writing of a line.
 */
#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace engine {

namespace {
std::unique_ptr<std::ofstream> logFile;
std::vector<LogCapture*> captures;
// A counter, so that nested QuietLog objects work: output returns when the last one is gone.
// Atomic because QuietLog changes it without the lock.
std::atomic<int> quietDepth = 0;
// Lines may come from the saver's thread too; each is written whole.
std::mutex lineLock;
} // namespace

void log(std::string_view line)
{
    const std::lock_guard<std::mutex> lock(lineLock);
    if (quietDepth == 0) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (logFile) *logFile << line << '\n' << std::flush;
    for (LogCapture* capture : captures) capture->lines_.emplace_back(line);
}

void setLogFile(const std::filesystem::path& file)
{
    {
        // The inner block releases the lock before the log() call below, which takes the same
        // mutex and would otherwise deadlock.
        const std::lock_guard<std::mutex> lock(lineLock);
        logFile = std::make_unique<std::ofstream>(file, std::ios::app);
        if (*logFile) return;
        logFile.reset();
    }
    log("log: cannot open " + file.string());
}

LogCapture::LogCapture()
{
    const std::lock_guard<std::mutex> lock(lineLock);
    captures.push_back(this);
}

LogCapture::~LogCapture()
{
    const std::lock_guard<std::mutex> lock(lineLock);
    // log() writes through these raw pointers, so a capture must leave the list before its memory
    // goes.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::contains(std::string_view text) const
{
    return count(text) > 0;
}

std::size_t LogCapture::count(std::string_view text) const
{
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

QuietLog::QuietLog()
{
    ++quietDepth;
}
QuietLog::~QuietLog()
{
    --quietDepth;
}

} // namespace engine
