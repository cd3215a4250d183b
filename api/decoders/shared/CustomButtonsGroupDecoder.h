#pragma once

#include "messages/InformationGroups.h"

#include <optional>

namespace quantelo {

class FieldOwner;

// One button of a chat or broker message. An element without a title or
// without a number gives no button (its caller skips it); the localized
// captions are keyed by language, a later element of a language replacing an
// earlier one.
class CustomButtonsGroupDecoder {
public:
    static std::optional<CustomButtonsGroup> decode(const FieldOwner& element);
};

} // namespace quantelo
