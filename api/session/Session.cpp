#include "session/Session.h"

#include "cache/AlgorithmBox.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "session/PlugSettings.h"

namespace quantelo {

Session::Session()
    : settings_(std::make_shared<PlugSettings>()), algorithmBox_(std::make_unique<AlgorithmBox>()),
      dataCache_(std::make_unique<DataCache>()), quoteBox_(std::make_unique<QuoteBox>()) {
    installLowerLayerBindings();
}

Session::~Session() { removeLowerLayerBindings(); }

AlgorithmBox& Session::algorithmBox() const { return *algorithmBox_; }

DataCache& Session::dataCache() const { return *dataCache_; }

QuoteBox& Session::quoteBox() const { return *quoteBox_; }

std::shared_ptr<const ICommonSettings> Session::settings() const {
    std::lock_guard<std::mutex> guard(settingsMutex_);
    return settings_;
}

void Session::setSettings(std::shared_ptr<const ICommonSettings> settings) {
    if (!settings) {
        settings = std::make_shared<PlugSettings>();
    }
    std::lock_guard<std::mutex> guard(settingsMutex_);
    settings_ = std::move(settings);
}

SettingsRules Session::settingsRules() const {
    std::lock_guard<std::mutex> guard(settingsMutex_);
    return settingsRules_;
}

void Session::setSettingsRules(SettingsRules rules) {
    std::lock_guard<std::mutex> guard(settingsMutex_);
    settingsRules_ = rules;
}

Session& SessionShared() {
    static Session session;
    return session;
}

} // namespace quantelo
