#include "foundation/services/IPDetectManager.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/HttpClient.h"

#include <regex>

namespace quantelo {

std::shared_ptr<IPDetectManager> IPDetectManager::shared() {
    static std::shared_ptr<IPDetectManager> manager = create();
    return manager;
}

std::shared_ptr<IPDetectManager> IPDetectManager::create(std::chrono::milliseconds timeout) {
    return std::shared_ptr<IPDetectManager>(new IPDetectManager(timeout));
}

IPDetectManager::IPDetectManager(std::chrono::milliseconds timeout)
    : session_(std::make_unique<HttpClient>("quantelo.ip-detect")), timeout_(timeout) {}

IPDetectManager::~IPDetectManager() = default;

std::string IPDetectManager::ip() const {
    MutexLock lock(mutex_);
    return ip_;
}

void IPDetectManager::setIp(std::string address) {
    MutexLock lock(mutex_);
    ip_ = std::move(address);
}

std::optional<std::string> IPDetectManager::addressIn(std::string_view text) {
    // The dots are deliberately "any character", as the services' replies
    // have always been read.
    static const std::regex pattern("[0-9]{1,3}.[0-9]{1,3}.[0-9]{1,3}.[0-9]{1,3}",
                                    std::regex::ECMAScript | std::regex::icase);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, pattern)) {
        return std::nullopt;
    }
    return match.str(0);
}

namespace {

bool isUtf8Reply(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (byte >= 0xC2 && byte < 0xE0) {
            extra = 1;
        } else if (byte >= 0xE0 && byte < 0xF0) {
            extra = 2;
        } else if (byte >= 0xF0 && byte < 0xF5) {
            extra = 3;
        } else if (byte >= 0x80) {
            return false;
        }
        if (i + extra >= text.size() && extra > 0) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += extra + 1;
    }
    return true;
}

} // namespace

std::optional<std::string> IPDetectManager::addressInReply(std::string_view body) {
    if (body.empty() || !isUtf8Reply(body)) {
        return std::nullopt;
    }
    return addressIn(body);
}

void IPDetectManager::detect(std::string_view serviceList) {
    std::weak_ptr<IPDetectManager> weakSelf = weak_from_this();
    std::size_t start = 0;
    while (start <= serviceList.size()) {
        std::size_t end = serviceList.find(';', start);
        if (end == std::string_view::npos) {
            end = serviceList.size();
        }
        std::string service(serviceList.substr(start, end - start));
        start = end + 1;
        if (service.empty() || !HttpClient::isAllowedScheme(service)) {
            continue;
        }
        auto body = std::make_shared<std::string>();
        HttpRequest request(service, kMaxReplyBytes);
        request.timeout = timeout_;
        request.reloadIgnoringCache = true;
        HttpHandlers handlers;
        handlers.onData = [body](std::string_view bytes) { body->append(bytes); };
        handlers.onComplete = [weakSelf, body](long, std::optional<HttpError>) {
            // The status and any error are ignored: only an address counts.
            std::optional<std::string> address = addressInReply(*body);
            if (!address) {
                return;
            }
            if (auto self = weakSelf.lock()) {
                self->setIp(std::move(*address));
            }
        };
        session_->dataTask(std::move(request), std::move(handlers))->resume();
    }
}

} // namespace quantelo
