#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// A failed transfer. Codes follow the usual URL-loading error numbers so that
// callers can tell a cancellation or a time-out from other failures.
struct HttpError {
    static constexpr int unknown = -1;
    static constexpr int cancelled = -999;
    static constexpr int badURL = -1000;
    static constexpr int timedOut = -1001;
    static constexpr int unsupportedURL = -1002;
    static constexpr int cannotFindHost = -1003;
    static constexpr int cannotConnectToHost = -1004;
    static constexpr int networkConnectionLost = -1005;
    // The body grew past the request's maxBodyBytes.
    static constexpr int dataLengthExceedsMaximum = -1103;

    int code = unknown;
    std::string message;
};

struct HttpRequest {
    // Every request states the largest body it accepts.
    HttpRequest(std::string address, std::size_t maxBody) : url(std::move(address)), maxBodyBytes(maxBody) {}

    std::string url;
    // The largest body accepted, counted as delivered to onData, that is after
    // any content decoding (a small gzip body can inflate enormously). The
    // client stops reading at the first piece that would go past it and ends
    // the transfer with `dataLengthExceedsMaximum`; that piece is not delivered.
    std::size_t maxBodyBytes;
    // The whole transfer (connecting included) must end within this time.
    std::chrono::milliseconds timeout{std::chrono::seconds(60)};
    // Asks every cache on the way for a fresh answer.
    bool reloadIgnoringCache = false;
};

// What a transfer reports, always on the client's own thread, one call at a
// time: the body in pieces as it arrives, then exactly one completion. The
// completion gets the HTTP status (0 when no response came) and the error, if
// any; an HTTP error status is a response, not an error.
struct HttpHandlers {
    std::function<void(std::string_view bytes)> onData;
    std::function<void(long status, std::optional<HttpError> error)> onComplete;
};

class HttpClientCore;
struct CurlLibrary;

// One transfer. It is made suspended; resume() starts it. cancel() ends it at
// any time with a `cancelled` error (also before it started); after the
// completion, nothing more is reported and cancel() does nothing.
class HttpTask : public std::enable_shared_from_this<HttpTask> {
public:
    enum class State { suspended, running, canceling, completed };

    const std::string& url() const { return request_.url; }
    State state() const;
    void resume();
    void cancel();

private:
    friend class HttpClientCore;
    struct CurlLibrary;
    friend class HttpClient;
    HttpTask(std::shared_ptr<HttpClientCore> core, HttpRequest request, HttpHandlers handlers);

    std::weak_ptr<HttpClientCore> core_;
    const HttpRequest request_;
    HttpHandlers handlers_; // touched only on the client's thread after creation
    std::atomic<State> state_{State::suspended};
};

// HTTP and HTTPS transfers over libcurl, on a thread of the client's own: the
// caller's thread never waits for the network. Only http and https addresses
// are fetched (redirects included); any other scheme, such as file:, ends the
// transfer with `unsupportedURL`. Destroying the client stops its thread and
// drops unfinished transfers without reporting them; so does the library's
// shutdown at exit, for every client still alive.
class HttpClient {
public:
    explicit HttpClient(std::string label = "quantelo.http");
    // A client over the given libcurl functions; with none (null), every
    // transfer ends with an error, as when libcurl cannot be loaded.
    HttpClient(std::string label, const CurlLibrary* curl);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpTask> dataTask(HttpRequest request, HttpHandlers handlers);

    // Whether the calling thread is the client's thread (inside a callback).
    bool isCurrent() const;

    // Whether the address's scheme is http or https (either letter case).
    static bool isAllowedScheme(std::string_view url);
    // Whether the text is an absolute address with a scheme of any kind (not
    // only http and https) that the client's URL parser accepts.
    static bool isAbsoluteURL(std::string_view text);

private:
    std::shared_ptr<HttpClientCore> core_;
};

} // namespace quantelo
