#include "shell/LoginRoad.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "protocol/ServerInfo.h"
#include "session/Session.h"
#include "session/connection/BrandingSettings.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "shell/ApplicationManager.h"
#include "shell/VersionManager.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <map>
#include <memory>
#include <string>

namespace quantelo {

namespace {

// 64-bit FNV-1a of the alias: a record's id that stays the same across runs.
std::uint64_t loginRecordID(const std::string& alias) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : alias) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

// The stored logins until the stored-login manager joins the road: one record
// per connection alias, kept in memory for this run only.
struct LoginRecordsInMemory {
    std::map<std::string, LoginFormRecord> records;
    std::string active;
};

ServerSetting selectedServerSetting(const UserDefaults& defaults) {
    const std::vector<ServerSetting>& list = KXBrandingSettings::shared().serverSettings;
    if (list.empty()) {
        return {};
    }
    const std::int64_t index =
        defaults.integerForKey(LoginViewController::kSelectedServerIndexKey).value_or(0);
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < list.size();
    return list[inRange ? static_cast<std::size_t>(index) : 0];
}

} // namespace

LoginServices makeLoginServices(UserDefaults& defaults, LoginRoadHooks hooks) {
    auto records = std::make_shared<LoginRecordsInMemory>();
    LoginServices services;
    services.defaults = &defaults;
    services.activeRecord = [records]() -> std::optional<LoginFormRecord> {
        const auto found = records->records.find(records->active);
        if (records->active.empty() || found == records->records.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    services.updateActiveRecord = [records](const LoginFormRecord& record) {
        const auto found = records->records.find(records->active);
        if (found != records->records.end() && found->second.id == record.id) {
            found->second = record;
        }
    };
    services.save = [] {};
    services.selectRecord = [records](const std::string& alias) {
        records->active = alias;
        LoginFormRecord& record = records->records[alias];
        record.id = loginRecordID(alias);
        NotificationCenter::defaultCenter()->post(LoginViewController::kActiveAuthDataChanged);
    };
    services.connections = [] { return KXBrandingSettings::shared().serverSettings; };
    services.applySelectedConnection = [] {};
    // Connects the selected connection's address. The session returns at once
    // and answers through its notifications.
    services.connect = [&defaults](const UserParams& params) {
        const ServerSetting setting = selectedServerSetting(defaults);
        SessionShared().connect(params, ServerInfo(setting.serverUrl, setting.serverSsl), setting.alias);
    };
    services.sessionStatus = [] { return SessionShared().sessionStatus(); };
    services.disconnect = [] { SessionShared().stop(std::nullopt); };
    services.sendVerification = [](const std::string& code) {
        SessionShared().connectWithVerificationPassword(code);
    };
    services.verificationDescription = [] { return SessionShared().verificationDescription(); };
    services.acceptCertificate = [] { AsyncSocketSettings::setCertificateWarningAccepted(true); };
    services.externalAuthentication = [] { return BrandingSettings::shared().externalAuthentication(); };
    services.customerNumberMode = [] {
        return BrandingSettings::shared().externalAuthentication() == ExtResource::quillon;
    };
    services.installationID = [] { return ApplicationManager::shared().installationID(); };
    services.showPasswordRecover = [] { return BrandingSettings::shared().showPasswordRecover(); };
    services.showDemoAccount = [] { return BrandingSettings::shared().showDemoAccount(); };
    services.demoRegistrationURL = [] { return BrandingSettings::shared().demoRegistrationURL(); };
    services.passwordRecoverURL = [] { return BrandingSettings::shared().passwordRecoverURL(); };
    services.isAppVersionSupported = [] { return VersionManager::shared().isVersionSupported(); };
    services.appShortVersion = [] { return VersionManager::shared().appShortVersion(); };
    services.openMainWindow = hooks.openMainWindow;
    services.saveAndCloseMainWindow = hooks.saveAndCloseMainWindow;
    services.transferFinished = [] {
        Settings::shared().load();
        SoundManager::shared().playSound(SoundManager::ESoundType::wellcome);
    };
    services.openURL = [](const std::string& url) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    };
    services.quitApplication = [] { QApplication::quit(); };
    return services;
}

std::unique_ptr<QWidget> makeLoginWindow(UserDefaults& defaults, LoginRoadHooks hooks) {
    return std::make_unique<LoginWindowController>(makeLoginServices(defaults, std::move(hooks)));
}

} // namespace quantelo
