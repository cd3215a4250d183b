/*
 * Turns the stored JSON text into connections, then fills in what the decoding does not give: the
 * true origin mark and the branding key from the secret store. One bad entry rejects the whole
 * list.
 */
#include "login/SavedConnections.h"

#include "platform/KeychainWrapper.h"
#include "platform/UserDefaults.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace quantelo {

namespace {

void printSavedConnectionsLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

std::vector<ServerSetting> SavedConnections::read(const UserDefaults& defaults) {
    const std::optional<std::string> stored = defaults.stringForKey(kDefaultsKey);
    if (!stored) {
        // Tells a value of another type, which earns a console line, from a missing key, which is
        // normal and silent.
        if (defaults.hasKey(kDefaultsKey)) {
            printSavedConnectionsLine(
                "The saved connections in \"serverSettings\" are no text; none is used");
        }
        return {};
    }
    // With exceptions off, malformed text gives a discarded value, which is no array and so ends
    // in the unreadable branch.
    const nlohmann::json list = nlohmann::json::parse(*stored, nullptr, false);
    std::vector<ServerSetting> connections;
    if (list.is_array()) {
        connections = ServerSetting::listFromJson(*stored);
    }
    // Decoding marks every connection it reads as the broker's; one unmarked
    // default connection is its answer to a list it cannot read.
    const bool unreadable = !list.is_array() || connections.size() != list.size() ||
                            (connections.size() == 1 && !connections.front().fromJson.value_or(false));
    if (unreadable) {
        printSavedConnectionsLine("The saved connections in \"serverSettings\" cannot be read; none is used");
        return {};
    }
    const KeychainWrapper keychain(kKeychainService);
    for (std::size_t i = 0; i < connections.size(); ++i) {
        // The mark is read again from the raw entry, because decoding has overwritten it. Pairing
        // by index i relies on the size check above.
        const auto flag = list[i].find("fromJson");
        connections[i].fromJson = flag != list[i].end() && flag->is_boolean() && flag->get<bool>();
        connections[i].brandingKey = keychain.readString(connections[i].alias).value_or(std::string{});
    }
    return connections;
}

} // namespace quantelo
