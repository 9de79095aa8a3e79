#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's log: one line per call, to standard output, to the optional log file and to any
// live LogCapture (tests read what was logged through it). Safe from any thread; a capture is
// read on the thread that made it, once the work it watches has ended.
void log(std::string_view line);
void setLogFile(const std::filesystem::path& file);

// A value from outside (a file, a peer) as a log line may hold it: at most `maxBytes` of it, cut
// on a character boundary with its full size after "...", and every control character or byte
// that is not part of a UTF-8 character written as \xNN, so one line stays one short line.
std::string logValue(std::string_view value, std::size_t maxBytes = 80);

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // True when some line contains the text.
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void log(std::string_view line);
    std::vector<std::string> lines_;
};

// Silences standard output while alive (tests that log thousands of lines).
class QuietLog
{
public:
    QuietLog();
    ~QuietLog();
};

} // namespace engine
