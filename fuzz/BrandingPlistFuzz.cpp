// libFuzzer target of the branding file's XML property list (what the
// deciphered file holds): the input is the document. Reading never gives both
// a root and an error.
#include "theme/branding/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const quantelo::PlistParseResult result = quantelo::parseXmlPropertyList(bytes);
    if (result.root.has_value() && !result.error.empty()) {
        __builtin_trap();
    }
    return 0;
}
