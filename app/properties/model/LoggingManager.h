#pragma once

#include "properties/model/ChangesLoggingDynPropertyProtocol.h"
#include "properties/model/DynProperty.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The settings change log: builds the records of changed settings and the
// messages that carry them, and sends a message's JSON text to the trading
// server as an information message. Main thread.
//
// Process-wide by nature, like the rest of the application's logging: every
// property kind builds its records here without knowing the run. What belongs
// to the run, the transport to the logged-on server, is installed by the
// application root and taken back when it goes; without one nothing is sent.
class LoggingManager {
public:
    static constexpr const char* versionKey = "version";
    static constexpr const char* codeKey = "code";
    static constexpr const char* headerKey = "header";
    static constexpr const char* msgBodyKey = "msgBody";
    static constexpr const char* nameKey = "name";
    static constexpr const char* valueKey = "value";
    static constexpr const char* locationKey = "location";
    static constexpr const char* actionKey = "action";
    static constexpr const char* headerValue1 = "General settings - snapshot";
    static constexpr const char* headerValue2 = "General settings";

    // The one change log (see above).
    static LoggingManager& shared();

    // {"name", "value", "location", "action": "changed"}.
    ChangeRecord makeRecord(const std::string& name, const std::string& value,
                            const std::string& location) const;
    // A record of the property with the given value text: the English text of
    // its key (empty without one) and of its group's title (the title key
    // without one).
    ChangeRecord makeRecord(const DynProperty& property, const std::string& value) const;

    // {"version" (left out without one), "code": "", "header": "General
    // settings", "msgBody": [record]}.
    nlohmann::json makeChangeMessage(const ChangeRecord& record) const;
    // The records of the properties that describe themselves, in list order;
    // the header says "snapshot" when asked.
    nlohmann::json makeSnapshotMessage(const DynPropertyList& properties, bool snapshot) const;

    // Hands the text to the transport (the shell's sends it as an
    // information message of kind 0 while a server is logged on); without
    // one it is dropped.
    void send(const std::string& text);

    // The application's short version; set by the launch.
    std::function<std::optional<std::string>()> appShortVersion;
    // Where sent texts go; the shell sets the session's server. Tests record
    // here.
    std::function<void(const std::string&)> transport;

    // The English text of a localization key, when the English table has one.
    static std::optional<std::string> englishText(std::string_view key);

private:
    nlohmann::json makeMessage(nlohmann::json body, bool snapshot) const;
};

} // namespace quantelo
