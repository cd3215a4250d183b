/*
 * Converts a chart pane to its stored record and the record to and from JSON. Going out,
 * fromWindow collects the pane's flags, indicators and drawings, and toJson writes them under the
 * key texts. Coming in, both fromJson overloads end in one template, which is strict about the
 * record's own shape but tolerant of its entries: a wrong type at pane level throws, while a
 * single bad indicator or drawing is skipped and noted. Records held as unknown are carried along,
 * so a pane can be saved without every entry having been understood.
 */
#include "chart/view/ChartWindowEncoder.h"

#include "chart/core/ChartWindow.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/ChartIndicatorStorageRenderer.h"
#include "chart/tools/ChartToolRenderer.h"
#include "properties/model/PropertyManager.h"

#include <array>
#include <exception>
#include <string>
#include <type_traits>

namespace quantelo {

namespace {

// Indexed by the enumerator's value, so the texts must stand in the order of
// ChartWindowEncoderKeys; a key added to one belongs at the same place in the other.
constexpr std::array<std::string_view, 6> kKeyTexts = {"indicators", "toolViews",   "isMain",
                                                       "autoScale",  "heightCoeff", "collapsed"};

std::string key(ChartWindowEncoderKeys which) { return std::string(chartWindowEncoderKeyText(which)); }

// The value under the key, or null when it is missing or null.
template <class Json>
const Json* present(const Json& json, ChartWindowEncoderKeys which) {
    // Treating null as missing lets each caller apply its default to both cases with one test.
    const auto found = json.find(key(which));
    return found == json.end() || found->is_null() ? nullptr : &*found;
}

template <class Json>
bool readBool(const Json& json, ChartWindowEncoderKeys which, bool fallback) {
    const Json* value = present(json, which);
    if (value == nullptr) {
        return fallback;
    }
    // Nothing is coerced: a stored 0 or 1 throws rather than being read as false or true. 302 is
    // the library's own number for a type mismatch, so callers can catch this like its other type
    // errors.
    if (!value->is_boolean()) {
        throw Json::type_error::create(302, key(which) + " is not a Boolean", value);
    }
    return value->template get<bool>();
}

// Ordered JSON passes through by reference without a copy; plain JSON has to be converted, and its
// keys come out in the sorted order that plain objects keep.
const nlohmann::ordered_json& orderedJson(const nlohmann::ordered_json& json) { return json; }
nlohmann::ordered_json orderedJson(const nlohmann::json& json) { return nlohmann::ordered_json(json); }

// Either kind of JSON: the indicators read from ordered JSON, the drawings
// from the kind given.
template <class Json>
ChartWindowEncoder decodedPane(const Json& json, ToolRecordsReadAhead* readAhead) {
    if (!json.is_object()) {
        throw Json::type_error::create(302, "a chart pane record is not an object", &json);
    }
    ChartWindowEncoder record;
    // The pane's indicators and drawings take their classes' defaults from
    // files compared once for all of them.
    const PropertyManager::RestoreBatch batch;
    if (const Json* list = present(json, ChartWindowEncoderKeys::indicators)) {
        if (!list->is_array()) {
            throw Json::type_error::create(302, "indicators is not a list", list);
        }
        std::size_t place = 0;
        for (const auto& entry : *list) {
            // Counted before the attempt, so failed entries use up a number too. If the second of
            // three indicators fails, two are kept and undecoded holds "indicator 2", its place in
            // the stored list counted from one.
            ++place;
            try {
                record.indicators.push_back(IndicatorEncoder::fromJson(orderedJson(entry)));
            } catch (const std::exception&) {
                record.undecoded.push_back("indicator " + std::to_string(place));
            }
        }
    }
    if (const Json* list = present(json, ChartWindowEncoderKeys::toolViews)) {
        if (!list->is_array()) {
            throw Json::type_error::create(302, "toolViews is not a list", list);
        }
        record.tools.reserve(list->size());
        std::size_t place = 0;
        for (const auto& entry : *list) {
            ++place;
            try {
                // Entries are claimed only from plain JSON; for ordered JSON this branch is not
                // compiled at all, and that overload passes no read-ahead anyway.
                if constexpr (std::is_same_v<Json, nlohmann::json>) {
                    if (readAhead != nullptr) {
                        // An empty answer means the entry was not read ahead, so it is decoded
                        // below like any other. The claimed drawing is appended in the same pass,
                        // which keeps the list's order, and an exception from the claim is noted
                        // like a failed decode.
                        if (std::optional<ToolViewEncoder> read = readAhead->claim(entry)) {
                            record.tools.push_back(std::move(*read));
                            continue;
                        }
                    }
                }
                record.tools.push_back(ToolViewEncoder::fromJson(entry));
            } catch (const std::exception&) {
                record.undecoded.push_back("drawing " + std::to_string(place));
            }
        }
    }
    // These fallbacks repeat the member initialisers in the struct and should change together with
    // them. The height needs none, since a missing key leaves the member at its initial 100.
    record.isMain = readBool(json, ChartWindowEncoderKeys::isMain, true);
    record.autoScale = readBool(json, ChartWindowEncoderKeys::autoScale, true);
    record.collapsed = readBool(json, ChartWindowEncoderKeys::collapsed, false);
    if (const Json* value = present(json, ChartWindowEncoderKeys::heightCoeff)) {
        if (!value->is_number()) {
            throw Json::type_error::create(302, "heightCoeff is not a number", value);
        }
        record.heightCoeff = value->template get<double>();
    }
    return record;
}

} // namespace

// The argument must be one of the six enumerators, since it is used directly as the index.
std::string_view chartWindowEncoderKeyText(ChartWindowEncoderKeys which) {
    return kKeyTexts[static_cast<std::size_t>(which)];
}

// The match is exact and case-sensitive: "isMain" is found, "ismain" is not.
std::optional<ChartWindowEncoderKeys> chartWindowEncoderKey(std::string_view text) {
    for (std::size_t i = 0; i < kKeyTexts.size(); ++i) {
        if (kKeyTexts[i] == text) {
            return static_cast<ChartWindowEncoderKeys>(i);
        }
    }
    return std::nullopt;
}

ChartWindowEncoder ChartWindowEncoder::fromWindow(const ChartWindow& window) {
    ChartWindowEncoder record;
    record.isMain = window.isMainWindow;
    record.autoScale = window.autoScale;
    record.heightCoeff = window.heightCoeff;
    record.collapsed = window.collapsed;
    // A pane with no storage renderer, or one of another class, gives an empty list rather than an
    // error; the drawings below are treated alike.
    if (const auto* storage =
            dynamic_cast<const ChartIndicatorStorageRenderer*>(window.indicatorStorageRenderer.get())) {
        for (const ChartIndicatorStorageRenderer::StoredEntry& stored : storage->storedOrder()) {
            IndicatorEncoder entry;
            // An unknown record takes precedence over a renderer and is copied as it stands, so
            // saving does not drop an indicator that could not be decoded.
            if (stored.unknown != nullptr) {
                entry.unknown = *stored.unknown;
            } else if (stored.renderer && stored.renderer->indicator) {
                entry.indicator = stored.renderer->indicator;
            } else {
                // A renderer without an indicator has nothing to keep; its
                // empty record would not read back.
                continue;
            }
            record.indicators.push_back(std::move(entry));
        }
    }
    if (const auto* tools = dynamic_cast<const ChartToolRenderer*>(window.toolRenderer.get())) {
        // Drawings are taken as the records the tool renderer supplies, each put in the entry's
        // unknown member, so no drawing is encoded here.
        for (const auto& stored : tools->storedRecords()) {
            ToolViewEncoder entry;
            entry.unknown = stored;
            record.tools.push_back(std::move(entry));
        }
    }
    return record;
}

nlohmann::ordered_json ChartWindowEncoder::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Room for every key first: an ordered object that grows copies its
    // members (their names are const), the pane's drawings with them.
    json.get_ref<nlohmann::ordered_json::object_t&>().reserve(6);
    nlohmann::ordered_json indicatorList = nlohmann::ordered_json::array();
    for (const auto& entry : indicators) {
        indicatorList.push_back(entry.toJson());
    }
    nlohmann::ordered_json toolList = nlohmann::ordered_json::array();
    for (const auto& entry : tools) {
        toolList.push_back(entry.toJson());
    }
    // The lists are moved in because copying them would duplicate every drawing of the pane.
    json[key(ChartWindowEncoderKeys::indicators)] = std::move(indicatorList);
    json[key(ChartWindowEncoderKeys::toolViews)] = std::move(toolList);
    json[key(ChartWindowEncoderKeys::isMain)] = isMain;
    json[key(ChartWindowEncoderKeys::autoScale)] = autoScale;
    json[key(ChartWindowEncoderKeys::heightCoeff)] = heightCoeff;
    json[key(ChartWindowEncoderKeys::collapsed)] = collapsed;
    return json;
}

ChartWindowEncoder ChartWindowEncoder::fromJson(const nlohmann::ordered_json& json) {
    return decodedPane(json, nullptr);
}

ChartWindowEncoder ChartWindowEncoder::fromJson(const nlohmann::json& json, ToolRecordsReadAhead* readAhead) {
    return decodedPane(json, readAhead);
}

} // namespace quantelo
