#include "decoders/DecoderCatalogue.h"

#include "codec/wire/MessageID.h"

#include <algorithm>
#include <array>
#include <vector>

namespace quantelo {

std::optional<MessageDecodeFunction> findDecoder(HandlerSet handler, MessageID type) noexcept {
    for (const auto& entry : decoderCatalogue(handler)) {
        if (entry.type == type)
            return entry.decode;
    }
    return std::nullopt;
}

namespace {

// What each server connection runs for each type, by raw type: the api table,
// then the connection's own; built once from the tables, so that a received
// message finds its decoder with one read instead of a search of the tables.
class ConnectionDispatch {
public:
    ConnectionDispatch() {
        std::uint16_t highest = 0;
        for (const MessageID type : allMessageIDs())
            highest = std::max(highest, rawValue(type));
        for (auto& table : tables_)
            table.resize(std::size_t{highest} + 1);
        // The api table wins: its rows go in last.
        fill(ConnectionKind::trade, HandlerSet::trade);
        fill(ConnectionKind::quote, HandlerSet::quote);
        for (const ConnectionKind kind :
             {ConnectionKind::entryPoint, ConnectionKind::trade, ConnectionKind::quote})
            fill(kind, HandlerSet::api);
    }

    std::optional<CatalogueMatch> find(ConnectionKind kind, MessageID type) const noexcept {
        const auto& table = tables_[static_cast<std::size_t>(kind)];
        const std::size_t raw = rawValue(type);
        if (raw >= table.size() || table[raw].decode == nullptr)
            return std::nullopt;
        return table[raw];
    }

private:
    void fill(ConnectionKind kind, HandlerSet handler) {
        auto& table = tables_[static_cast<std::size_t>(kind)];
        // The first row of a type counts, as in findDecoder.
        const auto rows = decoderCatalogue(handler);
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            const std::size_t raw = rawValue(row->type);
            if (raw < table.size())
                table[raw] = CatalogueMatch{handler, row->decode};
        }
    }

    std::array<std::vector<CatalogueMatch>, 3> tables_;
};

} // namespace

std::optional<CatalogueMatch> findConnectionDecoder(ConnectionKind kind, MessageID type) noexcept {
    static const ConnectionDispatch dispatch;
    return dispatch.find(kind, type);
}

} // namespace quantelo
