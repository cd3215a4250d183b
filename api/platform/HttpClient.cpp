#include "platform/HttpClient.h"

#include "foundation/concurrency/Mutex.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <thread>
#include <vector>

namespace quantelo {

namespace {

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpError errorFor(CURLcode code, const char* detail) {
    std::string message = detail != nullptr && detail[0] != '\0' ? detail : curl_easy_strerror(code);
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
class HttpClientCore : public std::enable_shared_from_this<HttpClientCore> {
public:
    explicit HttpClientCore(std::string label) : label_(std::move(label)), multi_(curl_multi_init()) {}

    ~HttpClientCore() {
        for (auto& [easy, transfer] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi_);
    }

    void start() {
        thread_ = std::thread([self = shared_from_this()] { self->run(); });
    }

    void stop() {
        {
            MutexLock lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        if (thread_.joinable()) {
            if (thread_.get_id() == std::this_thread::get_id()) {
                thread_.detach();
            } else {
                thread_.join();
            }
        }
    }

    bool isCurrent() const { return std::this_thread::get_id() == threadId_.load(); }

    enum class Command { resume, cancel };

    void post(std::shared_ptr<HttpTask> task, Command command) {
        {
            MutexLock lock(mutex_);
            if (stopping_) {
                return;
            }
            commands_.emplace_back(std::move(task), command);
        }
        curl_multi_wakeup(multi_);
    }

private:
    struct Transfer {
        std::shared_ptr<HttpTask> task;
        curl_slist* headers = nullptr;
        char errorText[CURL_ERROR_SIZE] = {};

        Transfer() = default;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        ~Transfer() { curl_slist_free_all(headers); }
    };

    static size_t onBody(char* data, size_t size, size_t count, void* context) {
        auto* transfer = static_cast<Transfer*>(context);
        size_t length = size * count;
        HttpTask& task = *transfer->task;
        if (task.state_ == HttpTask::State::running && task.handlers_.onData) {
            task.handlers_.onData(std::string_view(data, length));
        }
        return length;
    }

    static void finish(HttpTask& task, long status, std::optional<HttpError> error) {
        task.state_ = HttpTask::State::completed;
        HttpHandlers handlers = std::move(task.handlers_);
        task.handlers_ = {};
        if (handlers.onComplete) {
            handlers.onComplete(status, std::move(error));
        }
    }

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
        CURL* easy = curl_easy_init();
        auto transfer = std::make_unique<Transfer>();
        transfer->task = task;
        const HttpRequest& request = task->request_;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quantelo");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientCore::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        if (request.reloadIgnoringCache) {
            transfer->headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
            transfer->headers = curl_slist_append(transfer->headers, "Pragma: no-cache");
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        }
        task->state_ = HttpTask::State::running;
        CURLMcode added = curl_multi_add_handle(multi_, easy);
        if (added != CURLM_OK) {
            curl_easy_cleanup(easy);
            finish(*task, 0, HttpError{HttpError::unknown, curl_multi_strerror(added)});
            return;
        }
        transfers_.emplace(easy, std::move(transfer));
    }

    void cancel(const std::shared_ptr<HttpTask>& task) {
        if (task->state_ == HttpTask::State::completed) {
            return;
        }
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->second->task == task) {
                curl_multi_remove_handle(multi_, it->first);
                curl_easy_cleanup(it->first);
                transfers_.erase(it);
                break;
            }
        }
        finish(*task, 0, HttpError{HttpError::cancelled, "cancelled"});
    }

    void collectFinished() {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* easy = message->easy_handle;
            CURLcode result = message->data.result;
            auto found = transfers_.find(easy);
            if (found == transfers_.end()) {
                continue;
            }
            std::unique_ptr<Transfer> transfer = std::move(found->second);
            transfers_.erase(found);
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            std::optional<HttpError> error;
            if (result != CURLE_OK) {
                error = errorFor(result, transfer->errorText);
            }
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            if (transfer->task->state_ != HttpTask::State::completed) {
                finish(*transfer->task, status, std::move(error));
            }
        }
    }

    void run() {
        threadId_ = std::this_thread::get_id();
        for (;;) {
            std::deque<std::pair<std::shared_ptr<HttpTask>, Command>> commands;
            {
                MutexLock lock(mutex_);
                if (stopping_) {
                    break;
                }
                commands.swap(commands_);
            }
            for (auto& [task, command] : commands) {
                if (command == Command::resume) {
                    begin(task);
                } else {
                    cancel(task);
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            collectFinished();
            curl_multi_poll(multi_, nullptr, 0, transfers_.empty() ? 1000 : 50, nullptr);
        }
        // Unfinished transfers are dropped unreported; their handlers may
        // belong to objects that are going away with the client.
        for (auto& [easy, transfer] : transfers_) {
            transfer->task->handlers_ = {};
        }
    }

    const std::string label_;
    CURLM* multi_;
    std::thread thread_;
    std::atomic<std::thread::id> threadId_{};
    Mutex mutex_;
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::deque<std::pair<std::shared_ptr<HttpTask>, Command>> commands_ GUARDED_BY(mutex_);
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

HttpTask::HttpTask(std::shared_ptr<HttpClientCore> core, HttpRequest request, HttpHandlers handlers)
    : core_(core), request_(std::move(request)), handlers_(std::move(handlers)) {}

HttpTask::State HttpTask::state() const { return state_.load(); }

void HttpTask::resume() {
    if (auto core = core_.lock()) {
        core->post(shared_from_this(), HttpClientCore::Command::resume);
    }
}

void HttpTask::cancel() {
    State expected = State::running;
    state_.compare_exchange_strong(expected, State::canceling);
    if (auto core = core_.lock()) {
        core->post(shared_from_this(), HttpClientCore::Command::cancel);
    }
}

HttpClient::HttpClient(std::string label) {
    initialiseCurlOnce();
    core_ = std::make_shared<HttpClientCore>(std::move(label));
    core_->start();
}

HttpClient::~HttpClient() { core_->stop(); }

std::shared_ptr<HttpTask> HttpClient::dataTask(HttpRequest request, HttpHandlers handlers) {
    std::shared_ptr<HttpTask> task(new HttpTask(core_, std::move(request), std::move(handlers)));
    return task;
}

bool HttpClient::isCurrent() const { return core_->isCurrent(); }

bool HttpClient::isAbsoluteURL(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    const std::string copy(text);
    CURLU* parsed = curl_url();
    const bool ok = curl_url_set(parsed, CURLUPART_URL, copy.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    curl_url_cleanup(parsed);
    return ok;
}

bool HttpClient::isAllowedScheme(std::string_view url) {
    CURLU* parsed = curl_url();
    bool allowed = false;
    std::string text(url);
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
            std::string lower(scheme);
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            allowed = lower == "http" || lower == "https";
            curl_free(scheme);
        }
    }
    curl_url_cleanup(parsed);
    return allowed;
}

} // namespace quantelo
