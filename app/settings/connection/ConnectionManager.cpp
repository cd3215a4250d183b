/*
 * Reads the chosen connection from the branding's list and the user defaults, then queues either a
 * branding load or a logon for it. Both paths resolve the choice on the caller's thread and pass
 * copies to a serial queue, where a weak pointer decides whether the manager still exists. A logon
 * is checked for a listed connection, TLS and a session queue, in that order, before anything is
 * queued. Refusals return as localised text to show, with a plain line on standard output for most
 * of them to explain why.
 */
#include "settings/connection/ConnectionManager.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "protocol/ServerInfo.h"
#include "session/connection/BrandingSettings.h"
#include "theme/branding/KXBrandingSettings.h"
#include "theme/branding/SelectedConnection.h"

#include <cstdio>
#include <utility>

namespace quantelo {

namespace {

void printConnectionLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed so that the line appears at once even when standard output is redirected and
    // buffered.
    std::fflush(stdout);
}

} // namespace

// The constructor is protected, so std::make_shared cannot reach it. Shared ownership is required
// because the queued work depends on weak_from_this.
std::shared_ptr<ConnectionManager> ConnectionManager::create(Parts parts) {
    return std::shared_ptr<ConnectionManager>(new ConnectionManager(std::move(parts)));
}

ConnectionManager::ConnectionManager(Parts parts) : parts_(std::move(parts)) {}

std::optional<ServerSetting> ConnectionManager::selectedServer() const {
    const KXBrandingSettings& branding =
        parts_.kxbSettings ? *parts_.kxbSettings : KXBrandingSettings::shared();
    const UserDefaults& defaults = parts_.defaults ? *parts_.defaults : UserDefaults::standard();
    return selectedConnection(branding.serverSettings, defaults);
}

void ConnectionManager::applySelectedServer() {
    if (!selectedServer()) {
        return;
    }
    if (parts_.brandingQueue == nullptr) {
        return;
    }
    SerialQueue& queue = *parts_.brandingQueue;
    // Taken again when the queue runs it: a later choice wins.
    std::weak_ptr<ConnectionManager> weak = weak_from_this();
    std::optional<ServerSetting> chosen = selectedServer();
    queue.async([weak, chosen = std::move(*chosen)] {
        const std::shared_ptr<ConnectionManager> self = weak.lock();
        if (!self) {
            return;
        }
        // A given loadBranding replaces the library's own load altogether; next comes the branding
        // object handed over, and the shared one is the last resort.
        if (self->parts_.loadBranding) {
            self->parts_.loadBranding(chosen);
        } else if (self->parts_.bSettings) {
            self->parts_.bSettings->load(chosen, UserDefaults::standard(), *self->parts_.brandingQueue);
        } else {
            BrandingSettings::shared().load(chosen, UserDefaults::standard(), *self->parts_.brandingQueue);
        }
    });
}

// An empty answer means only that the logon was queued; its outcome is not reported here.
std::optional<std::string> ConnectionManager::connect(UserParams userParams) {
    const std::optional<ServerSetting> chosen = selectedServer();
    if (!chosen) {
        const std::string message =
            LanguageSwitch::localizedString("login.alert.noConnection", "Choose a connection to log in.");
        printConnectionLine("No connection is listed; the logon is not started");
        return message;
    }
    // Checked before the parameters go anywhere, so a refused logon never puts the password on the
    // queue.
    if (!chosen->serverSsl) {
        printConnectionLine("The connection \"" + chosen->alias +
                            "\" is not protected by TLS; the logon is not started");
        return LanguageSwitch::localizedString("login.alert.connectionNotSecure",
                                               "This connection does not use TLS. Logging in would send your "
                                               "password unprotected, so it is not allowed.");
    }
    if (parts_.tradeQueue == nullptr) {
        printConnectionLine("No session queue was handed over; the logon is not started");
        return LanguageSwitch::localizedString("login.alert.noSession",
                                               "The terminal has no session to log in with.");
    }
    SerialQueue& queue = *parts_.tradeQueue;
    std::weak_ptr<ConnectionManager> weak = weak_from_this();
    // The shared holder lets the queued closure be copied without duplicating the password, and
    // lets one reset release the parameters for every copy of the closure.
    auto held = std::make_shared<std::optional<UserParams>>(std::move(userParams));
    queue.async([weak, held, serverUrl = chosen->serverUrl, alias = chosen->alias] {
        const std::shared_ptr<ConnectionManager> self = weak.lock();
        // If the manager is gone by now the logon is dropped, yet the reset below still runs.
        if (self && held->has_value()) {
            const ServerInfo serverInfo(serverUrl, true, {});
            if (self->parts_.sessionConnect) {
                self->parts_.sessionConnect(**held, serverInfo, alias);
            }
        }
        // The password goes with the parameters: none is kept after the call.
        held->reset();
    });
    return std::nullopt;
}

} // namespace quantelo
