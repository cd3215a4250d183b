/*
 * Runs the image loader against a loopback HTTP server to check shared downloads, error codes,
 * cancelling, replaced owners, cache hits and address encoding. A request goes through a
 * LoaderManager, and its completion is noted in a Recorder, on whichever thread it runs; the test
 * waits for a number of calls and then inspects a copy of them. Held replies keep a transfer open
 * until the test releases it, which fixes the order of events. Short sleeps after a wait leave
 * time for a surplus callback to show itself. The last test checks when SVGOperative destroys a
 * task it has dropped.
 */
#include "foundation/svg/SVGImageLoader.h"
#include "foundation/svg/SVGImageHolder.h"

#include "platform/HttpClient.h"
#include "support/LoopbackHttpServer.h"
#include "support/Patience.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

const char* kLoaderLogo =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect width="24" height="24"/></svg>)";

// Collects completions from any thread. What it collects lives as long as
// the last completion made from it: a transfer the manager still finishes
// after a failed test has ended writes there, never into a freed test.
class Recorder {
public:
    struct Call {
        std::string tag;
        SVGNodePtr node;
        std::optional<SVGError> error;
        SVGFetchOperation operation;
    };

    // The callback captures the shared state by value and not this, so it may run after the
    // Recorder is gone. The tag tells the calls of several requests apart.
    SVGCompletion completion(std::string tag) {
        return [shared = shared_, tag](SVGNodePtr node, std::optional<SVGError> error,
                                       SVGFetchOperation operation) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->calls.push_back({tag, std::move(node), std::move(error), operation});
            shared->changed.notify_all();
        };
    }

    // Returns true as soon as at least count calls are in, counting those made before the wait
    // began, and false once the limit, adjusted by test::patience, runs out. Since more calls also
    // satisfy it, tests that need an exact number check calls().size() as well.
    bool waitFor(std::size_t count, std::chrono::milliseconds limit = 5s) {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        return shared_->changed.wait_for(lock, test::patience(limit),
                                         [&] { return shared_->calls.size() >= count; });
    }

    // Hands out a copy, so that assertions can go through the calls without the lock while other
    // threads may still be adding to them.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        return shared_->calls;
    }

private:
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<Call> calls;
    };
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

class SVGImageLoaderTest : public ::testing::Test {
protected:
    // A transfer's time limit; the default one grows with the machine's
    // patience, so that a held reply outlasts a slow test's next request.
    std::shared_ptr<LoaderManager>
    makeManager(std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
        return LoaderManager::create({cacheFolder.string(), timeout.value_or(test::patience(5s))});
    }
    // Sets the reply for a path; calling it again for the same path changes what later requests
    // get. A held reply is not sent until server.release() is called for that path.
    void serve(const std::string& path, bool held = false, int status = 200, std::string body = kLoaderLogo) {
        server.setResponse(path, {status, "image/svg+xml", std::move(body), 0ms, held, ""});
    }

    test::LoopbackHttpServer server;
    // Must stay declared above manager: members are initialised in declaration order, and
    // makeManager() reads this folder. GoogleTest builds a new fixture for each test, so every
    // test starts with a cache folder from its own makeTempDir call.
    std::filesystem::path cacheFolder = test::makeTempDir("svgcache");
    std::shared_ptr<LoaderManager> manager = makeManager();
    Recorder recorder;
};

TEST_F(SVGImageLoaderTest, TwoRequestsForOneAddressShareOneDownload) {
    serve("/logo.svg", true);
    auto first = SVGImageLoader::request(server.url("/logo.svg"), recorder.completion("first"), manager);
    ASSERT_TRUE(first.has_value());
    // Once the server has seen the request, the first transfer is under way and held, so the
    // second request has to join it instead of racing with it.
    ASSERT_TRUE(server.waitForRequests("/logo.svg", 1));
    auto second = SVGImageLoader::request(server.url("/logo.svg"), recorder.completion("second"), manager);
    ASSERT_TRUE(second.has_value());
    // Both callers get handles to the same loader.
    EXPECT_TRUE(*first == *second);
    server.release("/logo.svg");

    ASSERT_TRUE(recorder.waitFor(2));
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    // Completions run in the order in which the requests were made.
    EXPECT_EQ(calls[0].tag, "first");
    EXPECT_EQ(calls[1].tag, "second");
    for (const auto& call : calls) {
        ASSERT_NE(call.node, nullptr);
        EXPECT_EQ(call.node->source(), kLoaderLogo);
        EXPECT_EQ(call.operation, SVGFetchOperation::network);
        EXPECT_FALSE(call.error.has_value());
    }
    EXPECT_EQ(calls[0].node, calls[1].node); // one drawing, shared
    EXPECT_EQ(server.requestCount("/logo.svg"), 1);
    // A finished loader leaves the manager's registry, so a later request for this address is not
    // attached to a completed download.
    EXPECT_FALSE(manager->registeredLoader(server.url("/logo.svg")).has_value());
}

