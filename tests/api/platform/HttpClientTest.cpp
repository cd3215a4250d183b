/*
 * Drives the HTTP client against a loopback server and checks how transfers end: with a response,
 * a refusal, a time-out, a cancellation or a body over its limit. Most tests go through fetch,
 * which starts one task, blocks until its completion handler fires and returns an Outcome filled
 * in by the handlers on the client's thread. The last tests cover loading libcurl and a client
 * that has none.
 */
#include "platform/HttpClient.h"

#include "platform/CurlLibrary.h"
#include "support/LoopbackHttpServer.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// The starting values are ones a finished transfer must change or keep on purpose: status -1 means
// no report came, and onClientThread starts true because each callback can only turn it false.
struct Outcome {
    long status = -1;
    std::optional<HttpError> error;
    std::string body;
    bool onClientThread = true;
    int completions = 0;
};

// A request that accepts any body these tests serve.
HttpRequest get(std::string url, std::chrono::milliseconds timeout = 60s, bool reload = false) {
    // 1 << 20 is 1,048,576 bytes; tests of the limit itself build their HttpRequest directly with
    // 4096.
    HttpRequest request(std::move(url), 1 << 20);
    request.timeout = timeout;
    request.reloadIgnoringCache = reload;
    return request;
}

// Runs one transfer and waits for its completion.
Outcome fetch(HttpClient& client, HttpRequest request, bool cancelAtOnce = false) {
    // Shared with the handlers, so a callback that comes after fetch has returned still writes to
    // a living object.
    auto outcome = std::make_shared<Outcome>();
    std::promise<void> done;
    HttpHandlers handlers;
    handlers.onData = [outcome, &client](std::string_view bytes) {
        outcome->body.append(bytes);
        outcome->onClientThread = outcome->onClientThread && client.isCurrent();
    };
    handlers.onComplete = [outcome, &done, &client](long status, std::optional<HttpError> error) {
        outcome->status = status;
        outcome->error = std::move(error);
        outcome->onClientThread = outcome->onClientThread && client.isCurrent();
        // A second set_value on the promise would throw, so later completions are just counted and
        // show up as completions above 1.
        if (++outcome->completions == 1) {
            done.set_value();
        }
    };
    auto task = client.dataTask(std::move(request), std::move(handlers));
    // A new task does nothing until resume, which leaves room to cancel it before it starts.
    EXPECT_EQ(task->state(), HttpTask::State::suspended);
    task->resume();
    if (cancelAtOnce) {
        task->cancel();
    }
    EXPECT_EQ(done.get_future().wait_for(test::patience(10s)), std::future_status::ready);
    EXPECT_EQ(task->state(), HttpTask::State::completed);
    task->cancel(); // after completion: nothing more is reported
    // Gives a wrong second completion time to arrive and be counted before the outcome is copied
    // out.
    std::this_thread::sleep_for(20ms);
    return *outcome;
}

class HttpClientTest : public ::testing::Test {
protected:
    // Declared before the client, so it is destroyed after it: the server outlives any transfer
    // the client still has to end.
    test::LoopbackHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, BodyStatusAndThreadOfTheReport) {
    server.setResponse("/logo.svg", {200, "image/svg+xml", "<svg/>", 0ms, false, ""});
    Outcome ok = fetch(client, get(server.url("/logo.svg")));
    EXPECT_EQ(ok.status, 200);
    EXPECT_FALSE(ok.error.has_value());
    EXPECT_EQ(ok.body, "<svg/>");
    EXPECT_TRUE(ok.onClientThread);
    EXPECT_EQ(ok.completions, 1);

    // An HTTP error status is a response, not a transfer error.
    Outcome missing = fetch(client, get(server.url("/missing")));
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.error.has_value());
    EXPECT_NE(missing.body.find("Not Found"), std::string::npos);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetched) {
    // Text that is no URL at all, even an empty one, is reported through the completion handler
    // with the same code as a foreign scheme.
    for (const char* url :
         {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url", ""}) {
        Outcome refused = fetch(client, get(url));
        ASSERT_TRUE(refused.error.has_value()) << url;
        EXPECT_EQ(refused.error->code, HttpError::unsupportedURL) << url;
        EXPECT_TRUE(refused.body.empty());
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(HttpClient::isAllowedScheme("HTTPS://example.com/a"));
    EXPECT_FALSE(HttpClient::isAllowedScheme("file:/tmp/x"));
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
    server.setResponse("/logo.svg", {200, "image/svg+xml", "<svg/>", 0ms, false, ""});
    // The last value of a response is the address it redirects to.
    server.setResponse("/moved", {302, "text/plain", "", 0ms, false, server.url("/logo.svg")});
    Outcome followed = fetch(client, get(server.url("/moved")));
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "<svg/>");

    // The first address is plain http and passes, so this refusal can come only from checking the
    // redirect's target as well. The search for "root:" shows that no content of the local file
    // reached the body.
    server.setResponse("/to-file", {302, "text/plain", "", 0ms, false, "file:///etc/passwd"});
    Outcome refused = fetch(client, get(server.url("/to-file")));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code, HttpError::unsupportedURL);
    EXPECT_EQ(refused.body.find("root:"), std::string::npos);
}

