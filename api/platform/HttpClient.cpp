/*
 * Fetches http and https addresses with libcurl, all transfers of one client on that client's own
 * thread. A task's resume() and cancel() only queue a command and wake the thread, which starts or
 * drops the transfer, drives libcurl and calls the handlers. A task therefore ends through
 * finish(), which reports completion once, unless the client stops first. A registry of the
 * running clients lets the library's shutdown end their threads. The two address checks at the end
 * use libcurl's parser and need no client.
 */
#include "platform/HttpClient.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/CurlLibrary.h"
#include "platform/LibraryShutdown.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>
#include <vector>

namespace quantelo {

namespace {

// Prefers the text libcurl wrote into the transfer's error buffer and falls back to the general
// text for the code when the buffer is empty. Codes without a case become `unknown` but keep their
// message.
HttpError errorFor(const CurlLibrary& curl, CURLcode code, const char* detail) {
    std::string message = detail != nullptr && detail[0] != '\0' ? detail : curl.curl_easy_strerror(code);
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return {HttpError::timedOut, message};
    case CURLE_UNSUPPORTED_PROTOCOL: return {HttpError::unsupportedURL, message};
    case CURLE_URL_MALFORMAT: return {HttpError::badURL, message};
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return {HttpError::cannotFindHost, message};
    case CURLE_COULDNT_CONNECT: return {HttpError::cannotConnectToHost, message};
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return {HttpError::networkConnectionLost, message};
    default: return {HttpError::unknown, message};
    }
}

} // namespace

// The client's thread and its curl multi handle. Tasks reach it through
// commands queued under the mutex; everything else belongs to the thread.
// Without libcurl (curl_ null) the thread ends every transfer it is given
// with an error.
class HttpClientCore : public std::enable_shared_from_this<HttpClientCore> {
public:
    HttpClientCore(std::string label, const CurlLibrary* curl)
        : label_(std::move(label)), curl_(curl), multi_(curl ? curl->curl_multi_init() : nullptr) {}

    // The thread holds a shared pointer to this object, so by now it has ended or never started,
    // and the handles can be touched without a lock. Easy handles go before the Transfer records,
    // whose header lists and error buffers they still point to.
    ~HttpClientCore() {
        if (curl_ == nullptr) {
            return;
        }
        for (auto& [easy, transfer] : transfers_) {
            curl_->curl_multi_remove_handle(multi_, easy);
            curl_->curl_easy_cleanup(easy);
        }
        curl_->curl_multi_cleanup(multi_);
    }

    // Starts the thread, unless the library has shut down already: then the
    // client never runs a transfer.
    void start() {
        auto& registry = clientRegistry();
        // Held until the thread is stored, so a shutdown either sees this client in the registry
        // or has already set the flag read here.
        MutexLock lock(registry.mutex);
        if (registry.shutDown) {
            MutexLock stateLock(mutex_);
            stopping_ = true;
            return;
        }
        registry.add(shared_from_this());
        MutexLock threadLock(threadMutex_);
        // The thread's own reference keeps the core alive until run() returns, even when a handler
        // releases the client.
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
    }