// A status from 200 to 399 whose body is no drawing is reported with that status as the code, for
// example 204 with an empty body. Outside that range the code is -999 with a fixed reason, so the
// status itself is not passed on: 400 and 500 look alike.
TEST_F(SVGImageLoaderTest, FailuresGiveTheirCodesAndReasons) {
    struct Case {
        const char* path;
        int status;
        const char* body;
        int code;
        std::string reason;
    };
    const Case cases[] = {
        {"/missing.svg", 0, nullptr, -999, "Failure when convert image"}, // the server's 404 HTML page
        {"/broken.svg", 200, "<html>not an image</html>", 200,
         "Disconnect on downloading caused by HTTPStatusCode: 200"},
        {"/empty.svg", 204, "", 204, "Disconnect on downloading caused by HTTPStatusCode: 204"},
        // The answered range runs from 200 to 399: both sides of each of its
        // bounds (an answer below 200, a server switching protocols, is none).
        {"/switching.svg", 101, "upgrade", -999, "Failure when convert image"},
        {"/choices.svg", 300, "pick one", 300, "Disconnect on downloading caused by HTTPStatusCode: 300"},
        {"/last.svg", 399, "odd", 399, "Disconnect on downloading caused by HTTPStatusCode: 399"},
        {"/bad.svg", 400, "bad request", -999, "Failure when convert image"},
        {"/error.svg", 500, "oops", -999, "Failure when convert image"},
    };
    for (const auto& c : cases) {
        // A null body means that nothing is registered for the path, and the server answers with
        // its own 404 page. The status 0 of that case is never sent.
        if (c.body != nullptr) {
            serve(c.path, false, c.status, c.body);
        }
        // A recorder for each case keeps waitFor(1) from being satisfied by the call of an earlier
        // case.
        Recorder local;
        SVGImageLoader::request(server.url(c.path), local.completion(c.path), manager);
        ASSERT_TRUE(local.waitFor(1)) << c.path;
        auto call = local.calls().front();
        EXPECT_EQ(call.node, nullptr);
        EXPECT_EQ(call.operation, SVGFetchOperation::error);
        ASSERT_TRUE(call.error.has_value());
        EXPECT_EQ(call.error->domain, SVGError::loaderDomain);
        EXPECT_EQ(call.error->code, c.code) << c.path;
        EXPECT_EQ(call.error->failureReason, c.reason) << c.path;
    }
}

// An image is a few KB; a body that inflates past the loader's limit fails
// instead of being held and parsed.
TEST_F(SVGImageLoaderTest, AnImagePastTheSizeLimitFails) {
    // The padding alone is as long as the limit, so the logo's own length takes the body over it.
    // Inserted at index 5, just after "<svg ", it is mere white space inside the tag: the document
    // stays well formed, and only its size can make it fail.
    const std::string padding(LoaderManager::Options{}.maxImageBytes, ' ');
    test::LoopbackHttpServer::Response huge{200, "image/svg+xml", std::string(kLoaderLogo).insert(5, padding),
                                            0ms, false,           ""};
    // Compressed, the run of spaces is small on the wire, so the limit has to apply to the
    // inflated bytes.
    huge.gzip = true;
    server.setResponse("/huge.svg", huge);
    SVGImageLoader::request(server.url("/huge.svg"), recorder.completion("huge"), manager);
    ASSERT_TRUE(recorder.waitFor(1, 10s));
    const auto call = recorder.calls().front();
    EXPECT_EQ(call.node, nullptr);
    ASSERT_TRUE(call.error.has_value());
    // The transfer is what fails here, not the parsing, so the error carries the transfer domain
    // and the client's own code.
    EXPECT_EQ(call.error->domain, SVGError::transferDomain);
    EXPECT_EQ(call.error->code, HttpError::dataLengthExceedsMaximum);
}