TEST_F(HttpClientTest, TimeOutAndCancellation) {
    // Held until the test lets it go: only the request's own limit can end
    // the fetch, however slow the machine.
    server.setResponse("/slow", {200, "image/svg+xml", "<svg/>", 0ms, true, ""});
    Outcome late = fetch(client, get(server.url("/slow"), 300ms));
    ASSERT_TRUE(late.error.has_value());
    EXPECT_EQ(late.error->code, HttpError::timedOut);
    EXPECT_TRUE(late.body.empty());
    server.release("/slow");

    server.setResponse("/held", {200, "image/svg+xml", "<svg/>", 0ms, true, ""});
    // The server holds its answer, so the transfer cannot finish with 200 before the cancel takes
    // effect.
    Outcome cancelled = fetch(client, get(server.url("/held")), true);
    ASSERT_TRUE(cancelled.error.has_value());
    EXPECT_EQ(cancelled.error->code, HttpError::cancelled);
    server.release("/held");
}

TEST_F(HttpClientTest, AClosedPortFailsToConnect) {
    std::string url;
    {
        // Lives just long enough to provide an address; once the block ends nothing listens on
        // that port, and the connection is refused.
        test::LoopbackHttpServer gone;
        url = gone.url("/x");
    }
    Outcome refused = fetch(client, get(url, 2000ms));
    ASSERT_TRUE(refused.error.has_value());
    EXPECT_EQ(refused.error->code, HttpError::cannotConnectToHost);
}

TEST_F(HttpClientTest, CancellingASuspendedTaskReportsOnce) {
    std::promise<int> done;
    HttpHandlers handlers;
    handlers.onComplete = [&done](long, std::optional<HttpError> error) {
        // 0 stands for a completion without an error, so it cannot be mistaken for the cancelled
        // code expected below.
        done.set_value(error ? error->code : 0);
    };
    auto task = client.dataTask(get(server.url("/never")), std::move(handlers));
    task->cancel();
    // The promise keeps its value, so taking the future after the completion may already have run
    // loses nothing.
    auto result = done.get_future();
    ASSERT_EQ(result.wait_for(test::patience(5s)), std::future_status::ready);
    EXPECT_EQ(result.get(), HttpError::cancelled);
    task->resume(); // a finished task does not start
    // A request sent by mistake needs time to reach the server, or the count of 0 would prove
    // nothing.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(server.requestCount("/never"), 0);
}

TEST_F(HttpClientTest, ReloadAsksCachesForAFreshAnswer) {
    server.setResponse("/ip", {200, "text/plain", "1.2.3.4", 0ms, false, ""});
    fetch(client, get(server.url("/ip"), 2000ms, true));
    // The search text is lower case because the server's record of the headers is matched that
    // way.
    EXPECT_NE(server.lastHeaders("/ip").find("cache-control: no-cache"), std::string::npos);
}

