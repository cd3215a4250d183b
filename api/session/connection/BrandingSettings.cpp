/*
 * Turns branding rules into the values the rest of the program reads, and keeps the loader and
 * files of the current connection beside them. load() installs a new loader and starts it; its
 * rules come back through applyRules, which rebuilds the values, hands on the IP service address,
 * posts the notification and, for server rules, may ask the loader for the custom scheme file that
 * fileReceived then stores. The shared state sits behind mutex_, which is held just to copy or
 * swap: loader calls, callbacks and notifications run after it is released, because they can lead
 * back into this object.
 */
#include "session/connection/BrandingSettings.h"

#include "foundation/services/IPDetectManager.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationPosting.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "session/connection/BrandingFiles.h"
#include "session/connection/SessionNotification.h"

#include <charconv>

namespace quantelo {

namespace {

// A whole decimal integer with an optional sign, nothing else.
std::optional<std::int64_t> integerValue(std::string_view text) {
    // std::from_chars accepts a leading minus but not a plus, so "+5" has to lose its sign to be
    // read as 5.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial parse counts as a failure: "12a" stops before the "a" and gives nothing, as does a
    // number too large for 64 bits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Text that is no integer becomes -1 and so lands in the default case: "5" selects dravik, while
// "4" and "abc" both give NONE.
ExtResource externalAuthenticationOf(std::string_view text) {
    switch (integerValue(text).value_or(-1)) {
    case 3: return ExtResource::quillon;
    case 5: return ExtResource::dravik;
    case 6: return ExtResource::melisto;
    case 8: return ExtResource::tarvex;
    default: return ExtResource::NONE;
    }
}

} // namespace

BrandingSettings::BrandingSettings()
    : ipDetection_([](const std::string& url) { IPDetectManager::shared()->detect(url); }) {}

BrandingSettings::~BrandingSettings() = default;

// The instance is owned by a shared_ptr because load() passes weak_from_this() to the loader,
// which would be empty for a plain static object.
BrandingSettings& BrandingSettings::shared() {
    static const std::shared_ptr<BrandingSettings> instance = create();
    return *instance;
}

// The constructor is private, so std::make_shared cannot reach it.
std::shared_ptr<BrandingSettings> BrandingSettings::create() {
    return std::shared_ptr<BrandingSettings>(new BrandingSettings());
}

void BrandingSettings::load(const ServerSetting& setting, UserDefaults& defaults, SerialQueue& queue) {
    auto loader = BrandingLoader::create(weak_from_this(), setting, defaults, queue);
    auto files = std::make_shared<BrandingFiles>(defaults, setting.alias);
    std::shared_ptr<BrandingLoader> previous;
    {
        MutexLock lock(mutex_);
        // The exchange and the swap leave the old loader and files in the locals, so their
        // destructors run after the lock is released.
        previous = std::exchange(loader_, loader);
        files_.swap(files);
    }
    previous.reset(); // its connections go with it
    files.reset();
    // Must come last and without the lock: cached rules are delivered on this thread during the
    // call, and applyRules takes mutex_ itself.
    loader->requestBranding();
}

// Expects the caller to hold the mutex guarding the values. Fields not listed here, such as
// visibleInstrumentLogo and ipServicesURL, keep what they had.
void BrandingSettings::resetLocked(BrandingValues& v) {
    v.showDemoAccount = false;
    v.showPasswordRecover = false;
    v.passwordRecoverURL.clear();
    v.demoRegistrationURL.clear();
    v.iosMinVersion.reset();
    v.macMinVersion.reset();
    v.brandingBrokerInformation.reset();
    v.jrsValidation.reset();
    v.companyURL.reset();
    v.loginScreenImageLight.reset();
    v.customSchemeURL.reset();
    v.customSchemeHash.reset();
    v.externalAuthenticationURL.reset();
    v.externalAuthenticationIOSClientID.reset();
    v.externalAuthenticationIOSVersion.reset();
    v.clientSessionTimeoutMinutes = -1;
    v.needValidateSSL = true;
    v.externalAuthentication = ExtResource::NONE;
}

void BrandingSettings::reset() {
    MutexLock lock(mutex_);
    resetLocked(values_);
}

// The map has no defined order, so no branch may rely on another having run. Unknown keys are
// skipped, and a rule absent from the map falls back to its reset value even if an earlier map had
// set it.
void BrandingSettings::applyRules(const BrandingRules& rules, bool fromCache) {
    std::optional<std::string> ipService;
    std::function<void(const std::string&)> detect;
    {
        MutexLock lock(mutex_);
        BrandingValues& v = values_;
        resetLocked(v);
        for (const auto& [key, value] : rules) {
            if (key == "BRANDING_NET_LOGO_LIGHT") {
                v.loginScreenImageLight = value;
            } else if (key == "BRANDING_IP_SERVICE_URL") {
                v.ipServicesURL = value;
                // An empty address is still stored but starts no detection.
                if (!value.empty())
                    ipService = value;
            } else if (key == "BRANDING_DEMOREGISTRATION_URL") {
                // Any of these three spellings hides the demo account, and demoRegistrationURL
                // then stays empty from the reset.
                if (value == "-1" || value == "0" || value.empty()) {
                    v.showDemoAccount = false;
                } else {
                    v.showDemoAccount = true;
                    v.demoRegistrationURL = value;
                }
            } else if (key == "FUNCTION_VALIDATE_SSL_CERTIFICATE") {
                v.needValidateSSL = value == "1";
            } else if (key == "BRANDING_FORGOTPWD_URL") {
                if (value == "-1") {
                    v.showPasswordRecover = false;
                } else {
                    v.showPasswordRecover = true;
                    v.passwordRecoverURL = value;
                }
            } else if (key == "BRANDING_MAC_MINIMAL_VERSION") {
                v.macMinVersion = value;
            } else if (key == "BRANDING_IOS_MINIMAL_VERSION") {
                v.iosMinVersion = value;
            } else if (key == "BRANDING_COMPANY_URL") {
                v.companyURL = value;
            } else if (key == "BRANDING_BROKER_INFORMATION") {
                v.brandingBrokerInformation = value;
            } else if (key == "BRANDING_CLIENT_SESSION_TIMEOUT_IN_MINUTES") {
                // "30" sets 30 minutes; "0", "-5" and "abc" leave the -1 of the reset, meaning no
                // timeout.
                if (auto minutes = integerValue(value); minutes && *minutes >= 1)
                    v.clientSessionTimeoutMinutes = *minutes;
            } else if (key == "BRANDING_MOBILE_JAILBREAK_POLICY") {
                // Unreadable text gives an empty optional, the same as having no rule.
                v.jrsValidation = integerValue(value);
            } else if (key == "BRANDING_VISIBLE_INSTRUMENT_LOGO") {
                v.visibleInstrumentLogo = value == "1";
            } else if (key == "BRANDING_CUSTOM_SCHEME_INVESTING_MOBILE") {
                v.customSchemeURL = value;
            } else if (key == "BRANDING_CUSTOM_SCHEME_INVESTING_MOBILE_HASH") {
                v.customSchemeHash = value;
            } else if (key == "BRANDING_EXTERNAL_AUTHENTICATION") {
                v.externalAuthentication = externalAuthenticationOf(value);
            } else if (key == "BRANDING_EXTERNAL_AUTHENTICATION_URL") {
                v.externalAuthenticationURL = value;
            } else if (key == "BRANDING_EXTERNAL_AUTHENTICATION_IOS_CLIENTID") {
                v.externalAuthenticationIOSClientID = value;
            } else if (key == "BRANDING_EXTERNAL_AUTHENTICATION_IOS_VERSION") {
                v.externalAuthenticationIOSVersion = value;
            }
        }
        // Copied so that the call below runs unlocked and survives a concurrent setIpDetection.
        detect = ipDetection_;
    }
    // setIpDetection may have stored an empty function, and calling one would throw.
    if (ipService && detect)
        detect(*ipService);
    // The branding is the process's, whichever session or login window
    // received it: it is announced on the process's centre.
    postNotification(NotificationCenter::defaultCenter(),
                     SessionNotification::notificationBrandingReceived());
    if (!fromCache)
        checkCustomSchemeFile();
}

// Works on one snapshot taken under the lock, then compares hashes to decide whether the file must
// be fetched again.
void BrandingSettings::checkCustomSchemeFile() {
    std::optional<std::string> url;
    std::optional<std::string> hash;
    std::shared_ptr<BrandingFiles> files;
    std::shared_ptr<BrandingLoader> loader;
    {
        MutexLock lock(mutex_);
        url = values_.customSchemeURL;
        hash = values_.customSchemeHash;
        files = files_;
        loader = loader_;
    }
    if (!url)
        return;
    const std::optional<std::string> stored = files ? files->customSchemeHash() : std::nullopt;
    // Two empty optionals are equal too, so rules without a hash cause no request while none is
    // stored. A stored "a1" against a rule of "b2" does.
    if (stored == hash)
        return;
    if (loader)
        loader->requestFile(*url);
}

// Records the hash in force when the file arrives, which lets the next checkCustomSchemeFile find
// it equal and skip the request.
void BrandingSettings::fileReceived(const FileMessage& file) {
    std::shared_ptr<BrandingFiles> files;
    std::optional<std::string> hash;
    {
        MutexLock lock(mutex_);
        files = files_;
        hash = values_.customSchemeHash;
    }
    if (!files)
        return;
    files->setCustomSchemeHash(hash);
    if (file.data)
        files->setCustomSchemeData(std::string(file.data->begin(), file.data->end()));
    else
        files->setCustomSchemeData(std::nullopt);
}

// Each single-field reader below takes its own copy through this method, so two of them in a row
// may straddle an applyRules. Take one copy when fields must agree.
BrandingValues BrandingSettings::values() const {
    MutexLock lock(mutex_);
    return values_;
}

// Replaces every field at once, without a notification, IP detection or file check.
void BrandingSettings::setValues(const BrandingValues& values) {
    MutexLock lock(mutex_);
    values_ = values;
}

bool BrandingSettings::showDemoAccount() const { return values().showDemoAccount; }
bool BrandingSettings::showPasswordRecover() const { return values().showPasswordRecover; }
std::string BrandingSettings::demoRegistrationURL() const { return values().demoRegistrationURL; }
std::string BrandingSettings::passwordRecoverURL() const { return values().passwordRecoverURL; }
ExtResource BrandingSettings::externalAuthentication() const { return values().externalAuthentication; }
std::optional<std::string> BrandingSettings::companyURL() const { return values().companyURL; }
std::optional<std::string> BrandingSettings::macMinVersion() const { return values().macMinVersion; }
std::int64_t BrandingSettings::clientSessionTimeoutMinutes() const {
    return values().clientSessionTimeoutMinutes;
}
bool BrandingSettings::needValidateSSL() const { return values().needValidateSSL; }

// Null until the first load(). The returned pointer keeps the loader alive even if a later load()
// replaces it.
std::shared_ptr<BrandingLoader> BrandingSettings::loader() const {
    MutexLock lock(mutex_);
    return loader_;
}

std::shared_ptr<BrandingFiles> BrandingSettings::files() const {
    MutexLock lock(mutex_);
    return files_;
}

// Passing an empty function turns detection off.
void BrandingSettings::setIpDetection(std::function<void(const std::string&)> detect) {
    {
        MutexLock lock(mutex_);
        ipDetection_.swap(detect);
    }
    // `detect` holds the replaced one: its captures go outside the lock.
}

} // namespace quantelo
