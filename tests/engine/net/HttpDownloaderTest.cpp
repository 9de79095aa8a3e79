/*
 * Checks HttpDownloader against a real web server on this machine, which serves one temporary
 * folder while the downloads go to another. Callbacks come only from poll(), so a test starts a
 * transfer and then polls until its result is there. Both the reported result and the target
 * folder are checked: a success leaves just its target, a failure leaves the folder as it was.
 */
#include "engine/net/HttpDownloader.h"

#include "SyncSpy.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

class HttpDownloaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a request can ask for them.
        std::ofstream(served / "hello.txt") << "hello";
        std::ofstream(served / "big.bin") << std::string(4096, 'x');
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without
        // its server.
        ASSERT_TRUE(server.running()) << "python3 -m http.server did not start";
    }

    // Returns nothing when polling ended without a callback, so callers check the optional before
    // they look into it.
    std::optional<engine::DownloadResult> fetch(engine::DownloadRequest request)
    {
        std::optional<engine::DownloadResult> result;
        http.start(std::move(request), [&](const engine::DownloadResult& r) { result = r; });
        EXPECT_FALSE(result) << "callbacks come from poll() only";
        testsupport::pollUntil([&] { http.poll(); }, [&] { return result.has_value(); });
        return result;
    }

    // No file of the download is left but the target (when it succeeded).
    std::size_t filesIn(const fs::path& dir)
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }

    // The order of these members matters: the server needs the served folder's path when it is
    // built. Destruction runs backwards, so the downloader goes first, then the server, then the
    // folders.
    testsupport::TempDir served, docs;
    testsupport::LocalHttpServer server{served.path()};
    engine::HttpDownloader http;
};

TEST_F(HttpDownloaderTest, StoresTheBodyUnderTheTargetName)
{
    auto r = fetch({server.base() + "hello.txt", docs / "copy.txt", {"Access-Control-Allow-Origin: *"}});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->status, 200);
    std::ifstream in(docs / "copy.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hello");
    EXPECT_EQ(filesIn(docs.path()), 1u);
    // A transfer stops counting as in flight once its callback has run.
    EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpDownloaderTest, TheBodyIsOnTheDiskBeforeItTakesTheTargetsName)
{
    testsupport::forgetSyncedFiles();
    auto r = fetch({server.base() + "big.bin", docs / "big.bin"});
    ASSERT_TRUE(r && r->ok);
    const auto synced = testsupport::syncedFiles();
    ASSERT_EQ(synced.size(), 2u) << "the download is flushed to the disk once, then its folder";
    EXPECT_EQ(synced[0].parent_path(), docs.path());
    // The flush has to be seen under the temporary name; one under big.bin would mean that the
    // rename came first.
    EXPECT_EQ(synced[0].filename().string().rfind("big.bin.tmp", 0), 0u) << synced[0];
    EXPECT_EQ(synced[1], std::filesystem::canonical(docs.path()));
    EXPECT_EQ(fs::file_size(docs / "big.bin"), 4096u);
}

TEST_F(HttpDownloaderTest, FailuresLeaveNoFileBehind)
{
    // Every case aims at this existing file, so a failed download that touched its target would
    // show in the content.
    std::ofstream(docs / "keep.txt") << "old";
    struct Case
    {
        const char* name;
        engine::DownloadRequest request;
        // Part of the expected message, searched for anywhere in the reported error.
        const char* error;
    };
    // Nothing should be listening here, so the connection itself fails and no HTTP status arrives.
    const int closedPort = testsupport::freePort();
    // TooLarge allows 1000 bytes while big.bin has 4096. Rejected asks for a file that the first
    // test downloads without trouble, and fails only because its check function returns false.
    std::vector<Case> cases{
        {"NotFound", {server.base() + "missing.png", docs / "keep.txt"}, "HTTP status 404"},
        {"Refused", {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", docs / "keep.txt"}, ""},
        {"TooLarge", {server.base() + "big.bin", docs / "keep.txt", {}, nullptr, 1000}, "larger than 1000"},
        {"Rejected",
         {server.base() + "hello.txt", docs / "keep.txt", {}, [](const fs::path&) { return false; }},
         "not a usable file"},
        {"NoAddress", {"", docs / "keep.txt"}, "no address"},
        {"NotHttp", {"file:///etc/hostname", docs / "keep.txt"}, ""},
    };
    for (Case& c : cases) {
        auto r = fetch(c.request);
        ASSERT_TRUE(r) << c.name << ": no callback";
        EXPECT_FALSE(r->ok) << c.name;
        EXPECT_FALSE(r->error.empty()) << c.name;
        EXPECT_NE(r->error.find(c.error), std::string::npos) << c.name << ": " << r->error;
        std::ifstream in(docs / "keep.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << c.name;
        EXPECT_EQ(filesIn(docs.path()), 1u) << c.name << ": a temporary file was left";
    }
}

TEST_F(HttpDownloaderTest, CallbacksMayStartDownloadsAndDestructionDropsTheRest)
{
    std::vector<std::string> order;
    http.start({server.base() + "hello.txt", docs / "a.txt"}, [&](const engine::DownloadResult& r) {
        order.push_back("a" + std::string(r.ok ? "+" : "-"));
        // Started from inside the first callback, so the downloader gains a transfer while its
        // poll() is still running.
        http.start({server.base() + "hello.txt", docs / "b.txt"}, [&](const engine::DownloadResult& r2) {
            order.push_back("b" + std::string(r2.ok ? "+" : "-"));
        });
    });
    ASSERT_TRUE(testsupport::pollUntil([&] { http.poll(); }, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"a+", "b+"}));

    bool called = false;
    {
        // This one is never polled, so its transfer is unfinished when the scope ends. The
        // destructor must drop it without calling back, as a callback may refer to things that are
        // already gone.
        engine::HttpDownloader shortLived;
        shortLived.start({server.base() + "hello.txt", docs / "c.txt"},
                         [&](const engine::DownloadResult&) { called = true; });
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(fs::exists(docs / "c.txt"));
    // The two files are a.txt and b.txt from the first half of the test.
    EXPECT_EQ(filesIn(docs.path()), 2u) << "the abandoned transfer's temporary file is gone";
}

} // namespace
