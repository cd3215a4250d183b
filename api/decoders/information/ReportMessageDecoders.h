#pragma once

// Report descriptions and the parts of report result tables.

#include "messages/ReportMessages.h"

#include <memory>

namespace quantelo {

class Message;

// One parameter per reportParam element. A parameter's values come packed as
// "key:value" pairs joined by commas ("from:1,to:2"): empty pieces and empty
// parts are dropped, a piece that is not exactly a pair is skipped, and a later
// value of a key replaces an earlier one. Without the field, or with an empty
// text, the parameter has no values at all.
class ReportMessageDecoder {
public:
    static std::shared_ptr<ReportMessage> decode(const Message& message);
};

// The column names of every header and the cells of every line, over all the
// report groups of the part, in the order met; a column without a name and a
// line without content are left out.
class ReportTableMessageDecoder {
public:
    static std::shared_ptr<ReportTableMessage> decode(const Message& message);
};

} // namespace quantelo
