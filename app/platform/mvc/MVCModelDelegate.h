#pragma once

#include "platform/mvc/MVCModelItemBase.h"

namespace quantelo {

// A listener of a model's changes.
template <typename Kind>
class MVCModelDelegate {
public:
    virtual ~MVCModelDelegate() = default;
    virtual void modelItemDidChange(const MVCModelItemBase<Kind>& item) = 0;
};

} // namespace quantelo
