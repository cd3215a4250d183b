#pragma once

namespace quantelo {

// The dividends store: it holds nothing and offers nothing yet; the session's
// store set has one so that the dividends panel has a store to grow into.
class DividendsBox {};

} // namespace quantelo
