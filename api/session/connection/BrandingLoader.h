#pragma once

#include "codec/transport/QLConnectionDelegate.h"
#include "foundation/concurrency/Mutex.h"
#include "protocol/ServerSetting.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace quantelo {

class FileMessage;
class SerialQueue;
class UserDefaults;

// Rule name to rule value.
using BrandingRules = std::unordered_map<std::string, std::string>;

// Receives what a BrandingLoader fetches.
class BrandingLoaderDelegate {
public:
    virtual ~BrandingLoaderDelegate() = default;
    // The rules: first those cached by an earlier start (fromCache true, an
    // empty map when there are none), then the server's.
    virtual void rulesReceived(const BrandingRules& rules, bool fromCache) = 0;
    virtual void fileReceived(const FileMessage& file) = 0;
};

// Fetches the broker's branding rules from the branding server named by a
// connection's server setting, over a protocol connection of its own, and the
// custom scheme file over a second one. The last rules of each branding server
// are kept in the user defaults under "BrandingLoading_<brandingUrl>_<brandingKey>"
// so that the next start applies them at once.
//
// A cached entry is checked when read back: it must be a JSON object of text
// values, and the address rules (the demo registration, password recovery,
// company, IP service and external authentication addresses) must be http or
// https addresses (or the "-1", "0" and "" that switch a feature off). A
// damaged entry is removed and the delegate receives an empty map; the
// server's answer then fills the cache again.
//
// Threads: requestBranding and requestFile may be called from any thread; the
// cached rules reach the delegate on that thread. Both connections deliver on
// the queue given at creation ("branding_queue"), where the server's rules, the
// file and the cache writes happen. Create with create().
class BrandingLoader final : public QLConnectionDelegate,
                             public std::enable_shared_from_this<BrandingLoader> {
public:
    // The rules that a cache from another build loses.
    static constexpr const char* kCompileDateKey = "INTERNAL_BRANDING_COMPILE_DATE";
    static constexpr const char* kCompileTimeKey = "INTERNAL_BRANDING_COMPILE_TIME";

    // A loader over the defaults store, its connections on the queue given
    // (the session's "branding_queue").
    static std::shared_ptr<BrandingLoader> create(std::weak_ptr<BrandingLoaderDelegate> delegate,
                                                  std::optional<ServerSetting> serverSetting,
                                                  UserDefaults& defaults, SerialQueue& queue);

    // The branding server: the first address of brandingUrl ("host:port",
    // addresses separated by ","); an empty or unreadable port is 8888; any
    // other shape gives none.
    const std::optional<std::string>& host() const { return host_; }
    const std::optional<std::uint16_t>& port() const { return port_; }
    bool secure() const { return secure_; }
    const std::string& brandingKey() const { return brandingKey_; }

    // Delivers the cached rules, then connects and asks for the rules. Nothing
    // at all without a host and port.
    void requestBranding();
    // Connects a second connection and asks for the named file. Nothing
    // without a host and port.
    void requestFile(const std::string& name);

    std::string cacheKey() const;
    void saveRulesToCache(const BrandingRules& rules);
    void loadRulesFromCache();

    // The build this program was made by, as the compiler prints it
    // ("Dec 17 2026", "05:11:23"). Tests may pretend to be another build.
    static std::string buildDate();
    static std::string buildTime();
    static void setBuildStampForTesting(std::optional<std::string> date, std::optional<std::string> time);

    // QLConnectionDelegate
    void connectionDidFailCoding(QLConnection& connection, const CodingError& error) override;
    void connectionDidReceiveMessage(QLConnection& connection, std::shared_ptr<Message> message) override;

private:
    BrandingLoader(std::weak_ptr<BrandingLoaderDelegate> delegate, std::optional<ServerSetting> serverSetting,
                   UserDefaults& defaults, SerialQueue& queue);
    // A new connection in place of the rules' or the file's, connected;
    // nullptr when the connect failed.
    std::shared_ptr<QLConnection> reconnect(bool forRules);
    std::optional<BrandingRules> readCache();

    const std::weak_ptr<BrandingLoaderDelegate> delegate_;
    const std::optional<ServerSetting> serverSetting_;
    UserDefaults& defaults_;
    SerialQueue& queue_;
    std::optional<std::string> host_;
    std::optional<std::uint16_t> port_;
    bool secure_ = false;
    std::string brandingKey_;

    mutable Mutex mutex_;
    std::shared_ptr<QLConnection> bConnection_ GUARDED_BY(mutex_);
    std::shared_ptr<QLConnection> csConnection_ GUARDED_BY(mutex_);
    bool oldWasRequested_ GUARDED_BY(mutex_) = false;
};

} // namespace quantelo
