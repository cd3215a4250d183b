#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class IQuoteListener;

// The listeners of one quote subscription, held weakly in the order they came.
using QuoteListenerSet = std::vector<std::weak_ptr<IQuoteListener>>;

} // namespace quantelo
