/*
 * Encodes the three texts as they are; the price stays a string.
 */
#include "workspace/records/VisibleMarketOperation.h"

namespace quantelo {

nlohmann::json VisibleMarketOperation::toJson() const {
    return {{"id", id}, {"price", price}, {"description", description}};
}

} // namespace quantelo
