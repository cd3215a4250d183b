// libFuzzer target of the server address list: the input is taken both as the
// comma-separated address text and, when it parses as JSON, as the keyed form
// of a ServerInfo. Every address of the list is visited.
#include "protocol/ServerInfo.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void visitAll(quantelo::ServerInfo& info) {
    do {
        (void)info.host();
        (void)info.port();
        (void)info.isIPAddress();
    } while (info.nextServer());
    (void)info.description();
    (void)info.hash();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quantelo::ServerInfo fromText(text, size % 2 == 0);
    visitAll(fromText);

    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    try {
        auto fromJson = json.get<quantelo::ServerInfo>();
        visitAll(fromJson);
        // What it writes, it reads back as an equal list.
        const nlohmann::json again = fromJson;
        if (!(again.get<quantelo::ServerInfo>() == fromJson)) {
            __builtin_trap();
        }
    } catch (const nlohmann::json::exception&) {
        // Refused input is an answer, not a failure.
    }
    return 0;
}
