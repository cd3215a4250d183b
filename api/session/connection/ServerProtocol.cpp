/*
 * Turns the version text of a server into two numbers, splitting it at the dots and reading each
 * piece strictly, with defaults where the text doesn't fit.
 */
#include "session/connection/ServerProtocol.h"

#include <charconv>
#include <optional>
#include <vector>

namespace quantelo {

namespace {

// A signed decimal with an optional leading "+" or "-", nothing else.
std::optional<std::int32_t> readInt32(std::string_view piece) {
    // from_chars takes a minus but no plus, so a plus is removed first. "+5" reads as 5, while
    // "+-5" keeps its plus and fails.
    if (piece.size() > 1 && piece.front() == '+' && piece[1] != '-')
        piece.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = piece.data() + piece.size();
    auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    // Trailing characters count as failure: "13b" is refused, not read as 13.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

ServerProtocol::ServerProtocol(std::string_view text) noexcept : major_(1), minor_(13) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = text.find('.', start);
        const std::size_t stop = dot == std::string_view::npos ? text.size() : dot;
        // Empty pieces are skipped, so ".1..20" still gives 1 and 20.
        if (stop > start)
            pieces.push_back(text.substr(start, stop - start));
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    if (pieces.size() != 2)
        return;
    // Each piece falls back alone: "x.20" becomes 1.20.
    major_ = readInt32(pieces[0]).value_or(1);
    minor_ = readInt32(pieces[1]).value_or(13);
}

} // namespace quantelo
