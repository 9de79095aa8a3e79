/*
 * Runs HTTP downloads into files on the thread that calls poll(), with one libcurl multi handle
 * shared by the transfers. start() builds a heap-allocated Transfer, hands curl its address and
 * files it under its easy handle, or puts it on the refused list with a reason. poll() gives curl
 * one non-blocking turn, during which writeBody feeds received bytes to the temporary file.
 * Transfers that curl reports as done go through finish(), which judges the outcome and commits
 * the file or drops it. Callbacks run last, when the lists are up to date.
 */
#include "engine/net/HttpDownloader.h"

#include "engine/files/AtomicFile.h"

#include <curl/curl.h>
#include <map>
#include <mutex>

namespace engine {

namespace {

void initCurlOnce()
{
    // curl_global_init has to come before other curl calls; call_once keeps it to one run even if
    // several downloaders are built, also on different threads.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// curl keeps raw pointers to this object, to errorBuffer and to the header list while the transfer
// runs. It therefore stays at one heap address, and only the unique_ptr that owns it moves between
// start(), the lists and poll().
struct Transfer
{
    DownloadRequest request;
    HttpDownloader::Callback done;
    std::unique_ptr<AtomicFileWriter> out; // the body goes through the one atomic writer
    long long received = 0;
    bool tooLarge = false;
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The limit is checked before writing, so the file never grows past maxBytes, even when the server
// announces no length. With maxBytes 1000 and 900 received, a 100-byte chunk is still written,
// while a 101-byte chunk sets tooLarge and stops the transfer. A failed file write also returns 0,
// and tooLarge lets finish() tell the two apart.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t->received + static_cast<long long>(bytes) > t->request.maxBytes) {
        t->tooLarge = true;
        return 0; // makes curl stop with a write error
    }
    t->received += static_cast<long long>(bytes);
    return t->out->write({data, bytes}) ? bytes : 0;
}

} // namespace

struct HttpDownloader::Impl
{
    CURLM* multi = nullptr;
    // Keyed by easy handle because that is what curl's completion messages carry.
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<std::pair<std::unique_ptr<Transfer>, std::string>> refused; // failed before starting

    // The easy handle leaves the multi handle before its cleanup, and the header list is freed
    // only after that, since curl uses the list without copying it. Cleared pointers make a second
    // call harmless.
    void release(Transfer& t, bool keepTemp)
    {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headers) curl_slist_free_all(t.headers), t.headers = nullptr;
        if (!keepTemp) t.out.reset(); // an unfinished write leaves nothing behind
    }

    // The checks run from cause to consequence, so the first failure names the error: size,
    // transfer, status, flush, accept, commit. A 404 whose body arrived intact therefore reports
    // "HTTP status 404". The accept function sees the flushed temporary file, before commit() can
    // replace the target.
    DownloadResult finish(Transfer& t, CURLcode code)
    {
        DownloadResult r;
        r.file = t.request.file;
        // The status must be read before release() destroys the easy handle. The error buffer
        // belongs to the Transfer and stays readable afterwards.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        release(t, true);
        const bool flushed = t.out && t.out->finish();
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            r.error = "larger than " + std::to_string(t.request.maxBytes) + " bytes";
        else if (code != CURLE_OK)
            r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        else if (r.status < 200 || r.status > 299)
            r.error = "HTTP status " + std::to_string(r.status);
        else if (!flushed)
            r.error = "cannot write " + t.request.file.string() + ": " + t.out->error();
        else if (t.request.accept && !t.request.accept(t.out->tempPath()))
            r.error = "not a usable file";
        else if (!t.out->commit())
            r.error = t.out->error();
        r.ok = r.error.empty();
        t.out.reset(); // the temporary file goes unless it became the target
        return r;
    }
};

HttpDownloader::HttpDownloader() : impl_(std::make_unique<Impl>())
{
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

// Easy handles are taken out of the multi handle before it is cleaned up, the order curl requires.
HttpDownloader::~HttpDownloader()
{
    for (auto& [easy, t] : impl_->running) impl_->release(*t, false);
    impl_->running.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void HttpDownloader::start(DownloadRequest request, Callback done)
{
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    // Moves the request to the refused list, so its callback runs from poll() and not inside
    // start(). The reason is built before release() drops the writer whose error text it may
    // quote.
    auto refuse = [&](std::string why) {
        impl_->release(*t, false);
        impl_->refused.emplace_back(std::move(t), std::move(why));
    };
    if (t->request.url.empty()) return refuse("no address");
    t->out = std::make_unique<AtomicFileWriter>(t->request.file);
    if (!t->out->good()) return refuse("cannot create " + t->request.file.string() + ": " + t->out->error());
    t->easy = curl_easy_init();
    if (!t->easy || !impl_->multi) return refuse("no transfer handle");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t->request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Lets curl give up early when the announced length is over the limit; writeBody covers bodies
    // of unannounced length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    for (const std::string& h : t->request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) return refuse("cannot start the transfer");
    impl_->running.emplace(e, std::move(t));
}

void HttpDownloader::poll()
{
    // Collect first, then call back: a callback may start new downloads.
    std::vector<std::pair<std::unique_ptr<Transfer>, DownloadResult>> ended;
    for (auto& [t, why] : impl_->refused) {
        DownloadResult r;
        r.file = t->request.file;
        r.error = why;
        ended.emplace_back(std::move(t), std::move(r));
    }
    impl_->refused.clear();
    if (!impl_->running.empty()) {
        int active = 0;
        curl_multi_perform(impl_->multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = impl_->running.find(msg->easy_handle);
            if (it == impl_->running.end()) continue;
            // The Transfer leaves the map before finish() frees the easy handle that is its key.
            // The result code is read from msg first, because removing the handle invalidates the
            // message.
            std::unique_ptr<Transfer> t = std::move(it->second);
            impl_->running.erase(it);
            DownloadResult r = impl_->finish(*t, msg->data.result);
            ended.emplace_back(std::move(t), std::move(r));
        }
    }
    for (auto& [t, r] : ended)
        if (t->done) t->done(r);
}

// Refused requests count until poll() reports them. A transfer whose callback is running is no
// longer counted.
std::size_t HttpDownloader::inFlight() const
{
    return impl_->running.size() + impl_->refused.size();
}

} // namespace engine
