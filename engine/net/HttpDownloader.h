#pragma once

// HttpDownloader: HTTP(S) GETs into files with libcurl's multi interface, on the game
// thread. poll() (once per frame) moves the transfers on and calls the completion
// callbacks of those that ended, from within poll().
//
// A download succeeds only with a 2xx status, at most `maxBytes` of body, within
// `timeoutMs`, and when `accept` (if given) approves the received file. The body goes through
// the atomic writer (a temporary file beside the target, flushed to the disk, renamed over the
// target on success), so a failed or half-finished download never leaves a file under the
// target's name.
//
//   downloader.start({url, documents / id, {"Access-Control-Allow-Origin: *"}},
//                    [](const DownloadResult& r) { if (r.ok) ...; else log(r.error); });
//   runtime.addFrameListener([&](const FrameEvent&) { downloader.poll(); });

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct DownloadRequest
{
    std::string url = {};
    std::filesystem::path file = {};
    std::vector<std::string> headers = {}; // "Name: value"
    std::function<bool(const std::filesystem::path&)> accept = {};
    long long maxBytes = 16ll << 20;
    long timeoutMs = 30000;
};

struct DownloadResult
{
    bool ok = false;
    long status = 0;   // HTTP status, 0 when none was received
    std::string error; // why it failed ("" on success)
    std::filesystem::path file;
};

class HttpDownloader
{
public:
    using Callback = std::function<void(const DownloadResult&)>;

    HttpDownloader();
    // Transfers still running are abandoned without callbacks; their temporary files go.
    ~HttpDownloader();
    HttpDownloader(const HttpDownloader&) = delete;
    HttpDownloader& operator=(const HttpDownloader&) = delete;

    // Starts the transfer. A request that cannot even start (empty url, no temporary file)
    // ends with a failed result at the next poll(), so callers see one path for failures.
    void start(DownloadRequest request, Callback done);
    void poll();
    std::size_t inFlight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
