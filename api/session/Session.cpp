#include "session/Session.h"

#include "cache/AlgorithmBox.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "foundation/concurrency/Mutex.h"
#include "session/PlugSettings.h"

namespace quantelo {

Session::Session()
    : settings_(std::make_shared<PlugSettings>()), algorithmBox_(std::make_unique<AlgorithmBox>()),
      dataCache_(std::make_unique<DataCache>()), quoteBox_(std::make_unique<QuoteBox>()) {
    installLowerLayerBindings();
}

Session::~Session() { removeLowerLayerBindings(); }

ServerProtocol Session::serverProtocol() const {
    const std::uint64_t packed = serverProtocol_.load(std::memory_order_acquire);
    return ServerProtocol(static_cast<std::int32_t>(static_cast<std::uint32_t>(packed >> 32)),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(packed)));
}

void Session::setServerProtocol(ServerProtocol protocol) {
    serverProtocol_.store((std::uint64_t{static_cast<std::uint32_t>(protocol.major())} << 32) |
                              static_cast<std::uint32_t>(protocol.minor()),
                          std::memory_order_release);
}

std::optional<std::string> Session::verificationType() const {
    MutexLock guard(connectionStateMutex_);
    return verificationType_;
}

void Session::setVerificationType(std::optional<std::string> type) {
    MutexLock guard(connectionStateMutex_);
    verificationType_ = std::move(type);
}

std::optional<std::string> Session::verificationDescription() const {
    MutexLock guard(connectionStateMutex_);
    return verificationDescription_;
}

void Session::setVerificationDescription(std::optional<std::string> description) {
    MutexLock guard(connectionStateMutex_);
    verificationDescription_ = std::move(description);
}

AlgorithmBox& Session::algorithmBox() const { return *algorithmBox_; }

DataCache& Session::dataCache() const { return *dataCache_; }

QuoteBox& Session::quoteBox() const { return *quoteBox_; }

std::shared_ptr<const ICommonSettings> Session::settings() const {
    MutexLock guard(settingsMutex_);
    return settings_;
}

void Session::setSettings(std::shared_ptr<const ICommonSettings> settings) {
    if (!settings) {
        settings = std::make_shared<PlugSettings>();
    }
    MutexLock guard(settingsMutex_);
    settings_ = std::move(settings);
}

SettingsRules Session::settingsRules() const {
    MutexLock guard(settingsMutex_);
    return settingsRules_;
}

void Session::setSettingsRules(SettingsRules rules) {
    MutexLock guard(settingsMutex_);
    settingsRules_ = rules;
}

Session& SessionShared() {
    static Session session;
    return session;
}

} // namespace quantelo
