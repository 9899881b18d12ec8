/*
 * Runs the image cache against a real HTTP server on the loopback address and checks callbacks,
 * request counts and files on disk. Downloads end on the main-thread queue, so a test starts them,
 * then pumps that queue until its recorded calls show the result. Answers that need no transfer
 * come back before the request returns, and are checked without pumping. Each test has its own
 * server and puts its cache folder inside the fixture's temporary folder.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <algorithm>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/storage/KivoDictionaryStorage.h"
#include "engine/base/StaticReset.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "support/Testing.h"
#include "util/web/KivoWebImageCache.h"

namespace fs = std::filesystem;

namespace {

/// Serves images on a loopback port; counts what was asked.
class ImageServer {
  public:
    // The routes are set and the port is bound before the thread starts, so Url() has a real port
    // as soon as the constructor is done. The wait at the end keeps a test from asking before the
    // server is running.
    ImageServer() {
        server_.Get(R"(/img/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            ++gets;
            if (req.matches[1] == "missing.png") {
                res.status = 404;
                return;
            }
            // The delay keeps a download in flight long enough for a test to make further requests
            // while it is pending.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            res.set_content("PNGDATA-" + std::string(req.matches[1]), "image/png");
        });
        server_.Get(R"(/empty/(.+))", [this](const httplib::Request&, httplib::Response& res) {
            ++gets;
            res.set_content("", "image/png");
        });
        // The system picks a free port, so test runs side by side do not collide.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ImageServer() {
        // Stopping makes the listening call return, which lets the join finish; destroying a
        // thread that is still joinable would end the program.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Atomic because the server's threads raise it while the test thread reads it.
    std::atomic<int> gets{0};

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Runs queued main-thread work between checks, since the callbacks a test waits for are delivered
// there; sleeping alone would never make the condition true. Gives false once the time is up, so a
// lost callback fails the test instead of hanging it.
template <class F>
bool PumpUntil(F done, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Records the callbacks in order of arrival. The sink points back at this object, so it must stay
// in place and alive until the last callback it was given to has run.
struct Calls {
    std::vector<std::pair<std::string, bool>> list;
    KivoWebImageCache::Done Sink() {
        return KivoWebImageCache::Done::Unowned(
            [this](const std::string& url, bool ok) { list.emplace_back(url, ok); });
    }
};

class WebImageCacheTest : public TempFolderTest {
  protected:
    void SetUp() override { StaticReset::RunAll(); }
    // The queue is emptied after the shutdown, so that work left by this test does not run in the
    // next. The server is a member of the fixture and still exists at this point.
    void TearDown() override {
        Http::Shutdown();
        MainThread::RunPending();
    }
    ImageServer server;
};

TEST_F(WebImageCacheTest, OneDownloadPerFileAndCachedAfterwards) {
    KivoWebImageCache cache((temp / "cache").string());
    Calls first, second, again;
    std::string url = server.Url("/img/a.png");
    auto call = cache.CacheImage(url, 5, first.Sink());
    EXPECT_TRUE(call);
    // A second request for a file in flight gets the same transfer back. Its callback is dropped:
    // only the first sink hears of the end, and the server sees one request.
    EXPECT_EQ(cache.CacheImage(url, 5, second.Sink()).get(), call.get());
    EXPECT_FALSE(cache.IsImageCached(url));
    ASSERT_TRUE(PumpUntil([&] { return !first.list.empty(); }));
    EXPECT_EQ(first.list[0], std::make_pair(url, true));
    EXPECT_TRUE(second.list.empty());
    EXPECT_EQ(server.gets, 1);
    EXPECT_TRUE(cache.IsImageCached(url));
    EXPECT_TRUE(fs::exists(cache.GetFilepathForUrl(url)));

    // A cached file needs no transfer, so the result is empty and the callback has already run
    // when the call returns; nothing is pumped in between.
    EXPECT_FALSE(cache.CacheImage(url, 5, again.Sink()));
    EXPECT_EQ(again.list.size(), 1u);
    EXPECT_EQ(server.gets, 1);

    // A failed download leaves no file and reports false.
    Calls failed;
    cache.CacheImage(server.Url("/img/missing.png"), 5, failed.Sink());
    ASSERT_TRUE(PumpUntil([&] { return !failed.list.empty(); }));
    EXPECT_FALSE(failed.list[0].second);
    EXPECT_FALSE(fs::exists(cache.GetFilepathForUrl(server.Url("/img/missing.png"))));
}

// A file name comes from the end of the address, so an empty name, one dot, two dots and a control
// character must be refused before a request is made. Two dots would lead from the cache folder to
// its parent, where keep.txt stands.
TEST_F(WebImageCacheTest, UnsafeNamesAreRefused) {
    KivoWebImageCache cache((temp / "cache").string());
    std::ofstream(temp / "keep.txt") << "outside";
    // The last literal is split because b is a hexadecimal digit: unsplit, the escape would take
    // it in and give another character. The character 2 is also the separator of the saved name
    // list.
    for (std::string url : {server.Url("/img/"), server.Url("/img/."), server.Url("/img/.."),
                            server.Url("/img/a\x02"
                                       "b.png")}) {
        Calls calls;
        ExpectErrors e("names no safe file");
        EXPECT_FALSE(cache.CacheImage(url, 5, calls.Sink()));
        ASSERT_EQ(calls.list.size(), 1u);
        EXPECT_FALSE(calls.list[0].second);
        EXPECT_FALSE(cache.IsImageCached(url));
    }
    EXPECT_EQ(server.gets, 0);
    // Deleting everything empties the cache folder but keeps the folder itself and leaves its
    // neighbours alone.
    cache.DeleteAll();
    EXPECT_TRUE(fs::exists(temp / "keep.txt"));
    EXPECT_TRUE(fs::exists(temp / "cache"));
}

// The body for l.png is "PNGDATA-l.png", 13 bytes, which is over its limit of 3, while the equally
// long s.png is well under 1000. The empty body is within its limit and is refused all the same.
TEST_F(WebImageCacheTest, SizeChecksRefuseEmptyOrLargeImages) {
    KivoWebImageCache cache((temp / "cache").string());
    Calls small, large, empty;
    cache.CacheImageWithSizeLimit(server.Url("/img/s.png"), 1000, 5, small.Sink());
    cache.CacheImageWithSizeLimit(server.Url("/img/l.png"), 3, 5, large.Sink());
    cache.CacheImageWithSizeLimit(server.Url("/empty/e.png"), 1000, 5, empty.Sink());
    ASSERT_TRUE(PumpUntil([&] { return !small.list.empty() && !large.list.empty() && !empty.list.empty(); }));
    EXPECT_TRUE(small.list[0].second);
    EXPECT_FALSE(large.list[0].second);
    EXPECT_FALSE(empty.list[0].second);
    EXPECT_TRUE(cache.IsImageCached(server.Url("/img/s.png")));
    EXPECT_FALSE(fs::exists(cache.GetFilepathForUrl(server.Url("/img/l.png"))));
}

TEST_F(WebImageCacheTest, WaitingFiresOnceAfterTheLastTransfer) {
    KivoWebImageCache cache((temp / "cache").string());
    int fired = 0;
    auto count = Delegate<void()>::Unowned([&] { ++fired; });
    Calls calls;
    cache.CacheImage(server.Url("/img/1.png"), 5, calls.Sink());
    cache.CacheImage(server.Url("/img/2.png"), 5, calls.Sink());
    // Asked for while both transfers are pending, as no callback can be delivered before the first
    // pump. It must have fired by the time the second download has reported.
    cache.WaitForAllDownloadsToComplete(count);
    ASSERT_TRUE(PumpUntil([&] { return calls.list.size() == 2; }));
    EXPECT_EQ(fired, 1);
    // With nothing pending the callback fires at once, inside the call.
    cache.WaitForAllDownloadsToComplete(count);
    EXPECT_EQ(fired, 2);
    // An empty callback is accepted even when there is nothing to wait for.
    cache.WaitForAllDownloadsToComplete(nullptr);
}

TEST_F(WebImageCacheTest, CompletedNamesSurviveASaveAndUnusedFilesGo) {
    std::string folder = (temp / "cache").string();
    KivoDictionaryStorage store;
    {
        KivoWebImageCache cache(folder);
        Calls calls;
        for (auto name : {"a.png", "b.png", "c.png"})
            cache.CacheImage(server.Url(std::string("/img/") + name), 5, calls.Sink());
        ASSERT_TRUE(PumpUntil([&] { return calls.list.size() == 3; }));
        cache.SaveMyData(store);
    }
    // The downloads finish in any order; each name is kept once, ended by the separator.
    std::string saved = store.GetString("WEB_IMAGE_COMPLETED_DOWNLOADS", "");
    std::vector<std::string> names;
    // Each separator closes one name, so the one at the end of the text adds no empty name.
    for (size_t start = 0, end; (end = saved.find('\x02', start)) != std::string::npos; start = end + 1)
        names.push_back(saved.substr(start, end - start));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png", "c.png"})) << saved;
    // Three names of 5 characters and three separators make 18; a repeated name or a stray
    // separator would make it longer.
    EXPECT_EQ(saved.size(), 3 * std::string("a.png").size() + 3);
    KivoWebImageCache next(folder);
    next.LoadMyData(store);
    EXPECT_EQ(next.completedDownloads.size(), 3u);
    Calls calls;
    // Besides being answered from disk, this request marks b.png as used in this run, which is
    // what spares it below. The loaded but unrequested a.png goes, and so does partial.png, which
    // is on no list.
    EXPECT_FALSE(next.CacheImage(server.Url("/img/b.png"), 5, calls.Sink()));  // cached by the earlier run
    std::ofstream(fs::path(folder) / "partial.png") << "half";
    next.DeleteUnusedImages();
    EXPECT_TRUE(fs::exists(fs::path(folder) / "b.png"));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "a.png"));
    EXPECT_FALSE(fs::exists(fs::path(folder) / "partial.png"));
    EXPECT_EQ(next.completedDownloads.size(), 1u);

    // The load replaces the earlier list, since b.png would otherwise make three, and it skips the
    // empty name between the two adjacent separators.
    store.SetString("WEB_IMAGE_COMPLETED_DOWNLOADS", "x.png\x02\x02y.png\x02");
    next.LoadMyData(store);
    EXPECT_EQ(next.completedDownloads.size(), 2u);
}

}  // namespace
