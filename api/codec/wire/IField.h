#pragma once

#include "codec/wire/FieldIDFwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace quantelo {

// Every value a field record can hold. std::monostate is "no value": the record
// of an absent optional, which no getter returns and no coder writes.
using FieldValue = std::variant<std::monostate, bool, int8_t, int16_t, uint16_t, int32_t, int64_t, float,
                                double, std::string, std::vector<uint8_t>, std::vector<std::string>,
                                std::vector<int32_t>, std::vector<int64_t>>;

// One field of a message or group: its id and its value. A plain value type,
// stored inline in its owner's field list (no allocation of its own beyond
// what a text or list value needs).
//
// Three kinds exist, made through the subclasses below: Field (a value as the
// coder made it), DateField (an instant as milliseconds since 1970 UTC) and
// PasswordField (a text in clear whose texts are masked). The subclasses add no
// data, so a record keeps its kind when it is stored as an IField.
class IField {
public:
    enum class Kind : uint8_t { field, date, password };

    IField(FieldID id, FieldValue value, Kind kind = Kind::field)
        : value_(std::move(value)), id_(id), kind_(kind) {}

    // A secret's text (a password record, or a field of isSecretField) is
    // overwritten whenever the record lets it go: destroyed, moved from, or
    // given another value, so that no copy stays behind in freed memory.
    ~IField() { wipeIfSecret(); }
    IField(const IField&) = default;
    IField(IField&& other) noexcept : value_(std::move(other.value_)), id_(other.id_), kind_(other.kind_) {
        other.wipeIfSecret();
    }
    IField& operator=(const IField& other) {
        if (this != &other) {
            wipeIfSecret();
            value_ = other.value_;
            id_ = other.id_;
            kind_ = other.kind_;
        }
        return *this;
    }
    IField& operator=(IField&& other) noexcept {
        if (this != &other) {
            wipeIfSecret();
            value_ = std::move(other.value_);
            id_ = other.id_;
            kind_ = other.kind_;
            other.wipeIfSecret();
        }
        return *this;
    }

    // The value built in place, as a decoder makes records.
    template <typename T, typename... Args>
    IField(FieldID id, Kind kind, std::in_place_type_t<T> type, Args&&... args)
        : value_(type, std::forward<Args>(args)...), id_(id), kind_(kind) {}

    FieldID id() const noexcept { return id_; }
    int64_t wireID() const noexcept { return rawValue(id_); }
    Kind kind() const noexcept { return kind_; }
    const FieldValue& value() const noexcept { return value_; }

    // The stored value if it is exactly of type T, else nullptr. No conversion
    // between numeric types; a date yields only its int64_t milliseconds and a
    // password only its std::string.
    template <typename T>
    const T* getIf() const noexcept {
        return std::get_if<T>(&value_);
    }

    // As getIf, by copy.
    template <typename T>
    std::optional<T> getValue() const {
        if (const T* v = getIf<T>())
            return *v;
        return std::nullopt;
    }

    // Whether the value holds memory of its own (a text or a list); records
    // of plain numbers need no destructor call.
    bool ownsResources() const noexcept { return value_.index() >= kFirstOwningAlternative; }

    // Short text: wire id "=" value, e.g. 13=1.5.
    std::string description() const;
    // Text of the value ("'**********'" for secrets, the instant for dates).
    std::string valueDescription() const;
    // "Date" for dates, "String" for passwords, otherwise the value text.
    std::string typeDescription() const;
    // Long text: name "[" wire id "]=" value, e.g. price[13]=1.5.
    std::string fullDescription() const;

private:
    // std::string and the lists follow the numbers in FieldValue.
    static constexpr size_t kFirstOwningAlternative = 9;
    static_assert(
        std::is_same_v<std::variant_alternative_t<kFirstOwningAlternative, FieldValue>, std::string>);
    static_assert(std::is_trivially_destructible_v<
                  std::variant_alternative_t<kFirstOwningAlternative - 1, FieldValue>>);

    bool masked() const noexcept;
    // Overwrites the whole room of a secret's text (a moved-from short text
    // keeps its characters in place) and leaves it empty.
    void wipeIfSecret() noexcept {
        if (std::string* text = std::get_if<std::string>(&value_)) [[unlikely]] {
            if (kind_ == Kind::password || isSecretField(id_))
                wipeText(*text);
        }
    }
    static void wipeText(std::string& text) noexcept;

    FieldValue value_;
    FieldID id_;
    Kind kind_;
};

// A field record of any value type.
struct Field : IField {
    template <typename T>
    Field(FieldID id, T value) : IField(id, FieldValue(std::move(value)), Kind::field) {}
    Field(FieldID id, const char* text) : IField(id, FieldValue(std::string(text)), Kind::field) {}
    Field(FieldID id, std::string_view text) : IField(id, FieldValue(std::string(text)), Kind::field) {}
};

// An instant: milliseconds since 1970-01-01 00:00 UTC.
struct DateField : IField {
    DateField(FieldID id, int64_t milliseconds) : IField(id, FieldValue(milliseconds), Kind::date) {}
};

// A password or token: sent in clear, shown masked.
struct PasswordField : IField {
    PasswordField(FieldID id, std::string text) : IField(id, FieldValue(std::move(text)), Kind::password) {}
};

// The mask that the texts show for a secret.
inline constexpr const char* kMaskedValueText = "'**********'";

// Text helpers shared by the model's texts.
namespace fieldtext {
// Shortest text that reads back exactly; whole numbers keep ".0" (100.0).
std::string formatDouble(double value);
std::string formatFloat(float value);
// yyyy-MM-dd HH:mm:ss +0000 of the instant (milliseconds, rounded down to seconds).
std::string formatInstant(int64_t milliseconds);
// The text of any value.
std::string formatValue(const FieldValue& value);
} // namespace fieldtext

} // namespace quantelo
