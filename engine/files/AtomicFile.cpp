/*
 * Replaces whole files through a temporary sibling, and reads or sets aside existing ones. A
 * writer opens its temporary file on construction, takes bytes through write(), then finish()
 * flushes and closes it and commit() renames it over the target. The first failed step is
 * remembered in the writer, so later steps do nothing and the final result tells whether the whole
 * chain worked. The one state shared between writers is a locked set of targets already swept for
 * leftovers. The free functions build on this: the conditional write compares the old content
 * first and falls back to the plain atomic write.
 */
#include "engine/files/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempLetters = 6; // mkstemp's XXXXXX

// The targets whose stale temporary files were removed in this run; the lock also keeps a
// removal from meeting another writer's new temporary file.
struct TempFiles
{
    std::mutex lock;
    std::set<std::string> cleaned;
};
TempFiles& tempFiles()
{
    static TempFiles files;
    return files;
}

// The exact length test comes first, so the comparisons and the step back of six letters stay
// within the name. For target "a.png" (5 characters) a match has 5 + 4 + 6 = 15, as in
// "a.png.tmpAb12Cd"; "a.png.tmp" or "a.png.tmpAb12Cd.bak" is left alone.
bool isTempOf(const std::string& name, const std::string& target)
{
    if (name.size() != target.size() + kTempMark.size() + kTempLetters) return false;
    if (name.compare(0, target.size(), target) != 0) return false;
    if (name.compare(target.size(), kTempMark.size(), kTempMark) != 0) return false;
    return std::all_of(name.end() - kTempLetters, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A write killed before its rename leaves "<name>.tmpXXXXXX" beside the target: they go before
// the target's first write of the run (no writer of this run can hold one then).
void removeStaleTemps(const fs::path& target, TempFiles& files)
{
    // The caller must hold files.lock. insert() reports false for a target already in the set,
    // which limits the sweep to one per target path string.
    if (!files.cleaned.insert(target.string()).second) return;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& entry = it->path();
        if (!isTempOf(entry.filename().string(), name)) continue;
        std::error_code removeError;
        if (it->is_regular_file(removeError)) fs::remove(entry, removeError);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target) : target_(std::move(target))
{
    std::error_code ec;
    // The error code is not examined here: if the folder is still missing, mkstemp fails below and
    // reports it.
    if (target_.has_parent_path()) fs::create_directories(target_.parent_path(), ec);
    std::string name = target_.string() + std::string(kTempMark) + std::string(kTempLetters, 'X');
    TempFiles& files = tempFiles();
    // Held through both the sweep and mkstemp, so no other writer's sweep can run between the
    // creation of this file and the marking of its target as swept.
    const std::lock_guard<std::mutex> hold(files.lock);
    removeStaleTemps(target_, files);
    // mkstemp overwrites the X letters in place, so the name is final only after the call. temp_
    // stays empty on failure, which tells the destructor that there is nothing to remove.
    fd_ = ::mkstemp(name.data());
    if (fd_ < 0) {
        fail("cannot create a temporary file");
        return;
    }
    temp_ = name;
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (fd_ >= 0) ::close(fd_);
    std::error_code ec;
    if (!committed_ && !temp_.empty()) fs::remove(temp_, ec);
}

// Must be called straight after the failing call, while errno still belongs to it. Only the first
// failure sets the message; the false result lets callers return it directly.
bool AtomicFileWriter::fail(const std::string& step)
{
    if (ok_) error_ = step + ": " + std::strerror(errno);
    ok_ = false;
    return false;
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    if (!ok_ || finished_) return false;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write() may accept fewer bytes than asked, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::finish()
{
    // A repeated call gives the first call's result, and a writer whose constructor failed gives
    // false.
    if (finished_ || fd_ < 0) return ok_ && finished_;
    finished_ = true;
    // A file written again keeps its mode (mkstemp makes the temporary file 0600).
    struct stat old
    {
    };
    // The mask keeps the permission bits and drops the file type: 0100644 becomes 0644. With no
    // existing target, stat fails and the step is skipped.
    if (ok_ && ::stat(target_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0)
        fail("cannot keep the file mode");
    if (ok_ && ::fsync(fd_) != 0) fail("cannot flush to the disk");
    // Cleared before close(), so the destructor cannot close the same descriptor number again,
    // even when close() reports an error.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail("cannot close");
    return ok_;
}

bool AtomicFileWriter::commit()
{
    // finish() runs here if the caller has not run it, so the rename never precedes the flush. A
    // second commit returns the earlier result without renaming again.
    if (!finish() || committed_) return ok_ && committed_;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        return fail("cannot rename over " + target_.string());
    // Set before the folder flush: the temporary name is gone by now. If that flush fails,
    // commit() returns false although the target already has the new content.
    committed_ = true;
    // The new name is on the disk only once the folder is: a crash now keeps the new content.
    const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL)) // EINVAL: a file system without it
        fail("renamed, but cannot flush the folder to the disk");
    if (dir >= 0) ::close(dir);
    return ok_;
}

bool writeFileAtomic(const fs::path& file, std::string_view content, std::string* error)
{
    AtomicFileWriter out(file);
    // The result can be ignored, because a failed write makes commit() return false.
    out.write(content);
    const bool ok = out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

WriteOutcome writeFileIfChanged(const fs::path& file, std::string_view content, std::string* error)
{
    std::error_code ec;
    // Sizes are compared first, so a file of another length is never read. An old file that cannot
    // be read counts as different and is written.
    if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == content.size() && !ec)
        if (const std::optional<std::string> old = readWholeFile(file); old && *old == content)
            return WriteOutcome::unchanged;
    return writeFileAtomic(file, content, error) ? WriteOutcome::written : WriteOutcome::failed;
}

std::optional<std::string> readWholeFile(const fs::path& file, std::string* error, std::size_t maxBytes)
{
    // A null `what` means that errno holds the reason, so errno must survive until this call.
    const auto failed = [&](const char* what) -> std::optional<std::string> {
        if (error) *error = what ? what : std::strerror(errno);
        return std::nullopt;
    };
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failed(nullptr);
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        ::close(fd);
        return failed(folder ? "it is a folder, not a file" : "it is not a regular file");
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    // Checked before reserve(), so an oversized file costs no allocation.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return failed(tooLarge.c_str());
    }
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // close() may change errno, so the read error is saved around it.
            const int readError = errno;
            ::close(fd);
            errno = readError;
            return failed(nullptr);
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > maxBytes) { // it grew while being read
            ::close(fd);
            return failed(tooLarge.c_str());
        }
    }
    ::close(fd);
    return content;
}

std::optional<fs::path> keepAside(const fs::path& file, std::string* error)
{
    for (int n = 1; n <= 1000; ++n) {
        const fs::path aside = fs::path(file).concat(n == 1 ? ".broken" : ".broken" + std::to_string(n));
        // link() refuses a name that exists, so an earlier copy is never replaced.
        if (::link(file.c_str(), aside.c_str()) == 0) {
            // The file briefly has both names. If the old one cannot be removed, the new one is
            // taken back, and unlink's error is restored for the message below.
            if (::unlink(file.c_str()) == 0) return aside;
            const int unlinkError = errno;
            ::unlink(aside.c_str());
            errno = unlinkError;
            break;
        }
        if (errno == EEXIST) continue;
        // Without hard links (some file systems) a checked rename does the same.
        std::error_code ec;
        if ((errno == EPERM || errno == EOPNOTSUPP || errno == EXDEV) && !fs::exists(aside, ec) && !ec) {
            if (std::rename(file.c_str(), aside.c_str()) == 0) return aside;
        }
        break;
    }
    if (error) *error = errno == EEXIST ? "no free name is left" : std::strerror(errno);
    return std::nullopt;
}

} // namespace engine