TEST_F(SVGImageLoaderTest, TransferFailuresArePassedOn) {
    // With a limit of 300 ms and a reply delayed by 3000 ms, the first request times out long
    // before the server answers.
    auto impatient = makeManager(300ms);
    server.setResponse("/slow.svg", {200, "image/svg+xml", kLoaderLogo, 3000ms, false, ""});
    SVGImageLoader::request(server.url("/slow.svg"), recorder.completion("slow"), impatient);
    SVGImageLoader::request("file:///etc/hostname", recorder.completion("file"), impatient);
    ASSERT_TRUE(recorder.waitFor(2));
    for (const auto& call : recorder.calls()) {
        ASSERT_TRUE(call.error.has_value());
        EXPECT_EQ(call.error->domain, SVGError::transferDomain);
        // The two failures may arrive in either order, so the expected code is chosen by tag and
        // not by position.
        EXPECT_EQ(call.error->code, call.tag == "slow" ? HttpError::timedOut : HttpError::unsupportedURL)
            << call.tag;
        EXPECT_EQ(call.operation, SVGFetchOperation::error);
    }
}

TEST_F(SVGImageLoaderTest, CancellingCallsEveryWaitingCallerOnce) {
    serve("/held.svg", true);
    std::string url = server.url("/held.svg");
    auto loader = SVGImageLoader::request(url, recorder.completion("a"), manager);
    SVGImageLoader::request(url, recorder.completion("b"), manager);
    // Makes sure the transfer is running when it is cancelled, with both callers waiting on the
    // one loader.
    ASSERT_TRUE(server.waitForRequests("/held.svg", 1));
    loader->cancel();

    auto calls = recorder.calls(); // on the cancelling thread, before cancel() returns
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) {
        ASSERT_TRUE(call.error.has_value());
        // A cancellation is told apart by code 0 and by a reason that names the address.
        EXPECT_EQ(call.error->code, 0);
        EXPECT_EQ(call.error->failureReason, "Cancel to request: " + url);
    }
    // A new request registered before the client's own cancellation report
    // arrives is not disturbed by that report.
    serve("/held.svg", false);
    SVGImageLoader::request(url, recorder.completion("c"), manager);
    ASSERT_TRUE(recorder.waitFor(3));
    // Leaves time for the client's late report of the cancelled transfer. With the count still at
    // 3 afterwards, "a" and "b" were not called a second time and "c" was called once.
    std::this_thread::sleep_for(100ms);
    calls = recorder.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].tag, "c");
    EXPECT_NE(calls[2].node, nullptr);
}

TEST_F(SVGImageLoaderTest, HolderSwitchingAddressCancelsTheOldDownload) {
    serve("/a.svg", true);
    serve("/b.svg");
    auto holder = SVGImageHolder::create();
    auto a = holder->loadable().request(server.url("/a.svg"), recorder.completion("A"), manager);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(server.waitForRequests("/a.svg", 1));

    // A holder waits for one address at a time. Asking for /b.svg withdraws its task from the
    // loader of /a.svg, and as no other caller is left there, that download is cancelled.
    holder->loadable().request(server.url("/b.svg"), recorder.completion("B"), manager);
    ASSERT_TRUE(recorder.waitFor(1));
    ASSERT_TRUE(recorder.waitFor(1));
    std::this_thread::sleep_for(100ms);
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 1u); // A's callback was withdrawn, not called
    EXPECT_EQ(calls[0].tag, "B");
    // The holder has taken over the very node that was passed to the callback.
    EXPECT_EQ(holder->image(), calls[0].node);
    EXPECT_EQ(a->state(), SVGLoader::State::completed); // cancelled
    EXPECT_FALSE(manager->registeredLoader(server.url("/a.svg")).has_value());
    server.release("/a.svg");
}

// Counterpart of the test above: the old download has a second caller, so when the holder moves on
// only its own callback is withdrawn and the transfer carries on.
TEST_F(SVGImageLoaderTest, OtherCallersOfTheOldAddressKeepWaiting) {
    serve("/a.svg", true);
    serve("/b.svg");
    auto holder = SVGImageHolder::create();
    auto other = SVGImageHolder::create();
    holder->loadable().request(server.url("/a.svg"), recorder.completion("holder-A"), manager);
    other->loadable().request(server.url("/a.svg"), recorder.completion("other-A"), manager);
    holder->loadable().request(server.url("/b.svg"), recorder.completion("holder-B"), manager);
    // The reply for /a.svg is still held, so this first call can only be the one for /b.svg.
    ASSERT_TRUE(recorder.waitFor(1));
    server.release("/a.svg");
    ASSERT_TRUE(recorder.waitFor(2));
    std::this_thread::sleep_for(100ms);
    std::vector<std::string> tags;
    for (const auto& call : recorder.calls()) {
        tags.push_back(call.tag);
        EXPECT_NE(call.node, nullptr) << call.tag;
    }
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<std::string>{"holder-B", "other-A"}));
    // The other holder still gets its image, although the download was first requested by a holder
    // that has since left.
    EXPECT_NE(other->image(), nullptr);
}

