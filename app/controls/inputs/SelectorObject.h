#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One choice of a multiple-choice control. The lists are shared between a
// control and its owner, so a changed `selected` is seen by both.
struct SelectorObject {
    std::string key;
    std::string title;
    bool selected = false;

    // {"key", "title", "selected"}, all three always written.
    nlohmann::json encode() const;
    // A missing "key" reads as ""; "title" (text) and "selected" (bool) are
    // required: none without them.
    static std::optional<SelectorObject> decode(const nlohmann::json& in);
};

using SelectorObjects = std::vector<std::shared_ptr<SelectorObject>>;

// What a check list shows: a select-all box above the list; no select-all box
// and the last checked box stays checked; no select-all box.
enum class CheckBoxTableViewType : std::uint8_t { all, atLeastOne, noAll };

// How a checked pop-up titles itself: a summary, or the checked titles joined.
enum class CheckedPopUpButtonTitleType : std::uint8_t { standard, allItems };

} // namespace quantelo
