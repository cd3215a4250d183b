#pragma once

// Helpers shared by the MessageBuilder request families. Internal to the codec.

#include "codec/requests/MessageBuilderError.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/dates/DateUtils.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class Decimal;
class SymbolID;

namespace messagebuilder {

// A new request of the type, with its messageType field.
std::shared_ptr<Message> makeRequest(MessageID type);

// A nested group of the type added to the owner.
inline Group& addGroup(FieldOwner& owner, GroupType type) {
    return *owner.addGroup(static_cast<int32_t>(rawValue(type)));
}

// The value narrowed to T; MessageBuilderError(valueOutOfRange) naming `what`
// when it does not fit.
template <typename T>
T narrow(std::int64_t value, const char* what) {
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        throw MessageBuilderError(MessageBuilderError::Code::valueOutOfRange, std::string(what) + " " +
                                                                                  std::to_string(value) +
                                                                                  " does not fit its field");
    return static_cast<T>(value);
}

inline std::int64_t milliseconds(Date date) { return millisecondsSince1970(date); }
// The current instant in milliseconds since 1970.
std::int64_t nowMilliseconds();

// The 64-bit float a decimal travels as.
double wireDouble(const Decimal& value);

// Writes the client identification constants.
void setProtocolId(FieldOwner& owner);
void setClientType(FieldOwner& owner);
void setMaxFieldIndex(FieldOwner& owner);

// Writes the instrument as its route id and tradable instrument id.
void setInstrument(FieldOwner& owner, const SymbolID& symbol);

// The application's build date as "MMM d yyyy" in English, or nothing when it
// cannot be read.
std::optional<std::string> buildDateText();
// Parses a compiler date ("Mmm dd yyyy", day padded with a blank) into
// "MMM d yyyy" English text; nothing for any other text.
std::optional<std::string> buildDateTextFrom(const std::string& compilerDate);

} // namespace messagebuilder
} // namespace quantelo
