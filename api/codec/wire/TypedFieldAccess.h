#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/IField.h"
#include "foundation/text/ByteBuffer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class Decimal;
class FieldOwner;

// Typed access to the fields of a message or group: the only way code outside
// the codec reads and writes fields.
//
// Getters answer the value of the record stored under the id (the one added
// last) when it holds exactly the asked type; otherwise, and for a missing
// record, nothing. There is no conversion between numeric types: an instant
// (DateField) reads only as getInt64 milliseconds, a password only as
// getString clear text.
//
// Setters add one record made by the field's coder (a DateField for instants,
// a PasswordField for secrets) and check nothing: a value the coder cannot
// write makes the encoding of the message fail with incorrectTypeCast. Setting
// an id twice keeps both records, in order, and both are encoded.

std::optional<int8_t> getInt8(const FieldOwner& owner, FieldID id);
std::optional<int16_t> getInt16(const FieldOwner& owner, FieldID id);
std::optional<uint16_t> getUInt16(const FieldOwner& owner, FieldID id);
std::optional<int32_t> getInt32(const FieldOwner& owner, FieldID id);
std::optional<int64_t> getInt64(const FieldOwner& owner, FieldID id);
std::optional<float> getFloat(const FieldOwner& owner, FieldID id);
std::optional<double> getDouble(const FieldOwner& owner, FieldID id);
std::optional<bool> getBool(const FieldOwner& owner, FieldID id);
std::optional<std::string> getString(const FieldOwner& owner, FieldID id);
std::optional<Bytes> getData(const FieldOwner& owner, FieldID id);
std::optional<std::vector<std::string>> getStringArray(const FieldOwner& owner, FieldID id);
std::optional<std::vector<int32_t>> getInt32Array(const FieldOwner& owner, FieldID id);
std::optional<std::vector<int64_t>> getInt64Array(const FieldOwner& owner, FieldID id);

// The one setter: the coder of the id makes the record, which is added.
void setFieldValue(FieldOwner& owner, FieldID id, FieldValue value);

void setInt8(FieldOwner& owner, FieldID id, int8_t value);
void setInt16(FieldOwner& owner, FieldID id, int16_t value);
void setUInt16(FieldOwner& owner, FieldID id, uint16_t value);
void setInt32(FieldOwner& owner, FieldID id, int32_t value);
void setInt64(FieldOwner& owner, FieldID id, int64_t value);
void setFloat(FieldOwner& owner, FieldID id, float value);
void setDouble(FieldOwner& owner, FieldID id, double value);
// Written as the nearest 64-bit float of the decimal.
void setDecimal(FieldOwner& owner, FieldID id, const Decimal& value);
void setBool(FieldOwner& owner, FieldID id, bool value);
void setString(FieldOwner& owner, FieldID id, std::string value);
void setData(FieldOwner& owner, FieldID id, Bytes value);
void setStringArray(FieldOwner& owner, FieldID id, std::vector<std::string> value);
void setInt32Array(FieldOwner& owner, FieldID id, std::vector<int32_t> value);
void setInt64Array(FieldOwner& owner, FieldID id, std::vector<int64_t> value);
// An optional without a value adds a record that no getter returns and whose
// encoding fails with incorrectTypeCast; whether to set it is the caller's call.
void setOptionalString(FieldOwner& owner, FieldID id, std::optional<std::string> value);
void setOptionalInt32(FieldOwner& owner, FieldID id, std::optional<int32_t> value);

// The messageType field of a new request (signed 16-bit), added directly.
void addMessageType(FieldOwner& owner, int16_t type);

} // namespace quantelo
