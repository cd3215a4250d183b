/*
 * Fills the login form's table of callbacks, through which the form reaches the session, the
 * stored logins, the branding and the settings. The callbacks run later, when the form calls them,
 * and many capture references to the root's parts, so those parts must still be there. The ones
 * that work on the active login record look it up at each call, since the selection can change in
 * between. The window maker builds the table and hands it to a new login window.
 */
#include "shell/LoginRoad.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "login/AuthData.h"
#include "login/AuthDataManager.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "login/PasswordChangeChannel.h"
#include "login/RecoveryRequest.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "platform/UserDefaults.h"
#include "protocol/ServerInfo.h"
#include "session/Session.h"
#include "session/connection/BrandingSettings.h"
#include "settings/Settings.h"
#include "settings/SoundManager.h"
#include "settings/connection/ConnectionManager.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "shell/ApplicationManager.h"
#include "shell/ApplicationRoot.h"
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
    // A record without an ID falls back to −1 cast to unsigned. The value is the same at each
    // call, so the comparison in updateActiveRecord still matches for such a record.
    record.id = static_cast<std::uint64_t>(data.ID.value_or(-1));
    record.customerNo = data.customerNo;
    record.login = data.login;
    record.password = data.password();
    record.savePassword = data.savePassword();
    return record;
}

} // namespace

