#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quantelo {

// The protocol field id. Only declared here so that the message model does not
// depend on the 909-entry list; codec/wire/FieldID.h holds the enumerators.
enum class FieldID : int16_t;

// Number of FieldID cases (wire ids 0 ... 908 with a case, plus the markers
// `undefined` (-1) and `notSupportedIndex` (909)), and of coder table slots.
inline constexpr int kFieldIDCaseCount = 909;
inline constexpr int kFieldCoderSlots = 909;
// The marker raw values.
inline constexpr int64_t kUndefinedFieldRaw = -1;
inline constexpr int64_t kNotSupportedFieldRaw = 909;

// The wire id of a case.
constexpr int64_t rawValue(FieldID id) noexcept { return static_cast<int64_t>(id); }

// The case with the wire id `raw`, or nothing: -1 ... 904, 907, 908 and 909 have one.
constexpr std::optional<FieldID> fieldIDFromRaw(int64_t raw) noexcept {
    if ((raw >= -1 && raw <= 904) || (raw >= 907 && raw <= 909))
        return static_cast<FieldID>(raw);
    return std::nullopt;
}

// True for the ids that travel as fields: a case other than the two markers,
// so 0 ... 904, 907 and 908. These index the coder table.
constexpr bool isTransmittedFieldID(int64_t raw) noexcept {
    return (raw >= 0 && raw <= 904) || raw == 907 || raw == 908;
}

// The case name, e.g. "messageType".
std::string_view toString(FieldID id) noexcept;

// Every case in declaration order, `undefined` first and `notSupportedIndex` last.
std::span<const FieldID> allFieldIDs() noexcept;

// Fields whose value is a secret sent as plain text (not through the password
// coder): the message texts mask them like password records.
bool isSecretTextField(FieldID id) noexcept;

// Fields whose value is a secret, however it travels: those of the password
// coder (password, verification password, new password, the tokens) and the
// secret text fields. Their records overwrite the text when they let it go.
bool isSecretField(FieldID id) noexcept;

} // namespace quantelo
