// libFuzzer target of the typed message decoders: the input's first two bytes
// pick a row of the decoder tables, the rest is fed to the stream decoder, and
// every message it gives is decoded by the decoder its own type names in each
// table and by the picked decoder, whatever fields the message holds.
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using quantelo::HandlerSet;

constexpr std::array<HandlerSet, 6> kHandlers = {HandlerSet::api,
                                                 HandlerSet::trade,
                                                 HandlerSet::quote,
                                                 HandlerSet::token,
                                                 HandlerSet::passwordRecovery,
                                                 HandlerSet::historyLoader};

const std::vector<quantelo::MessageDecodeFunction>& everyDecoder() {
    static const std::vector<quantelo::MessageDecodeFunction> decoders = [] {
        std::vector<quantelo::MessageDecodeFunction> all;
        for (HandlerSet handler : kHandlers) {
            for (const quantelo::DecoderCatalogueEntry& entry : quantelo::decoderCatalogue(handler)) {
                all.push_back(entry.decode);
            }
        }
        return all;
    }();
    return decoders;
}

void decodeWith(quantelo::MessageDecodeFunction decode, const quantelo::Message& message) {
    // Never fails, never null.
    if (decode == nullptr || decode(message) == nullptr) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || everyDecoder().empty()) {
        return 0;
    }
    const auto& decoders = everyDecoder();
    const quantelo::MessageDecodeFunction picked =
        decoders[(static_cast<size_t>(data[0]) << 8 | data[1]) % decoders.size()];
    quantelo::MessageDecoder decoder;
    const quantelo::MessageDecoder::Result result = decoder.decode(data + 2, size - 2);
    for (const auto& message : result.messages) {
        decodeWith(picked, *message);
        const auto type = quantelo::messageIDFromRaw(static_cast<std::uint16_t>(message->type()));
        if (!type) {
            continue;
        }
        for (HandlerSet handler : kHandlers) {
            if (const auto own = quantelo::findDecoder(handler, *type)) {
                decodeWith(*own, *message);
            }
        }
    }
    return 0;
}