// The defaults, like the root's parts, are held by address and must outlive the services. The
// hooks and the connection manager are kept by value in the callbacks and need no owner outside.
LoginServices makeLoginServices(ApplicationRoot& root, UserDefaults& defaults, LoginRoadHooks hooks) {
    // Made (and loaded) before the form listens: the load announces each
    // record it makes active.
    AuthDataManager& authData = root.authData();
    Session& session = root.session();
    LoginServices services;
    services.notifications = root.notifications();
    services.defaults = &defaults;
    services.activeRecord = [&authData]() -> std::optional<LoginFormRecord> {
        // Null while no record is active; the form then gets no record rather than an empty one.
        const std::shared_ptr<AuthData>& active = authData.activeAuthData();
        return active ? std::optional<LoginFormRecord>(formRecord(*active)) : std::nullopt;
    };
    services.updateActiveRecord = [&authData](const LoginFormRecord& record) {
        const std::shared_ptr<AuthData>& active = authData.activeAuthData();
        // The form works on a copy, so the id tells whether that copy still belongs to the active
        // record. If another record was made active meanwhile, the form's text is dropped instead
        // of overwriting the wrong login.
        if (!active || formRecord(*active).id != record.id) {
            return;
        }
        active->customerNo = record.customerNo;
        active->login = record.login;
        active->setPassword(record.password);
        active->setSavePassword(record.savePassword);
    };
    services.setLogonRunning = [&authData](bool running) {
        // The record is looked up again at each call, and without an active one the change is
        // dropped.
        if (const std::shared_ptr<AuthData>& active = authData.activeAuthData()) {
            active->setLogonRunning(running);
        }
    };
    services.logonSucceeded = [&authData] {
        if (const std::shared_ptr<AuthData>& active = authData.activeAuthData()) {
            active->confirmPassword();
        }
    };
    services.save = [&authData] { authData.save(); };
    services.checkPasswordStore = [&authData](std::function<void(bool)> done) {
        authData.checkPasswordStore(std::move(done));
    };
    services.selectRecord = [&authData](const std::string& alias) { authData.selectAuthData(alias); };
    services.connections = [] { return KXBrandingSettings::shared().serverSettings; };
    services.branding = &KXBrandingSettings::shared();
    // A connection that is gone takes its saved password with it.
    services.forgetLogin = [&authData](const std::string& alias) {
        // Searched by alias among the stored records, as the connection that is gone need not be
        // the active one.
        const auto& records = authData.dictinaryAuthData();
        const auto found = records.find(alias);
        // An unknown alias and an entry without a record both mean there is nothing to forget, and
        // nothing is saved.
        if (found == records.end() || !found->second) {
            return;
        }
        // Clears the password as well as the wish to save it, then saves at once, so the change
        // does not wait for the form's own save.
        found->second->setPassword(std::nullopt);
        found->second->setSavePassword(false);
        authData.save();
    };
    ConnectionManager::Parts parts;
    parts.defaults = &defaults;
    parts.brandingQueue = &session.queues().brandingQueue();
    parts.tradeQueue = &session.queues().tradeQueue();
    parts.sessionConnect = [&session](const UserParams& params, const ServerInfo& server,
                                      const std::string& alias) { session.connect(params, server, alias); };
    // One manager serves both applySelectedConnection and connect. Each callback captures a copy
    // of the shared pointer, which keeps the manager alive after this function has returned.
    const std::shared_ptr<ConnectionManager> connections = ConnectionManager::create(std::move(parts));
    services.applySelectedConnection = [connections] { connections->applySelectedServer(); };
    // Connects the selected connection's address on the trade queue; the
    // session answers through its notifications. A connection without TLS is
    // refused here.
    services.connect = [connections](const UserParams& params) { return connections->connect(params); };
    // The manager hands its ids to the inner callback, which moves them into the session; the form
    // sees neither side.
    services.loadInitialInstruments = [&session, &initialSymbols = root.initialSymbols()] {
        initialSymbols.loadInto(
            [&session](std::vector<std::int32_t> ids) { session.setInitialInstrumentIDs(std::move(ids)); });
    };
    services.sessionStatus = [&session] { return session.sessionStatus(); };
    services.wording = session.localizationSettings();
    // The empty optional stops the session without giving a reason.
    services.disconnect = [&session] { session.stop(std::nullopt); };
    services.sendVerification = [&session](const std::string& code) {
        session.connectWithVerificationPassword(code);
    };
    services.verificationDescription = [&session] { return session.verificationDescription(); };
    services.acceptCertificate = [] { AsyncSocketSettings::setCertificateWarningAccepted(true); };
    services.externalAuthentication = [] { return BrandingSettings::shared().externalAuthentication(); };
    // Derived from the same branding value as externalAuthentication: true for this one kind,
    // false for the others. Like the branding callbacks below, it reads the value at each call, so
    // it follows a change of branding.
    services.customerNumberMode = [] {
        return BrandingSettings::shared().externalAuthentication() == ExtResource::quillon;
    };
    services.installationID = [] { return ApplicationManager::shared().installationID(); };
    services.showPasswordRecover = [] { return BrandingSettings::shared().showPasswordRecover(); };
    services.showDemoAccount = [] { return BrandingSettings::shared().showDemoAccount(); };
    services.demoRegistrationURL = [] { return BrandingSettings::shared().demoRegistrationURL(); };
    services.passwordRecoverURL = [] { return BrandingSettings::shared().passwordRecoverURL(); };
    VersionManager& versions = root.versions();
    services.isAppVersionSupported = [&versions] { return versions.isVersionSupported(); };
    services.appShortVersion = [&versions] { return versions.appShortVersion(); };
    services.openMainWindow = hooks.openMainWindow;
    services.saveAndCloseMainWindow = hooks.saveAndCloseMainWindow;
    services.transferFinished = [&settings = root.settings()] {
        settings.load();
        SoundManager::shared().playSound(SoundManager::ESoundType::wellcome);
    };
    services.openURL = [](const std::string& url) {
        // Strict mode makes QUrl reject a malformed address instead of correcting it. A stray
        // percent sign, which the default mode would rewrite as %25, gives an invalid URL here.
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    };
    services.quitApplication = [] { QApplication::quit(); };
    services.makePasswordChangeChannel = [] { return makeSocketPasswordChangeChannel(); };
    services.makeRecoveryRequest = [] { return makeLibraryRecoveryRequest(); };
    return services;
}

// The window has no parent: the caller owns it through the returned pointer, and the services live
// in it.
std::unique_ptr<QWidget> makeLoginWindow(ApplicationRoot& root, UserDefaults& defaults,
                                         LoginRoadHooks hooks) {
    return std::make_unique<LoginWindowController>(makeLoginServices(root, defaults, std::move(hooks)));
}

} // namespace quantelo