// The limit counts the bytes as delivered, after gzip has been inflated: a
// tiny compressed body cannot make the client hold more than asked for.
TEST_F(HttpClientTest, ABodyPastTheLimitEndsTheTransfer) {
    // Exactly the limit used below: 4096 bytes must pass, and "/over" with 4097 must fail.
    const std::string exact(4096, 'x');
    server.setResponse("/exact", {200, "text/plain", exact, 0ms, false, ""});
    server.setResponse("/over", {200, "text/plain", exact + "y", 0ms, false, ""});
    // 20 << 20 is 20,971,520 spaces, 5120 times the limit once inflated.
    test::LoopbackHttpServer::Response bomb{200, "text/plain", std::string(20 << 20, ' '), 0ms, false, ""};
    bomb.gzip = true; // about 20 KB on the wire
    server.setResponse("/bomb", bomb);
    test::LoopbackHttpServer::Response small{200, "text/plain", exact, 0ms, false, ""};
    small.gzip = true;
    server.setResponse("/small-gzip", small);

    Outcome fits = fetch(client, HttpRequest(server.url("/exact"), 4096));
    EXPECT_FALSE(fits.error.has_value());
    EXPECT_EQ(fits.body, exact);
    // Shows that compression alone is no reason for refusal: the inflated body is exactly 4096
    // bytes.
    Outcome inflated = fetch(client, HttpRequest(server.url("/small-gzip"), 4096));
    EXPECT_FALSE(inflated.error.has_value());
    EXPECT_EQ(inflated.body, exact);

    for (const char* path : {"/over", "/bomb"}) {
        Outcome refused = fetch(client, HttpRequest(server.url(path), 4096));
        ASSERT_TRUE(refused.error.has_value()) << path;
        EXPECT_EQ(refused.error->code, HttpError::dataLengthExceedsMaximum) << path;
        // Bytes delivered before the limit was hit may remain in the body, but never more than the
        // limit.
        EXPECT_LE(refused.body.size(), 4096u) << path;
        EXPECT_EQ(refused.completions, 1) << path;
    }
}

// libcurl is loaded with the first transfer or address parsed, not with the
// program: the system's has every function the client calls. Where it cannot
// be loaded (or is not libcurl), that is said once and nothing is loaded.
TEST(CurlLibraryTest, LoadsTheSystemsLibcurlAndRefusesOtherFiles) {
    EXPECT_NE(curlLibrary(), nullptr);
    // A repeated call gives the same table, not a second load.
    EXPECT_EQ(curlLibrary(), curlLibrary());

    // One file does not exist; the other is a real library that lacks libcurl's functions, so it
    // fails at the symbol lookup instead.
    const struct {
        const char* file;
        const char* said;
    } refused[] = {
        {"/nonexistent/libcurl.so.4", "Outside services are off: libcurl did not load"},
        {"libz.so.1", "has no curl_global_init"},
    };
    for (const auto& row : refused) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(loadCurlLibrary(row.file), nullptr) << row.file;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
        // One newline means one line was written for the failed load.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

// Without libcurl a client still answers every transfer, on its own thread,
// with an error, and ends as any client does.
TEST(CurlLibraryTest, WithoutLibcurlEveryTransferEndsWithAnError) {
    test::LoopbackHttpServer server;
    server.setResponse("/logo.svg", {200, "image/svg+xml", "<svg/>", 0ms, false, ""});
    // The null second argument takes the place of the loaded library.
    HttpClient client("quantelo.http.test", nullptr);
    // The second run shows that the client's thread survives the first failure and goes on
    // answering.
    for (int run = 0; run < 2; ++run) {
        Outcome outcome = fetch(client, get(server.url("/logo.svg")));
        // 0 rather than the initial -1: the completion handler did report, with no HTTP status to
        // give.
        EXPECT_EQ(outcome.status, 0);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_EQ(outcome.error->code, HttpError::unknown);
        EXPECT_NE(outcome.error->message.find("libcurl did not load"), std::string::npos);
        EXPECT_TRUE(outcome.body.empty());
        EXPECT_TRUE(outcome.onClientThread);
        EXPECT_EQ(outcome.completions, 1);
    }
}

} // namespace
} // namespace quantelo
