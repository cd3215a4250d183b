#pragma once

#include "controls/views/UnderlinedItem.h"

#include <memory>

namespace quantelo {

// Told of every selection a click makes in a scrolling tab row (held weakly).
class ScrollUnderlinedButtonsGroupDelegate {
public:
    virtual ~ScrollUnderlinedButtonsGroupDelegate() = default;
    virtual void didSelectUnderlinedItem(const std::shared_ptr<UnderlinedItem>& item) = 0;
};

} // namespace quantelo
