// libFuzzer target of the public-address detector's reply reading: the body
// of a web service's answer, at most the detector's limit, searched for an
// address.
#include "foundation/services/IPDetectManager.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > quantelo::IPDetectManager::kMaxReplyBytes) {
        return 0; // the HTTP client never hands over more
    }
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto address = quantelo::IPDetectManager::addressInReply(body)) {
        if (address->size() < 7 || address->size() > 15) {
            __builtin_trap();
        }
    }
    return 0;
}
