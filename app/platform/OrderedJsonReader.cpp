#include "platform/OrderedJsonReader.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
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

// A reading of the common text straight into the builder: ASCII names and
// texts without escapes, numbers, literals, lists and objects. It answers
// false at the first thing outside that (an escape, a byte outside printable
// ASCII, a number the conversions cannot take, any error); the library's
// reading then reads the whole text again, so that what it accepts, what it
// makes of it and the errors it throws stay its own.
class FastTextReader {
public:
    FastTextReader(std::string_view text, OrderedDocumentBuilder& builder)
        : at_(text.data()), end_(text.data() + text.size()), builder_(builder) {}

    bool read() {
        // Whether each open container is an object, innermost last.
        std::vector<bool> objects;
        skipSpace();
        for (;;) {
            // A value, or the end of an empty container.
            if (at_ == end_) {
                return false;
            }
            const char c = *at_;
            if (c == '{' || c == '[') {
                ++at_;
                const bool object = c == '{';
                object ? builder_.start_object(std::size_t(-1)) : builder_.start_array(std::size_t(-1));
                objects.push_back(object);
                skipSpace();
                if (at_ != end_ && *at_ == (object ? '}' : ']')) {
                    ++at_;
                    objects.pop_back();
                    object ? builder_.end_object() : builder_.end_array();
                } else {
                    if (object && !readKey()) {
                        return false;
                    }
                    continue;
                }
            } else if (!readScalar()) {
                return false;
            }
            // After a value: the next member or element, or closing ones.
            for (;;) {
                skipSpace();
                if (objects.empty()) {
                    return at_ == end_;
                }
                if (at_ == end_) {
                    return false;
                }
                const bool object = objects.back();
                if (*at_ == ',') {
                    ++at_;
                    skipSpace();
                    if (object && !readKey()) {
                        return false;
                    }
                    break;
                }
                if (*at_ != (object ? '}' : ']')) {
                    return false;
                }
                ++at_;
                objects.pop_back();
                object ? builder_.end_object() : builder_.end_array();
            }
        }
    }

private:
    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) {
            ++at_;
        }
    }

    // A plain text after its opening quote, up to the closing one.
    bool readText(std::string& out) {
        const char* start = at_;
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                out.assign(start, at_);
                ++at_;
                return true;
            }
            if (c == '\\' || c < 0x20 || c >= 0x7f) {
                return false;
            }
            ++at_;
        }
        return false;
    }

    // A member's name and its colon.
    bool readKey() {
        if (at_ == end_ || *at_ != '"') {
            return false;
        }
        ++at_;
        std::string name;
        if (!readText(name)) {
            return false;
        }
        skipSpace();
        if (at_ == end_ || *at_ != ':') {
            return false;
        }
        ++at_;
        skipSpace();
        builder_.key(name);
        return true;
    }

    bool readLiteral(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() ||
            std::string_view(at_, word.size()) != word) {
            return false;
        }
        at_ += word.size();
        return true;
    }

    bool readScalar() {
        switch (*at_) {
        case '"': {
            ++at_;
            std::string value;
            if (!readText(value)) {
                return false;
            }
            builder_.string(value);
            return true;
        }
        case 't':
            if (!readLiteral("true")) {
                return false;
            }
            builder_.boolean(true);
            return true;
        case 'f':
            if (!readLiteral("false")) {
                return false;
            }
            builder_.boolean(false);
            return true;
        case 'n':
            if (!readLiteral("null")) {
                return false;
            }
            builder_.null();
            return true;
        default: return readNumber();
        }
    }

    // JSON's number form exactly; whole numbers as the library reads them
    // (unsigned without a sign, else signed, a float past either's range),
    // others as the nearest double.
    bool readNumber() {
        const char* start = at_;
        const auto digit = [this] { return at_ != end_ && *at_ >= '0' && *at_ <= '9'; };
        const bool negative = at_ != end_ && *at_ == '-';
        if (negative) {
            ++at_;
        }
        if (!digit()) {
            return false;
        }
        if (*at_ == '0') {
            ++at_;
        } else {
            while (digit()) {
                ++at_;
            }
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            ++at_;
            if (!digit()) {
                return false;
            }
            while (digit()) {
                ++at_;
            }
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            ++at_;
            if (at_ != end_ && (*at_ == '+' || *at_ == '-')) {
                ++at_;
            }
            if (!digit()) {
                return false;
            }
            while (digit()) {
                ++at_;
            }
        }
        if (whole) {
            if (negative) {
                std::int64_t value = 0;
                if (const auto read = std::from_chars(start, at_, value);
                    read.ec == std::errc{} && read.ptr == at_) {
                    builder_.number_integer(value);
                    return true;
                }
            } else {
                std::uint64_t value = 0;
                if (const auto read = std::from_chars(start, at_, value);
                    read.ec == std::errc{} && read.ptr == at_) {
                    builder_.number_unsigned(value);
                    return true;
                }
            }
        }
        double value = 0;
        const auto read = std::from_chars(start, at_, value);
        if (read.ec != std::errc{} || read.ptr != at_) {
            return false;
        }
        builder_.number_float(value, {});
        return true;
    }

    const char* at_;
    const char* end_;
    OrderedDocumentBuilder& builder_;
};

} // namespace

Json readOrderedJson(std::string_view text) {
    {
        OrderedDocumentBuilder builder;
        if (FastTextReader(text, builder).read()) {
            return std::move(builder.document);
        }
    }
    OrderedDocumentBuilder builder;
    Json::sax_parse(text, &builder);
    return std::move(builder.document);
}

} // namespace quantelo
