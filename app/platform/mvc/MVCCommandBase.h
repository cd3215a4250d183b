#pragma once

#include "platform/mvc/MVCModelItemBase.h"

#include <memory>

namespace quantelo {

// A command a controller applies to its model; `modeItem` is the change it
// stands for, when it has one.
template <typename Kind>
class MVCCommandBase {
public:
    MVCCommandBase() = default;
    explicit MVCCommandBase(std::shared_ptr<const MVCModelItemBase<Kind>> item) : modeItem(std::move(item)) {}
    virtual ~MVCCommandBase() = default;

    std::shared_ptr<const MVCModelItemBase<Kind>> modeItem;
};

// The command entry of a controller: commands are applied in the order given.
template <typename Kind>
class IMVController {
public:
    virtual ~IMVController() = default;
    virtual void execute(const MVCCommandBase<Kind>& command) = 0;
};

} // namespace quantelo
