#include "market/level2/MDOrderObject.h"

#include <utility>

namespace quantelo {

MDOrderObject::MDOrderObject(QuoteLevel2Ptr quote) : MDObject(std::move(quote)) { createdFromOrder = true; }

std::shared_ptr<MDObject> MDOrderObject::clone() const { return std::make_shared<MDOrderObject>(*this); }

} // namespace quantelo
