#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// Writes JSON text straight to an output, token by token, as nlohmann's
// dump() without spaces writes the same value: numbers and text come out
// byte for byte as the library writes them, commas and colons where they
// go. Members are written in the order given: a plain document's members
// (dump of nlohmann::json) are to be given sorted. Builds no JSON value, so
// a big record costs no more than its text. At most kMaxDepth levels of
// objects and arrays open at once.
class JsonTextWriter {
public:
    using Output = nlohmann::detail::output_adapter_t<char>;
    static constexpr int kMaxDepth = 64;

    explicit JsonTextWriter(Output out);
    JsonTextWriter(const JsonTextWriter&) = delete;
    JsonTextWriter& operator=(const JsonTextWriter&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A member's name; its value is the next thing written.
    void key(std::string_view name);

    void value(double number);
    void value(std::int64_t number);
    void value(int number) { value(static_cast<std::int64_t>(number)); }
    void value(bool flag);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(const std::string& text) { value(std::string_view(text)); }
    void null();
    // A whole value, as its dump() writes it.
    void value(const nlohmann::json& json);
    void value(const nlohmann::ordered_json& json);

    const Output& output() const { return out_; }

private:
    // The comma before an element or member after the first.
    void separate();
    void open(char bracket);
    void close(char bracket);

    Output out_;
    nlohmann::detail::serializer<nlohmann::json> plain_;
    nlohmann::detail::serializer<nlohmann::ordered_json> ordered_;
    // A text value reused for each name and text written.
    nlohmann::json text_ = nlohmann::json::string_t();
    // Whether the container open at each level has an element yet.
    std::array<bool, kMaxDepth + 1> filled_{};
    int depth_ = 0;
    bool afterKey_ = false;
};

} // namespace quantelo
