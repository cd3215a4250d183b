#include "platform/OrderedJsonReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

namespace {

using Json = nlohmann::ordered_json;

// The event reader of nlohmann::ordered_json::sax_parse. Each open object or
// list is a level holding its finished values (and an object its names);
// levels are kept for reuse, so that their room is allocated once per depth.
class OrderedDocumentBuilder {
public:
    Json document;

    bool null() { return add(Json(nullptr)); }
    bool boolean(bool value) { return add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) { return add(Json(value)); }
    bool string(Json::string_t& value) { return add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*elements*/) {
        open();
        return true;
    }
    bool key(Json::string_t& name) {
        levels_[depth_ - 1].names.push_back(std::move(name));
        return true;
    }
    bool end_object() {
        Level& level = levels_[depth_ - 1];
        Json out(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(level.values.size());
        for (std::size_t i = 0; i < level.values.size(); ++i) {
            // As the library's reading: a repeated name keeps its place and
            // takes the later value.
            std::string& name = level.names[i];
            bool repeated = false;
            for (auto& member : members) {
                if (member.first == name) {
                    member.second = std::move(level.values[i]);
                    repeated = true;
                    break;
                }
            }
            if (!repeated) {
                members.emplace_back(std::move(name), std::move(level.values[i]));
            }
        }
        return close(std::move(out));
    }
    bool start_array(std::size_t /*elements*/) {
        open();
        return true;
    }
    bool end_array() {
        Level& level = levels_[depth_ - 1];
        Json out(Json::value_t::array);
        auto& elements = out.get_ref<Json::array_t&>();
        elements.reserve(level.values.size());
        for (Json& value : level.values) {
            elements.push_back(std::move(value));
        }
        return close(std::move(out));
    }

    // The library's exception as it made it (a parse_error), as its own
    // reading throws it.
    template <class Exception>
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/, const Exception& error) {
        throw error;
    }

private:
    struct Level {
        std::vector<Json> values;
        std::vector<std::string> names;
    };

    void open() {
        if (depth_ == levels_.size()) {
            levels_.emplace_back();
        }
        Level& level = levels_[depth_];
        level.values.clear();
        level.names.clear();
        ++depth_;
    }
    bool close(Json&& value) {
        --depth_;
        return add(std::move(value));
    }
    bool add(Json&& value) {
        if (depth_ == 0) {
            document = std::move(value);
        } else {
            levels_[depth_ - 1].values.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Level> levels_;
    std::size_t depth_ = 0;
};

} // namespace

Json readOrderedJson(std::string_view text) {
    OrderedDocumentBuilder builder;
    Json::sax_parse(text, &builder);
    return std::move(builder.document);
}

} // namespace quantelo
