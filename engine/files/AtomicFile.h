#pragma once

// Every file the game writes goes through AtomicFileWriter: the content goes to a temporary
// file beside the target, is flushed to the disk, every step is checked, and only then is the
// temporary file renamed over the target, and the folder is flushed too. A crash or a full disk
// never leaves a half-written file: on failure the old content stays. A file written again keeps
// its mode; temporary files a killed write left beside a target ("<name>.tmpXXXXXX") are
// removed before the first write of that target in a run.
//
//   AtomicFileWriter out(documents / "imagel2.png");   // a download, piece by piece
//   out.write(chunk) ...;
//   if (out.finish() && decodes(out.tempPath())) out.commit();   // else the old file stays

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFileWriter
{
public:
    // Creates missing parent folders and the temporary file.
    explicit AtomicFileWriter(std::filesystem::path target);
    // Removes the temporary file unless it was committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once any step has failed; later writes then do nothing.
    bool good() const { return ok_; }
    bool write(std::string_view bytes);
    // Flushes the content to the disk and closes the temporary file; false when any step failed.
    bool finish();
    // Renames the finished temporary file over the target; false when that or anything before
    // failed.
    bool commit();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& tempPath() const { return temp_; }
    // Why the write failed ("" while it has not).
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& step);

    std::filesystem::path target_;
    std::filesystem::path temp_;
    int fd_ = -1;
    bool ok_ = true;
    bool finished_ = false;
    bool committed_ = false;
    std::string error_;
};

// The whole content in one atomic write; false (the old content stays) on any failure, and
// `error` then says why.
bool writeFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::string* error = nullptr);

enum class WriteOutcome
{
    written,
    unchanged, // the file already held exactly that content: nothing was written
    failed
};
// Writes atomically only when the file does not already hold exactly that content.
WriteOutcome writeFileIfChanged(const std::filesystem::path& file, std::string_view content,
                                std::string* error = nullptr);

// The whole file as bytes, or nothing when it cannot be opened or read, is not a regular file
// or holds more than `maxBytes` (`error` then says why, as the system puts it).
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error = nullptr,
                                         std::size_t maxBytes = static_cast<std::size_t>(-1));

// Moves a file the game cannot use out of its way: renamed to "<name>.broken", or, when that
// name is taken, "<name>.broken2", "<name>.broken3" ..., never replacing an earlier copy.
// The new name, or none when the file could not be moved (`error` says why).
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& file,
                                               std::string* error = nullptr);

} // namespace engine