    // Ends the thread and waits for it (from the thread itself: lets it go).
    // Called by the client's destructor and by the library's shutdown,
    // whichever comes first; the other finds nothing left to do.
    void stop() {
        {
            MutexLock lock(mutex_);
            stopping_ = true;
        }
        wakeUp();
        // A handler may destroy its own client. A thread cannot join itself, so it is detached and
        // leaves run() at the next check of stopping_, after the commands and results already in
        // hand.
        if (isCurrent()) {
            // When the lock is taken, the shutdown is joining this thread already.
            if (threadMutex_.try_lock()) {
                if (thread_.joinable()) {
                    thread_.detach();
                }
                threadMutex_.unlock();
            }
            return;
        }
        MutexLock threadLock(threadMutex_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    // Before run() stores its id, threadId_ holds the id of no thread, so this answers false
    // everywhere.
    bool isCurrent() const { return std::this_thread::get_id() == threadId_.load(); }

    enum class Command { resume, cancel };

    // Commands keep their order, so a resume followed by a cancel is begun and then cancelled.
    // Once the client is stopping, a command is dropped and its task's handlers are not called.
    void post(std::shared_ptr<HttpTask> task, Command command) {
        {
            MutexLock lock(mutex_);
            if (stopping_) {
                return;
            }
            commands_.emplace_back(std::move(task), command);
        }
        wakeUp();
    }

private:
    // What one running transfer needs at a stable address: libcurl keeps raw pointers to this
    // record and its error buffer. It also holds the task, so a caller may let go of a task that
    // is under way.
    struct Transfer {
        explicit Transfer(const CurlLibrary& library) : curl(library) {}
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        ~Transfer() { curl.curl_slist_free_all(headers); }

        const CurlLibrary& curl;
        std::shared_ptr<HttpTask> task;
        std::size_t received = 0;
        bool tooLarge = false;
        curl_slist* headers = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // A libcurl wake-up sent while the thread is not polling makes its next poll return at once,
    // so a command queued just before the poll is not left waiting. Without libcurl the thread
    // sleeps on the condition variable instead.
    void wakeUp() {
        if (curl_ != nullptr) {
            curl_->curl_multi_wakeup(multi_);
        } else {
            MutexLock lock(mutex_);
            commandsChanged_.notify_all();
        }
    }

    static size_t onBody(char* data, size_t size, size_t count, void* context) {
        auto* transfer = static_cast<Transfer*>(context);
        size_t length = size * count;
        HttpTask& task = *transfer->task;
        // `received` never exceeds the limit, so the subtraction cannot wrap. With a limit of 100
        // and 80 received, a piece of 20 is still delivered, while one of 21 ends the transfer and
        // none of it is handed on.
        if (length > task.request_.maxBodyBytes - transfer->received) {
            // Stops the transfer: curl fails it with a write error.
            transfer->tooLarge = true;
            return 0;
        }
        transfer->received += length;
        // After cancel() the state is no longer running: the bytes are still counted, but the
        // handler does not see them.
        if (task.state_ == HttpTask::State::running && task.handlers_.onData) {
            task.handlers_.onData(std::string_view(data, length));
        }
        return length;
    }

    // Marks the task completed and takes its handlers away before calling one, so a cancel issued
    // from inside the handler finds nothing left to end. Whatever the handlers captured is
    // released when this returns.
    static void finish(HttpTask& task, long status, std::optional<HttpError> error) {
        task.state_ = HttpTask::State::completed;
        HttpHandlers handlers = std::move(task.handlers_);
        task.handlers_ = {};
        if (handlers.onComplete) {
            handlers.onComplete(status, std::move(error));
        }
    }

    // Only a suspended task starts, so a second resume, or one after a cancel, does nothing.
    // Refusals are reported through onComplete with status 0, on this thread like all other
    // results.
    void begin(const std::shared_ptr<HttpTask>& task) {
        if (task->state_ != HttpTask::State::suspended) {
            return;
        }
        if (!HttpClient::isAllowedScheme(task->url())) {
            finish(*task, 0,
                   HttpError{HttpError::unsupportedURL,
                             "Only http and https addresses are fetched: " + task->url()});
            return;
        }
        if (curl_ == nullptr) {
            finish(*task, 0, HttpError{HttpError::unknown, "No transfer runs: libcurl did not load"});
            return;
        }
        const CurlLibrary& curl = *curl_;
        CURL* easy = curl.curl_easy_init();
        auto transfer = std::make_unique<Transfer>(curl);
        transfer->task = task;
        const HttpRequest& request = task->request_;
        curl.curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // The check above sees only the first address; this holds redirects to the same two
        // schemes.
        curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // Keeps libcurl from using signals for its timeouts, which would disturb a process with
        // several threads.
        curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Limits the whole transfer, redirects included, so a long body must also arrive within
        // this time.
        curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl.curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl.curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quantelo");
        curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientCore::onBody);
        curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl.curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (request.reloadIgnoringCache) {
            // The request refers to this list without copying it; the Transfer frees it after the
            // easy handle is gone.
            transfer->headers = curl.curl_slist_append(nullptr, "Cache-Control: no-cache");
            transfer->headers = curl.curl_slist_append(transfer->headers, "Pragma: no-cache");
            curl.curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        }
        // Set before the handle is added, as onBody() passes data on only for a running task.
        task->state_ = HttpTask::State::running;
        CURLMcode added = curl.curl_multi_add_handle(multi_, easy);
        if (added != CURLM_OK) {
            curl.curl_easy_cleanup(easy);
            finish(*task, 0, HttpError{HttpError::unknown, curl.curl_multi_strerror(added)});
            return;
        }
        transfers_.emplace(easy, std::move(transfer));
    }

    // Ends a task in any state but completed: a suspended one has no transfer and is only
    // reported, a running one is first taken out of libcurl so that no further data arrives.
    void cancel(const std::shared_ptr<HttpTask>& task) {
        if (task->state_ == HttpTask::State::completed) {
            return;
        }
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->second->task == task) {
                curl_->curl_multi_remove_handle(multi_, it->first);
                // Before the erase, which frees the buffers this handle points to.
                curl_->curl_easy_cleanup(it->first);
                transfers_.erase(it);
                break;
            }
        }
        finish(*task, 0, HttpError{HttpError::cancelled, "cancelled"});
    }

