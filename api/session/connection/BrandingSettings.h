#pragma once

#include "foundation/concurrency/Mutex.h"
#include "protocol/LogonEnums.h"
#include "session/connection/BrandingLoader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BrandingFiles;

// What the broker's branding rules switch in the library and the login screen.
// A plain value: BrandingSettings hands out copies.
struct BrandingValues {
    bool visibleInstrumentLogo = false;
    bool showDemoAccount = false;
    bool showPasswordRecover = false;
    std::string passwordRecoverURL;
    std::string demoRegistrationURL;
    std::optional<std::string> iosMinVersion;
    std::optional<std::string> macMinVersion;
    std::optional<std::string> brandingBrokerInformation;
    // -1: no session timeout.
    std::int64_t clientSessionTimeoutMinutes = -1;
    bool needValidateSSL = true;
    std::map<std::string, std::string> accountRules;
    std::optional<std::int64_t> jrsValidation;
    std::optional<std::string> companyURL;
    std::optional<std::string> loginScreenImageLight;
    std::optional<std::string> customSchemeURL;
    std::optional<std::string> customSchemeHash;
    std::optional<std::string> ipServicesURL;
    double updateTokenInBackgroundTimeout = 1800;
    std::optional<std::string> externalAuthenticationURL;
    std::optional<std::string> externalAuthenticationIOSClientID;
    std::optional<std::string> externalAuthenticationIOSVersion;
    ExtResource externalAuthentication = ExtResource::NONE;
};

// The process-wide branding rules of the library. load() starts a
// BrandingLoader for the chosen connection; the rules it delivers (first the
// cached ones, then the server's) and those the session hands over from the
// trade connection are applied by applyRules, each application starting from
// the reset values and ending with "NOTIFICATION_BRANDING_RECEIVED" on the
// main queue.
//
// Thread-safe: the values are guarded and read as copies; rules arrive on the
// caller's thread, on "branding_queue" and on "trade_queue".
class BrandingSettings final : public BrandingLoaderDelegate,
                               public std::enable_shared_from_this<BrandingSettings> {
public:
    static BrandingSettings& shared();
    // A separate instance, for tests and tools.
    static std::shared_ptr<BrandingSettings> create();
    ~BrandingSettings() override;

    // Replaces the loader and the connection's files, then requests the rules
    // (the loader's connections on the queue given: the session's
    // "branding_queue").
    void load(const ServerSetting& setting, UserDefaults& defaults, SerialQueue& queue);

    void applyRules(const BrandingRules& rules, bool fromCache);
    void checkCustomSchemeFile();
    void reset();

    BrandingValues values() const;
    void setValues(const BrandingValues& values);

    // The readers of the login screen, the main menu and the version check.
    bool showDemoAccount() const;
    bool showPasswordRecover() const;
    std::string demoRegistrationURL() const;
    std::string passwordRecoverURL() const;
    ExtResource externalAuthentication() const;
    std::optional<std::string> companyURL() const;
    std::optional<std::string> macMinVersion() const;
    std::int64_t clientSessionTimeoutMinutes() const;
    bool needValidateSSL() const;

    std::shared_ptr<BrandingLoader> loader() const;
    std::shared_ptr<BrandingFiles> files() const;

    // Where a non-empty "BRANDING_IP_SERVICE_URL" is handed; by default the
    // shared IPDetectManager's detection.
    void setIpDetection(std::function<void(const std::string&)> detect);

    // BrandingLoaderDelegate
    void rulesReceived(const BrandingRules& rules, bool fromCache) override { applyRules(rules, fromCache); }
    void fileReceived(const FileMessage& file) override;

private:
    BrandingSettings();
    static void resetLocked(BrandingValues& values);

    mutable Mutex mutex_;
    BrandingValues values_ GUARDED_BY(mutex_);
    std::shared_ptr<BrandingLoader> loader_ GUARDED_BY(mutex_);
    std::shared_ptr<BrandingFiles> files_ GUARDED_BY(mutex_);
    std::function<void(const std::string&)> ipDetection_ GUARDED_BY(mutex_);
};

} // namespace quantelo
