#include "decoders/DecoderCatalogue.h"

#include "codec/wire/MessageID.h"

namespace quantelo {

std::optional<MessageDecodeFunction> findDecoder(HandlerSet handler, MessageID type) noexcept {
    for (const auto& entry : decoderCatalogue(handler)) {
        if (entry.type == type)
            return entry.decode;
    }
    return std::nullopt;
}

std::optional<CatalogueMatch> findConnectionDecoder(ConnectionKind kind, MessageID type) noexcept {
    if (auto decode = findDecoder(HandlerSet::api, type))
        return CatalogueMatch{HandlerSet::api, *decode};
    std::optional<HandlerSet> own;
    switch (kind) {
    case ConnectionKind::entryPoint: break;
    case ConnectionKind::trade: own = HandlerSet::trade; break;
    case ConnectionKind::quote: own = HandlerSet::quote; break;
    }
    if (own) {
        if (auto decode = findDecoder(*own, type))
            return CatalogueMatch{*own, *decode};
    }
    return std::nullopt;
}

} // namespace quantelo
