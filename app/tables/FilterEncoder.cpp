/*
 * Writes a filter model as a type name beside the model's own data, and uses that name to choose
 * the class that restores it. Decoding tells unreadable input (nullopt) from input that is
 * readable but yields no model (an empty Decoded).
 */
#include "tables/FilterEncoder.h"

#include "tables/DatesFilteringModel.h"
#include "tables/QuickFilteringModel.h"
#include "tables/SimpleFilteringModel.h"
#include "tables/StringsFilteringModel.h"
#include "tables/ValuesFilteringModel.h"

#include <algorithm>

namespace quantelo {

nlohmann::ordered_json FilterEncoder::encode(const FilteringModel* model) {
    auto out = nlohmann::ordered_json::object();
    // A null model, or one whose type name is not in typeNames, is written as {}. That object has
    // no type, so decode answers nullopt for it.
    if (model == nullptr ||
        std::find(typeNames.begin(), typeNames.end(), model->typeName()) == typeNames.end()) {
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
    if (filter == in.end()) {
        return Decoded{};
    }
    const auto name = type->get<std::string>();
    std::shared_ptr<FilteringModel> model;
    if (name == QuickFilteringModel::kTypeName) {
        model = QuickFilteringModel::restore(*filter);
    } else if (name == SimpleFilteringModel::kTypeName) {
        model = SimpleFilteringModel::restore(*filter);
    } else if (name == ValuesFilteringModel::kTypeName) {
        model = ValuesFilteringModel::restore(*filter);
    } else if (name == DatesFilteringModel::kTypeName) {
        model = DatesFilteringModel::restore(*filter);
    } else if (name == StringsFilteringModel::kTypeName) {
        model = StringsFilteringModel::restore(*filter);
    } else {
        // An unknown type name is no failure: the result is an empty Decoded, as when the filter
        // member is absent.
        return Decoded{};
    }
    // Here the type was known but its restore refused the data, which does count as a failure.
    if (!model) {
        return std::nullopt;
    }
    return Decoded{std::move(model)};
}

} // namespace quantelo
