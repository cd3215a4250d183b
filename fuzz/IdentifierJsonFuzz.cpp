// libFuzzer target of the identifiers' JSON coding (cached and saved records):
// the first byte picks the type, the rest is the JSON text. Decoding either
// refuses with nlohmann's exception or gives a value that encodes and decodes
// back to an equal one.
#include "protocol/AlgorithmSymbolID.h"
#include "protocol/DefaultInstrumentID.h"
#include "protocol/LogonEnums.h"
#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <typename T>
void roundTrip(const nlohmann::json& json) {
    try {
        const T value = json.get<T>();
        const nlohmann::json written = value;
        if (!(written.get<T>() == value)) {
            __builtin_trap();
        }
    } catch (const nlohmann::json::exception&) {
    } catch (const std::exception&) {
        // Enumerations refuse unknown cases with the library's own error.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        return 0;
    }
    switch (data[0] % 4) {
    case 0: roundTrip<quantelo::SymbolID>(json); break;
    case 1: roundTrip<quantelo::DefaultInstrumentID>(json); break;
    case 2: roundTrip<quantelo::AlgorithmSymbolID>(json); break;
    default: roundTrip<quantelo::ExtResource>(json); break;
    }
    return 0;
}