    // Reports the transfers libcurl has finished. An HTTP error status is not a failure here: a
    // 404 whose body arrives gives status 404 and no error.
    void collectFinished() {
        const CurlLibrary& curl = *curl_;
        int queued = 0;
        while (CURLMsg* message = curl.curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            // Copied out now, because the message is no longer valid once its handle is removed
            // from the multi handle.
            CURLcode result = message->data.result;
            auto found = transfers_.find(easy);
            if (found == transfers_.end()) {
                continue;
            }
            // Taken out of the map before the handler runs, while this local owner keeps the task
            // and the error text alive until the report is made.
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            transfers_.erase(found);
            long status = 0;
            curl.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            std::optional<HttpError> error;
            // Tested first: libcurl itself reports only a write error for a body that was cut off.
            if (transfer->tooLarge) {
                error = HttpError{HttpError::dataLengthExceedsMaximum,
                                  "The body is larger than " +
                                      std::to_string(transfer->task->request_.maxBodyBytes) + " bytes"};
            } else if (result != CURLE_OK) {
                error = errorFor(curl, result, transfer->errorText);
            }
            curl.curl_multi_remove_handle(multi_, easy);
            curl.curl_easy_cleanup(easy);
            if (transfer->task->state_ != HttpTask::State::completed) {
                finish(*transfer->task, status, std::move(error));
            }
        }
    }

    // Each round takes the queued commands, carries them out, lets libcurl work, reports what
    // ended and then waits. stopping_ is read once per round.
    void run() {
        threadId_ = std::this_thread::get_id();
        for (;;) {
            std::deque<std::pair<std::shared_ptr<HttpTask>, Command>> commands;
            {
                MutexLock lock(mutex_);
                if (stopping_) {
                    break;
                }
                // Taken in one step so that commands and their handlers run without the lock; a
                // handler can then post further commands, which wait for the next round.
                commands.swap(commands_);
            }
            for (auto& [task, command] : commands) {
                if (command == Command::resume) {
                    begin(task);
                } else {
                    cancel(task);
                }
            }
            if (curl_ == nullptr) {
                MutexLock lock(mutex_);
                while (!stopping_ && commands_.empty()) {
                    lock.wait(commandsChanged_);
                }
                continue;
            }
            int running = 0;
            curl_->curl_multi_perform(multi_, &running);
            collectFinished();
            // Returns early on socket activity or a wake-up; otherwise it waits up to 50 ms with
            // transfers under way and up to a second without.
            curl_->curl_multi_poll(multi_, nullptr, 0, transfers_.empty() ? 1000 : 50, nullptr);
        }
        // Unfinished transfers are dropped unreported; their handlers may
        // belong to objects that are going away with the client.
        for (auto& [easy, transfer] : transfers_) {
            transfer->task->handlers_ = {};
        }
    }

    // The clients whose threads may still run, for the library's shutdown.
    struct Registry {
        Mutex mutex;
        bool shutDown GUARDED_BY(mutex) = false;
        std::vector<std::weak_ptr<HttpClientCore>> cores GUARDED_BY(mutex);

        // Drops the entries of clients already gone, so the list does not grow with every client
        // made.
        void add(const std::shared_ptr<HttpClientCore>& core) REQUIRES(mutex) {
            std::erase_if(cores, [](const std::weak_ptr<HttpClientCore>& c) { return c.expired(); });
            cores.push_back(core);
        }
    };

