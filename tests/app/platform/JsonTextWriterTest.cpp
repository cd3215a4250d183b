/*
 * Rebuilds one JSON document call by call through JsonTextWriter and requires the resulting text
 * to equal nlohmann's own dump of the same parsed value.
 */
#include "platform/JsonTextWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quantelo {
namespace {

// The writer's own tokens: the text of the same value's dump.
TEST(JsonTextWriterTest, WritesTheTextOfTheValuesDump) {
    const nlohmann::json value = nlohmann::json::parse(
        R"({"a":[1,-2,3.25,1e300,-0.0,true,false,null,"t\"\u00e9\n",[],{}],"b":{"c":{"d":[[0.1]]}},"e":18446744073709551615})");
    std::string text;
    JsonTextWriter out{nlohmann::detail::output_adapter<char>(text)};
    // The calls must follow the dump's key order: nlohmann::json keeps object keys sorted, so
    // writing b before a would give a different text.
    out.beginObject();
    out.key("a");
    out.beginArray();
    out.value(1);
    out.value(std::int64_t{-2});
    out.value(3.25);
    out.value(1e300);
    out.value(-0.0);
    out.value(true);
    out.value(false);
    out.null();
    out.value("t\"\u00e9\n");
    out.beginArray();
    out.endArray();
    out.beginObject();
    out.endObject();
    out.endArray();
    out.key("b");
    out.value(value.at("b"));
    out.key("e");
    out.value(nlohmann::ordered_json(value.at("e")));
    out.endObject();
    EXPECT_EQ(text, value.dump());
}

} // namespace
} // namespace quantelo
