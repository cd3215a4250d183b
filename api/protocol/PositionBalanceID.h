#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "protocol/PositionEnums.h"

namespace quantelo {

// The key of a net position balance: a tradable instrument and a product
// type. Not to be changed while it serves as a key.
class PositionBalanceID {
public:
    PositionBalanceID(std::int64_t tradableID, ProductType productType)
        : tradableID_(tradableID), productType_(productType) {}

    std::int64_t tradableID() const { return tradableID_; }
    ProductType productType() const { return productType_; }
    void setTradableID(std::int64_t tradableID) { tradableID_ = tradableID; }
    void setProductType(ProductType productType) { productType_ = productType; }

    friend bool operator==(const PositionBalanceID& a, const PositionBalanceID& b) {
        return a.productType_ == b.productType_ && a.tradableID_ == b.tradableID_;
    }
    std::size_t hash() const;

private:
    std::int64_t tradableID_;
    ProductType productType_;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::PositionBalanceID> {
    std::size_t operator()(const quantelo::PositionBalanceID& id) const noexcept { return id.hash(); }
};
