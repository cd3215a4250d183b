#include "shell/LoginRoad.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "login/AuthData.h"
#include "login/AuthDataManager.h"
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

#include <memory>
#include <string>

namespace quantelo {

namespace {

// The form's view of a stored login record.
LoginFormRecord formRecord(const AuthData& data) {
    LoginFormRecord record;
    record.id = static_cast<std::uint64_t>(data.ID.value_or(-1));
    record.customerNo = data.customerNo;
    record.login = data.login;
    record.password = data.password();
    record.savePassword = data.savePassword();
    return record;
}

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
    // Made (and loaded) before the form listens: the load announces each
    // record it makes active.
    AuthDataManager::shared();
    LoginServices services;
    services.defaults = &defaults;
    services.activeRecord = []() -> std::optional<LoginFormRecord> {
        const std::shared_ptr<AuthData>& active = AuthDataManager::shared().activeAuthData();
        return active ? std::optional<LoginFormRecord>(formRecord(*active)) : std::nullopt;
    };
    services.updateActiveRecord = [](const LoginFormRecord& record) {
        const std::shared_ptr<AuthData>& active = AuthDataManager::shared().activeAuthData();
        if (!active || formRecord(*active).id != record.id) {
            return;
        }
        active->customerNo = record.customerNo;
        active->login = record.login;
        active->setPassword(record.password);
        active->setSavePassword(record.savePassword);
    };
    services.setLogonRunning = [](bool running) {
        if (const std::shared_ptr<AuthData>& active = AuthDataManager::shared().activeAuthData()) {
            active->setLogonRunning(running);
        }
    };
    services.save = [] { AuthDataManager::shared().save(); };
    services.selectRecord = [](const std::string& alias) { AuthDataManager::shared().selectAuthData(alias); };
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
