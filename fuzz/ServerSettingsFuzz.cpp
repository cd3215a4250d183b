// libFuzzer target of the connection list (the branding's "serverSettings" and
// the saved connections): the input is the JSON text. Reading never throws,
// and each connection it gives writes a record that reads back as the same
// connection.
#include "protocol/ServerSetting.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const quantelo::ServerSetting& setting : quantelo::ServerSetting::listFromJson(text)) {
        if (setting.fromJson != true) {
            continue;
        }
        const std::string record = "[" + setting.toJson() + "]";
        const auto back = quantelo::ServerSetting::listFromJson(record);
        if (back.size() != 1 || !(back.front() == setting) || back.front().serverUrl != setting.serverUrl) {
            __builtin_trap();
        }
    }
    return 0;
}
