#pragma once

#include "chart/indicators/IndicatorEncoder.h"
#include "chart/tools/ToolRecordsReadAhead.h"
#include "chart/tools/ToolViewEncoder.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class ChartWindow;

// The keys of a pane's stored record.
enum class ChartWindowEncoderKeys { indicators, toolViews, isMain, autoScale, heightCoeff, collapsed };

// The key's text.
std::string_view chartWindowEncoderKeyText(ChartWindowEncoderKeys key);
// The key of a text; none for any other text.
std::optional<ChartWindowEncoderKeys> chartWindowEncoderKey(std::string_view text);

// The stored record of one chart pane: its indicators and drawings in order,
// whether it is the main price pane, its auto-scale, height share and
// collapse. Written under the chart panel's "windowEncoders".
struct ChartWindowEncoder {
    std::vector<IndicatorEncoder> indicators;
    std::vector<ToolViewEncoder> tools;
    bool isMain = true;
    bool autoScale = true;
    double heightCoeff = 100.0;
    bool collapsed = false;
    // What a reading left out: the indicator and drawing records that did
    // not decode, each named by its kind and its place in its list ("indicator
    // 2", "drawing 5"). Never written.
    std::vector<std::string> undecoded;

    // The record of a pane: its flags, the indicators of its storage and the
    // drawings of its tool renderer (drawings waiting for a symbol too).
    static ChartWindowEncoder fromWindow(const ChartWindow& window);

    // Writes all six keys in order, both lists always.
    nlohmann::ordered_json toJson() const;
    // The same with `toolViews` as the drawings' list (a file's marker of
    // them, say).
    nlohmann::ordered_json toJson(nlohmann::ordered_json toolViews) const;
    // Every key optional (null as missing); a key of the wrong type throws
    // nlohmann::ordered_json::exception and nothing is returned. An indicator
    // or drawing record that does not decode is left out and named in
    // `undecoded`; the others are read.
    static ChartWindowEncoder fromJson(const nlohmann::ordered_json& json);
    // The same from plain JSON (a panel file's document): its drawings are
    // read without an ordered copy of the record.
    // With `readAhead`, the drawings it read while the text was read (their
    // markers in the list) come from it, in their places.
    static ChartWindowEncoder fromJson(const nlohmann::json& json, ToolRecordsReadAhead* readAhead = nullptr);
};

} // namespace quantelo
