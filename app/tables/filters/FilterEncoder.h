#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace quantelo {

class FilteringModel;

// The saved form of one filter model: {"type": its kind's name, "filter": its
// fields}. Main thread only.
class FilterEncoder {
public:
    // A model of none of the five kinds (Quick, Simple, Values, Dates and
    // Strings; or none) writes an empty object.
    static nlohmann::ordered_json encode(const FilteringModel* model);

    // What a saved encoder reads back as.
    struct Decoded {
        // None for a "type" of no known kind or a missing "filter": no error,
        // but nothing to restore.
        std::shared_ptr<FilteringModel> model;
    };
    // No value (an error that fails the table's state) when the encoder is
    // not an object, has no text "type", or has a "filter" the named kind
    // cannot read. A model read back has no column and no onChange.
    static std::optional<Decoded> decode(const nlohmann::ordered_json& in);
};

} // namespace quantelo
