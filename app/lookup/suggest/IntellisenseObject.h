#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>

namespace quantelo {

class SerieObject;
class SymbolInfo;
class UnderlierObject;

// What a suggestion stands for: an instrument, an options underlier, an
// option series, or a plain id (an account, a message type).
using IntellisenseValue = std::variant<std::shared_ptr<const SymbolInfo>, std::shared_ptr<UnderlierObject>,
                                       std::shared_ptr<SerieObject>, std::int64_t>;

// One suggestion of a suggestion field: what it stands for and the text shown
// for it (which also sizes the pop-up). Made whole, not changed afterwards;
// shared by the field, its pop-up and the pickers.
class IntellisenseObject {
public:
    IntellisenseObject(IntellisenseValue object, QString string);

    const IntellisenseValue& object() const { return object_; }
    const QString& string() const { return string_; }

    // The instrument, underlier or series it stands for; nullptr for another kind.
    const std::shared_ptr<const SymbolInfo>* symbol() const;
    UnderlierObject* underlier() const;
    SerieObject* serie() const;
    // The plain id; none for another kind.
    const std::int64_t* id() const { return std::get_if<std::int64_t>(&object_); }

private:
    IntellisenseValue object_;
    QString string_;
};

using IntellisenseObjectPtr = std::shared_ptr<IntellisenseObject>;

} // namespace quantelo
