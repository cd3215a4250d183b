#pragma once

#include "platform/mvc/MVCModelItemChangedHandler.h"

namespace quantelo {

// A model: it announces every change of its state through `modelItemChanged`.
template <typename Kind>
class MVCModelBase {
public:
    virtual ~MVCModelBase() = default;

    MVCModelItemChangedHandler<Kind> modelItemChanged;
};

} // namespace quantelo
