/*
 * Sends each log line to standard output, the optional file and the live captures under one mutex,
 * so lines from different threads never interleave. Captures and quiet guards change that routing
 * by registering themselves or raising a counter for their lifetime. logValue is separate and
 * touches none of this shared state.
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
// Borrowed pointers: each capture adds itself when constructed and must leave before it dies, or
// log() would write through a dangling pointer.
std::vector<LogCapture*> captures;
// A depth rather than a flag, so nested QuietLog objects keep output silent until the last one
// ends. Atomic because they change it without taking lineLock.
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
        const std::lock_guard<std::mutex> lock(lineLock);
        logFile = std::make_unique<std::ofstream>(file, std::ios::app);
        if (*logFile) return;
        logFile.reset();
    }
    // Logged only after the scope above releases lineLock: log() takes the same non-recursive
    // mutex.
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
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::contains(std::string_view text) const
{
    return count(text) > 0;
}

std::size_t LogCapture::count(std::string_view text) const
{
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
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

namespace {

// The length of the UTF-8 character at `pos`, or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                               : lead >= 0xE0                ? 3
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                                                             : 0;
    // Must precede the reads below, which would otherwise run past the end of a truncated
    // character.
    if (length == 0 || pos + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(pos + i) & 0xC0) != 0x80) return 0;
    // No overlong forms, surrogates or code points past U+10FFFF.
    const unsigned char second = byte(pos + 1);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

} // namespace

std::string logValue(std::string_view value, std::size_t maxBytes)
{
    std::string out;
    std::size_t pos = 0;
    // The limit applies to the escaped output: a newline costs four bytes, so twenty of them fill
    // the default 80.
    while (pos < value.size() && out.size() < maxBytes) {
        const auto c = static_cast<unsigned char>(value[pos]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++pos;
        } else if (const std::size_t length = c >= 0x80 ? utf8Length(value, pos) : 0) {
            out.append(value.substr(pos, length));
            pos += length;
        } else {
            static const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            ++pos;
        }
    }
    // Tests input left over, not output size, so a value that exactly fills the limit gets no
    // suffix.
    if (pos < value.size()) out += "... (" + std::to_string(value.size()) + " bytes)";
    return out;
}

} // namespace engine