    static Registry& clientRegistry() {
        // Never destroyed: clients are made and released up to the very end.
        static Registry* instance = [] {
            auto* r = new Registry;
            // When the shutdown does not accept the stop function, the registry starts out shut
            // down and no client gets a thread.
            const bool kept = LibraryShutdown::addStop(&HttpClientCore::stopAll);
            MutexLock lock(r->mutex);
            r->shutDown = !kept;
            return r;
        }();
        return *instance;
    }

    // The library's shutdown: every client's thread ends; unfinished
    // transfers are dropped unreported, as when a client is destroyed.
    static void stopAll() {
        auto& registry = clientRegistry();
        // Strong references, so each core outlives its stop() even if its client is released
        // meanwhile.
        std::vector<std::shared_ptr<HttpClientCore>> cores;
        {
            MutexLock lock(registry.mutex);
            registry.shutDown = true;
            for (const auto& weak : registry.cores) {
                if (auto core = weak.lock()) {
                    cores.push_back(std::move(core));
                }
            }
            registry.cores.clear();
        }
        // Done without the registry's lock: stop() waits for the thread, and a handler there may
        // be creating a client, which needs that lock.
        for (const auto& core : cores) {
            core->stop();
        }
    }

    const std::string label_;
    const CurlLibrary* const curl_;
    CURLM* const multi_;
    Mutex threadMutex_;
    std::thread thread_ GUARDED_BY(threadMutex_);
    std::atomic<std::thread::id> threadId_{};
    Mutex mutex_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::deque<std::pair<std::shared_ptr<HttpTask>, Command>> commands_ GUARDED_BY(mutex_);
    std::condition_variable commandsChanged_;
    // Used by the client's thread alone, and by the destructor once that thread has ended; hence
    // no lock.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

// Keeps only a weak reference to the core, so a task held by a caller does not keep its client
// alive.
HttpTask::HttpTask(std::shared_ptr<HttpClientCore> core, HttpRequest request, HttpHandlers handlers)
    : core_(core), request_(std::move(request)), handlers_(std::move(handlers)) {}

HttpTask::State HttpTask::state() const { return state_.load(); }

void HttpTask::resume() {
    if (auto core = core_.lock()) {
        core->post(shared_from_this(), HttpClientCore::Command::resume);
    }
}

// Changes the state at once, so data stops before the thread handles the command. A task that is
// not running keeps its state until then. If the transfer finishes first, its real result is
// reported and the command does nothing.
void HttpTask::cancel() {
    State expected = State::running;
    state_.compare_exchange_strong(expected, State::canceling);
    if (auto core = core_.lock()) {
        core->post(shared_from_this(), HttpClientCore::Command::cancel);
    }
}

HttpClient::HttpClient(std::string label) : HttpClient(std::move(label), curlLibrary()) {}

HttpClient::HttpClient(std::string label, const CurlLibrary* curl) {
    core_ = std::make_shared<HttpClientCore>(std::move(label), curl);
    // A separate step because start() needs the shared pointer to exist already.
    core_->start();
}

// Waits for the thread unless called on it, so a handler running elsewhere has returned by then.
HttpClient::~HttpClient() { core_->stop(); }

// Sends nothing: the request starts with resume().
std::shared_ptr<HttpTask> HttpClient::dataTask(HttpRequest request, HttpHandlers handlers) {
    std::shared_ptr<HttpTask> task(new HttpTask(core_, std::move(request), std::move(handlers)));
    return task;
}

bool HttpClient::isCurrent() const { return core_->isCurrent(); }

// Asks whether the text parses as an address with a scheme, even one libcurl cannot fetch.
// "example.com/a" fails, as no scheme is guessed. Without libcurl the answer is false.
bool HttpClient::isAbsoluteURL(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) {
        return false;
    }
    const std::string copy(text);
    CURLU* parsed = curl->curl_url();
    const bool ok =
        curl->curl_url_set(parsed, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    curl->curl_url_cleanup(parsed);
    return ok;
}

bool HttpClient::isAllowedScheme(std::string_view url) {
    const CurlLibrary* curl = curlLibrary();
    if (curl == nullptr) {
        return false;
    }
    CURLU* parsed = curl->curl_url();
    bool allowed = false;
    std::string text(url);
    if (curl->curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl->curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
            std::string lower(scheme);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            allowed = lower == "http" || lower == "https";
            curl->curl_free(scheme);
        }
    }
    curl->curl_url_cleanup(parsed);
    return allowed;
}

} // namespace quantelo
