#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quantelo {

// A list of a panel's file whose records are made one at a time as the file
// is written, each freed once written (a chart's drawings): the panel's
// object holds `marker(i)` where the list goes, i its place among the lists
// handed to the writer (panelFileText, writePanelFile). A marker is a binary
// value, which no panel's own JSON holds.
struct PanelFileList {
    std::size_t count = 0;
    std::function<nlohmann::ordered_json(std::size_t)> record;
    // Where a record is written on one line: when set, writes the text of
    // record(i).dump() to the file's output, made without the record's JSON
    // and handed on to the file as it is made.
    std::function<void(std::size_t, const nlohmann::detail::output_adapter_t<char>&)> text;

    static nlohmann::ordered_json marker(std::size_t list) {
        return nlohmann::ordered_json::binary({}, static_cast<std::uint64_t>(list));
    }
};

} // namespace quantelo
