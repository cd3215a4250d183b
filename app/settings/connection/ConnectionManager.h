#pragma once

// Turns the connection chosen on the login screen into the library's actions:
// has the library load that connection's broker branding, and hands the
// user's logon to the session with the connection's servers and alias.
//
// The chosen connection is the branding's connection at the user default
// "selectedServerIndex" (0 when missing, negative or past the end), taken
// anew on every call. The connection list is the main thread's, so the choice
// is taken there and the queued work gets a copy of it.
//
// A connection without TLS is refused: the logon would carry the password in
// clear (the library sends secrets over a plain connection the user chose).

#include "protocol/ServerSetting.h"
#include "protocol/UserParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class BrandingSettings;
class KXBrandingSettings;
class SerialQueue;
class ServerInfo;
class UserDefaults;

class ConnectionManager : public std::enable_shared_from_this<ConnectionManager> {
public:
    // What the manager reads and drives; a null branding, library branding or
    // defaults is the shared one. The session's queues ("branding_queue",
    // "trade_queue") and its connect are the shell's to give: without the
    // branding queue no branding is loaded, without the trade queue a logon
    // is refused, without the connect it goes nowhere.
    struct Parts {
        KXBrandingSettings* kxbSettings = nullptr;
        BrandingSettings* bSettings = nullptr;
        UserDefaults* defaults = nullptr;
        SerialQueue* brandingQueue = nullptr;
        SerialQueue* tradeQueue = nullptr;
        std::function<void(const UserParams&, const ServerInfo&, const std::string& alias)> sessionConnect;
        std::function<void(const ServerSetting&)> loadBranding;
    };

    static std::shared_ptr<ConnectionManager> create(Parts parts);
    virtual ~ConnectionManager() = default;

    // Starts the logon over the chosen connection on the trade queue. Answers
    // the refusal's message when the connection is not protected (or none is
    // listed); nothing when the logon was handed on. The user parameters are
    // released once the session has them.
    virtual std::optional<std::string> connect(UserParams userParams);
    // Has the library load the chosen connection's branding, on the branding
    // queue.
    virtual void applySelectedServer();

    // The chosen connection; nothing when the branding lists none.
    std::optional<ServerSetting> selectedServer() const;

protected:
    explicit ConnectionManager(Parts parts);

private:
    Parts parts_;
};

} // namespace quantelo
