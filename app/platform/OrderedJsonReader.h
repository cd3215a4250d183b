#pragma once

#include <nlohmann/json.hpp>

#include <string_view>

namespace quantelo {

// Reads JSON text into an ordered document: the same document as
// nlohmann::ordered_json::parse(text), members in the order of the text (a
// repeated name keeps its first place and takes its last value), and the same
// parse_error on bad text. Each object's members are gathered first and the
// object is built once with room for all of them: the library's own reading
// grows every object member by member, and an ordered object's members
// (their names being const) are copied, not moved, each time it grows, so
// that each member holding an object or list was copied whole again and
// again.
nlohmann::ordered_json readOrderedJson(std::string_view text);

} // namespace quantelo