// A loader keeps one task per owner. Asking again for the same address swaps the callback without
// starting a second download, so "old" is never called and the server counts one request.
TEST_F(SVGImageLoaderTest, TheSameOwnerAskingAgainReplacesItsCallback) {
    serve("/logo.svg", true);
    auto holder = SVGImageHolder::create();
    holder->loadable().request(server.url("/logo.svg"), recorder.completion("old"), manager);
    ASSERT_TRUE(server.waitForRequests("/logo.svg", 1));
    holder->loadable().request(server.url("/logo.svg"), recorder.completion("new"), manager);
    server.release("/logo.svg");
    ASSERT_TRUE(recorder.waitFor(1));
    std::this_thread::sleep_for(100ms);
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tag, "new");
    EXPECT_EQ(server.requestCount("/logo.svg"), 1);
}

TEST_F(SVGImageLoaderTest, CachedImagesAnswerAtOnceAndSurviveANewManager) {
    serve("/logo.svg");
    auto holder = SVGImageHolder::create();
    // A returned loader means that a download was started; an answer from the cache returns none,
    // as the requests below show.
    ASSERT_TRUE(
        holder->loadable().request(server.url("/logo.svg"), recorder.completion("download"), manager));
    ASSERT_TRUE(recorder.waitFor(1));

    // From memory (or the freshly written file) in this manager...
    auto again = holder->loadable().request(server.url("/logo.svg"), recorder.completion("memory"), manager);
    EXPECT_FALSE(again.has_value());
    // Checked without waiting, because a cached answer runs the callback before request() returns.
    ASSERT_EQ(recorder.calls().size(), 2u);
    EXPECT_EQ(recorder.calls()[1].operation, SVGFetchOperation::disk);

    // ...and from the file in a new one, before the request returns.
    SVGDisk::waitForPendingWrites();
    // The new manager shares only the cache folder with this one, so its answer has to come from
    // the file. That is why pending writes are awaited first.
    manager.reset();
    auto fresh = makeManager();
    auto newHolder = SVGImageHolder::create();
    auto fromDisk =
        newHolder->loadable().request(server.url("/logo.svg"), recorder.completion("disk"), fresh);
    EXPECT_FALSE(fromDisk.has_value());
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].operation, SVGFetchOperation::disk);
    ASSERT_NE(calls[2].node, nullptr);
    EXPECT_EQ(calls[2].node->source(), kLoaderLogo);
    EXPECT_EQ(newHolder->image(), calls[2].node);
    // Three answers, but only the first one reached the server.
    EXPECT_EQ(server.requestCount("/logo.svg"), 1);
}

// A body that does not parse must not be cached or leave its loader registered; otherwise the
// second request would get the old failure again instead of the corrected image.
TEST_F(SVGImageLoaderTest, AFinishedDownloadThatDidNotParseIsFetchedAgain) {
    serve("/later.svg", false, 200, "<html>not yet</html>");
    SVGImageLoader::request(server.url("/later.svg"), recorder.completion("first"), manager);
    ASSERT_TRUE(recorder.waitFor(1));
    serve("/later.svg");
    SVGImageLoader::request(server.url("/later.svg"), recorder.completion("second"), manager);
    ASSERT_TRUE(recorder.waitFor(2));
    EXPECT_EQ(server.requestCount("/later.svg"), 2);
    EXPECT_NE(recorder.calls()[1].node, nullptr);
}

