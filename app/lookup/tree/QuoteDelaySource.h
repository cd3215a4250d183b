#pragma once

#include "protocol/SymbolID.h"

#include <cstdint>

namespace quantelo {

class QuoteBox;

// Where the lookup tree reads how late a symbol's quotes are (0: real time).
// Handed to the tree by whoever builds it, so the nodes reach no session.
class QuoteDelaySource {
public:
    virtual ~QuoteDelaySource() = default;
    virtual std::int64_t quoteDelay(const SymbolID& symbolID) const = 0;
};

// The quote store's delays over the level 1, 2 and 3 quotes and the
// indicative book, the first positive one of them. The store must outlive it.
class QuoteBoxDelaySource final : public QuoteDelaySource {
public:
    explicit QuoteBoxDelaySource(const QuoteBox& quotes) : quotes_(quotes) {}
    std::int64_t quoteDelay(const SymbolID& symbolID) const override;

private:
    const QuoteBox& quotes_;
};

} // namespace quantelo
