#include "lookup/suggest/IntellisenseObject.h"

#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/UnderlierObject.h"

#include <utility>

namespace quantelo {

IntellisenseObject::IntellisenseObject(IntellisenseValue object, QString string)
    : object_(std::move(object)), string_(std::move(string)) {}

const std::shared_ptr<const SymbolInfo>* IntellisenseObject::symbol() const {
    return std::get_if<std::shared_ptr<const SymbolInfo>>(&object_);
}

UnderlierObject* IntellisenseObject::underlier() const {
    const auto* held = std::get_if<std::shared_ptr<UnderlierObject>>(&object_);
    return held != nullptr ? held->get() : nullptr;
}

SerieObject* IntellisenseObject::serie() const {
    const auto* held = std::get_if<std::shared_ptr<SerieObject>>(&object_);
    return held != nullptr ? held->get() : nullptr;
}

} // namespace quantelo
