/*
 * Writes a filter model as its type name and fields, and reads it back by looking that name up in
 * one table of kinds. Encode and decode share the table, so a name that encode writes is one that
 * decode can find. Decode has three outcomes: a model, an empty Decoded when there is nothing to
 * restore, and no value when the saved form is broken.
 */
#include "tables/filters/FilterEncoder.h"

#include "tables/filters/DatesFilteringModel.h"
#include "tables/filters/QuickFilteringModel.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/StringsFilteringModel.h"
#include "tables/filters/ValuesFilteringModel.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace quantelo {

namespace {

// The five kinds of the saved form, by the name each writes as its "type".
struct FilterEncoderKind {
    std::string_view typeName;
    std::shared_ptr<FilteringModel> (*restore)(const nlohmann::ordered_json&);
};

// Wraps each model's own restore, whose result is a pointer to that model's type, in the one
// signature the table can hold.
template <typename Model>
std::shared_ptr<FilteringModel> restoreFilterKind(const nlohmann::ordered_json& in) {
    return Model::restore(in);
}

template <typename Model>
constexpr FilterEncoderKind filterEncoderKind() {
    return {Model::kTypeName, &restoreFilterKind<Model>};
}

// A new kind needs an entry here, with a kTypeName equal to what its typeName returns; without one
// encode writes an empty object.
constexpr FilterEncoderKind kFilterEncoderKinds[] = {
    filterEncoderKind<QuickFilteringModel>(),   filterEncoderKind<SimpleFilteringModel>(),
    filterEncoderKind<ValuesFilteringModel>(),  filterEncoderKind<DatesFilteringModel>(),
    filterEncoderKind<StringsFilteringModel>(),
};

const FilterEncoderKind* findFilterEncoderKind(std::string_view typeName) {
    const auto found =
        std::find_if(std::begin(kFilterEncoderKinds), std::end(kFilterEncoderKinds),
                     [typeName](const FilterEncoderKind& kind) { return kind.typeName == typeName; });
    return found == std::end(kFilterEncoderKinds) ? nullptr : found;
}

} // namespace

nlohmann::ordered_json FilterEncoder::encode(const FilteringModel* model) {
    auto out = nlohmann::ordered_json::object();
    if (model == nullptr || findFilterEncoderKind(model->typeName()) == nullptr) {
        return out;
    }
    out["type"] = std::string(model->typeName());
    out["filter"] = model->encode();
    return out;
}

std::optional<FilterEncoder::Decoded> FilterEncoder::decode(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto type = in.find("type");
    if (type == in.end() || !type->is_string()) {
        return std::nullopt;
    }
    const auto filter = in.find("filter");
    // Checked before the kind is looked up, so a known type without its fields also counts as
    // nothing to restore.
    if (filter == in.end()) {
        return Decoded{};
    }
    // The temporary string lives until the lookup ends, and the result points into the static
    // table, not into that string.
    const FilterEncoderKind* kind = findFilterEncoderKind(type->get<std::string>());
    if (kind == nullptr) {
        return Decoded{};
    }
    std::shared_ptr<FilteringModel> model = kind->restore(*filter);
    if (!model) {
        return std::nullopt;
    }
    return Decoded{std::move(model)};
}

} // namespace quantelo
