#include "market/level2/MDOrderObject.h"

#include <utility>

namespace quantelo {

MDOrderObject::MDOrderObject(QuoteLevel2Ptr quote) : MDObject(std::move(quote)) { createdFromOrder = true; }

} // namespace quantelo
