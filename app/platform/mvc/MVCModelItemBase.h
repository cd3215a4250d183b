#pragma once

namespace quantelo {

// One announced change of a model, of kind `Kind`; subclasses add what the
// listeners need to know about it.
template <typename Kind>
class MVCModelItemBase {
public:
    explicit MVCModelItemBase(Kind type) : itemType(type) {}
    virtual ~MVCModelItemBase() = default;

    Kind itemType;
};

} // namespace quantelo