TEST_F(SVGImageLoaderTest, CallbacksOfAGoneOwnerAreNotRun) {
    serve("/logo.svg", true);
    auto holder = SVGImageHolder::create();
    holder->loadable().request(server.url("/logo.svg"), recorder.completion("gone"), manager);
    // This request has no owner that could go away, so the download still has a caller after the
    // holder is destroyed, and its callback shows when the transfer has finished.
    SVGImageLoader::request(server.url("/logo.svg"), recorder.completion("ownerless"), manager);
    ASSERT_TRUE(server.waitForRequests("/logo.svg", 1));
    // The loader does not keep the owner alive. When the reply comes, the holder's task finds its
    // owner gone and its callback is skipped.
    holder.reset();
    server.release("/logo.svg");
    ASSERT_TRUE(recorder.waitFor(1));
    std::this_thread::sleep_for(100ms);
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tag, "ownerless");
}

// The text is taken as not yet encoded, so a percent sign is encoded too: "a%20b" becomes
// "a%2520b". The "#" becomes "%23" and so belongs to the path instead of starting a fragment,
// while "?", "=" and "&" keep their meaning. Text that is empty or has no scheme gives no address.
TEST_F(SVGImageLoaderTest, StringAddressesArePercentEncoded) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1/a b.svg", "http://127.0.0.1/a%20b.svg"},
        {"http://127.0.0.1/a%20b.svg", "http://127.0.0.1/a%2520b.svg"},
        {"http://127.0.0.1/a.svg#x", "http://127.0.0.1/a.svg%23x"},
        {"http://127.0.0.1/q?s=1&t=\xC3\xA9", "http://127.0.0.1/q?s=1&t=%C3%A9"},
        {"", std::nullopt},
        {"no scheme at all", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loaderURLFromString(c.text), c.expected) << c.text;
    }
    // No address: no request and no callback.
    auto holder = SVGImageHolder::create();
    EXPECT_FALSE(holder->loadable().request("", recorder.completion("none"), manager).has_value());
    EXPECT_FALSE(SVGImageLoader::request("", recorder.completion("none"), manager).has_value());
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_FALSE(holder->loaderURL().has_value());

    // Registered under the encoded path, since that is what the request for "/a b.svg" puts on the
    // wire.
    serve("/a%20b.svg");
    holder->loadable().request("http://127.0.0.1:" + std::to_string(server.port()) + "/a b.svg",
                               recorder.completion("spaced"), manager);
    ASSERT_TRUE(recorder.waitFor(1));
    EXPECT_NE(recorder.calls()[0].node, nullptr);
}

// A task replaced or removed goes after the operative's lock: a caller's
// capture that reads the waiting tasks from another thread as it goes (the
// last hold on the caller's view, say) gets its answer instead of waiting for
// ever.
TEST(SVGOperativeDeathTest, AReplacedOrRemovedTaskGoesAfterTheOperativesLock) {
    // This style starts the test program afresh for the child process instead of only forking it,
    // which matters when other threads may be running at the fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct ReadsTheTasksAsItGoes {
        SVGOperative* operative = nullptr;
        std::size_t* seen = nullptr;
        // The read happens on a second thread and is joined here, so if the operative still held
        // its lock during this destructor, both threads would wait for good.
        ~ReadsTheTasksAsItGoes() {
            std::thread reader([this] { *seen = operative->tasks().size(); });
            reader.join();
        }
    };
    // Moves the only reference into the callback, so the destructor runs exactly when the task is
    // destroyed and stores the number of tasks it saw in seen.
    const auto taskOf = [](const std::shared_ptr<const void>& owner, SVGOperative& operative,
                           std::size_t& seen) {
        auto held = std::make_shared<ReadsTheTasksAsItGoes>();
        held->operative = &operative;
        held->seen = &seen;
        return std::make_shared<SVGTask>(
            owner, [held = std::move(held)](SVGNodePtr, std::optional<SVGError>, SVGFetchOperation) {});
    };
    // Tasks are matched by owner, so the second update replaces the first task, whose destructor
    // already sees the new one: afterReplace is 1. Removal goes through yet another task of that
    // owner and drops the second one, which then sees an empty list: afterRemove is 0. The exit
    // code is 0 only if both hold and no task is left.
    EXPECT_EXIT(
        {
            alarm(30); // a task that waits for the lock it dies under fails as SIGALRM
            SVGOperative operative;
            const auto owner = std::make_shared<int>(1);
            std::size_t afterReplace = 0;
            std::size_t afterRemove = 0;
            std::size_t unused = 0;
            operative.update(taskOf(owner, operative, afterReplace));
            // The same owner's newer task takes the first one's place.
            operative.update(taskOf(owner, operative, afterRemove));
            operative.remove(taskOf(owner, operative, unused));
            std::_Exit(afterReplace == 1 && afterRemove == 0 && operative.tasks().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
