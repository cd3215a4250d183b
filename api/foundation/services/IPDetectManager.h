#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class HttpClient;

// Finds the public IPv4 address under which the terminal reaches the internet
// by asking plain-text services (named by the broker's branding settings) that
// echo the caller's address. Every matching reply overwrites the address, so
// with several services the last reply wins; failures change nothing and are
// not reported.
class IPDetectManager : public std::enable_shared_from_this<IPDetectManager> {
public:
    static constexpr std::chrono::milliseconds kRequestTimeout{4000};

    // The process-wide manager, created on first use.
    static std::shared_ptr<IPDetectManager> shared();
    static std::shared_ptr<IPDetectManager> create(std::chrono::milliseconds timeout = kRequestTimeout);

    ~IPDetectManager();

    // Starts one request per service of the ";"-separated list and returns at
    // once. Only http and https services are asked.
    void detect(std::string_view serviceList);

    // The last detected address; empty while none is known.
    std::string ip() const;

    // The first run of four groups of one to three digits separated by any
    // character, or nothing.
    static std::optional<std::string> addressIn(std::string_view text);

private:
    explicit IPDetectManager(std::chrono::milliseconds timeout);
    void setIp(std::string address);

    std::unique_ptr<HttpClient> session_;
    const std::chrono::milliseconds timeout_;
    mutable Mutex mutex_;
    std::string ip_ GUARDED_BY(mutex_);
};

} // namespace quantelo
