// The only translation unit that reads the compiler's date, so that a new day
// rebuilds nothing else.

#include "codec/requests/MessageBuilderSupport.h"

namespace quantelo::messagebuilder {

std::optional<std::string> buildDateText() {
    static const std::optional<std::string> text = buildDateTextFrom(__DATE__);
    return text;
}

} // namespace quantelo::messagebuilder
