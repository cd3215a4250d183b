#include "codec/wire/TypedFieldAccess.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/FieldOwner.h"
#include "foundation/numbers/Decimal.h"

namespace quantelo {

std::optional<int8_t> getInt8(const FieldOwner& o, FieldID id) { return o.getValue<int8_t>(id); }
std::optional<int16_t> getInt16(const FieldOwner& o, FieldID id) { return o.getValue<int16_t>(id); }
std::optional<uint16_t> getUInt16(const FieldOwner& o, FieldID id) { return o.getValue<uint16_t>(id); }
std::optional<int32_t> getInt32(const FieldOwner& o, FieldID id) { return o.getValue<int32_t>(id); }
std::optional<int64_t> getInt64(const FieldOwner& o, FieldID id) { return o.getValue<int64_t>(id); }
std::optional<float> getFloat(const FieldOwner& o, FieldID id) { return o.getValue<float>(id); }
std::optional<double> getDouble(const FieldOwner& o, FieldID id) { return o.getValue<double>(id); }
std::optional<bool> getBool(const FieldOwner& o, FieldID id) { return o.getValue<bool>(id); }
std::optional<std::string> getString(const FieldOwner& o, FieldID id) { return o.getValue<std::string>(id); }
std::optional<Bytes> getData(const FieldOwner& o, FieldID id) { return o.getValue<Bytes>(id); }
std::optional<std::vector<std::string>> getStringArray(const FieldOwner& o, FieldID id) {
    return o.getValue<std::vector<std::string>>(id);
}
std::optional<std::vector<int32_t>> getInt32Array(const FieldOwner& o, FieldID id) {
    return o.getValue<std::vector<int32_t>>(id);
}
std::optional<std::vector<int64_t>> getInt64Array(const FieldOwner& o, FieldID id) {
    return o.getValue<std::vector<int64_t>>(id);
}

void setFieldValue(FieldOwner& owner, FieldID id, FieldValue value) {
    owner.addField(FieldIDCoders::shared().coderFor(id).makeField(id, std::move(value)));
}

void setInt8(FieldOwner& o, FieldID id, int8_t v) { setFieldValue(o, id, v); }
void setInt16(FieldOwner& o, FieldID id, int16_t v) { setFieldValue(o, id, v); }
void setUInt16(FieldOwner& o, FieldID id, uint16_t v) { setFieldValue(o, id, v); }
void setInt32(FieldOwner& o, FieldID id, int32_t v) { setFieldValue(o, id, v); }
void setInt64(FieldOwner& o, FieldID id, int64_t v) { setFieldValue(o, id, v); }
void setFloat(FieldOwner& o, FieldID id, float v) { setFieldValue(o, id, v); }
void setDouble(FieldOwner& o, FieldID id, double v) { setFieldValue(o, id, v); }
void setDecimal(FieldOwner& o, FieldID id, const Decimal& v) { setFieldValue(o, id, v.doubleValue()); }
void setBool(FieldOwner& o, FieldID id, bool v) { setFieldValue(o, id, v); }
void setString(FieldOwner& o, FieldID id, std::string v) { setFieldValue(o, id, std::move(v)); }
void setData(FieldOwner& o, FieldID id, Bytes v) { setFieldValue(o, id, std::move(v)); }
void setStringArray(FieldOwner& o, FieldID id, std::vector<std::string> v) {
    setFieldValue(o, id, std::move(v));
}
void setInt32Array(FieldOwner& o, FieldID id, std::vector<int32_t> v) { setFieldValue(o, id, std::move(v)); }
void setInt64Array(FieldOwner& o, FieldID id, std::vector<int64_t> v) { setFieldValue(o, id, std::move(v)); }

void setOptionalString(FieldOwner& o, FieldID id, std::optional<std::string> v) {
    setFieldValue(o, id, v ? FieldValue(std::move(*v)) : FieldValue(std::monostate{}));
}

void setOptionalInt32(FieldOwner& o, FieldID id, std::optional<int32_t> v) {
    setFieldValue(o, id, v ? FieldValue(*v) : FieldValue(std::monostate{}));
}

void addMessageType(FieldOwner& owner, int16_t type) { owner.addField(Field(FieldID::messageType, type)); }

} // namespace quantelo
