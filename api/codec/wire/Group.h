#pragma once

#include "codec/wire/FieldOwner.h"

namespace quantelo {

// One group value: fields and nested groups under a raw group type.
class Group : public FieldOwner {
public:
    explicit Group(int32_t type = -1) noexcept : type_(type) {}

    int32_t type() const noexcept { return type_; }
    void setType(int32_t type) noexcept { type_ = type; }

    // type "=" container text.
    std::string description() const override;
    // name "[" type "])=" long container text; "none" for a type without a case.
    std::string fullDescription() const override;

private:
    int32_t type_;
};

} // namespace quantelo
