/*
 * Turns a drawing into its stored JSON record and back, picking the reader by the record's "type".
 * A fixed table of names gives each class a row, and a second table holds that row's readers,
 * which registerClass fills in; records of a class read before its registration are kept as raw
 * JSON instead of becoming a drawing. Both fromJson overloads end in decodedRecord, which yields
 * either a tool or the kept JSON, and toJson and writeText put out whichever of the two is there.
 */
#include "chart/tools/ToolViewEncoder.h"

#include <QDebug>
#include <QString>

#include <vector>

namespace quantelo {

namespace {

// The position of a name is its row in decoders(), so both arrays must keep the same length. A
// length greater than the number of names would leave empty entries at the end, and classIndex
// would then match the empty name typeOf gives for a record without a usable "type".
constexpr std::array<std::string_view, 23> kClassNames = {
    "VerticalLineDataCacheTool",
    "HorizontalLineDataCacheTool",
    "LineDataCacheTool",
    "PriceChannelDataCacheTool",
    "AndrewsPitchforkDataCacheTool",
    "TriangleDataCacheTool",
    "PolygonDataCacheTool",
    "RectangleDataCacheTool",
    "FibonacciRetracementDataCacheTool",
    "FibonacciExpansionDataCacheTool",
    "FibonacciFansDataCacheTool",
    "FibonacciPhiChannelDataCacheTool",
    "FibonacciTimeGoalDataCacheTool",
    "GannLineDataCacheTool",
    "GannFanDataCacheTool",
    "GannGridDataCacheTool",
    "LongPositionDataCacheTool",
    "ShortPositionDataCacheTool",
    "ElliottImpulseWaveDataCacheTool",
    "ElliottCorrectionWaveDataCacheTool",
    "ElliottTriangleWaveDataCacheTool",
    "ElliottTripleComboWaveDataCacheTool",
    "ElliottDoubleComboWaveDataCacheTool",
};

// A class's readers of ordered and of plain JSON.
struct ToolDecoders {
    ToolViewEncoder::Decoder ordered = nullptr;
    ToolViewEncoder::PlainDecoder plain = nullptr;
};

// Built on the first call, so registration may run during static initialisation of another source
// file without depending on its order.
std::array<ToolDecoders, 23>& decoders() {
    static std::array<ToolDecoders, 23> table{};
    return table;
}

// Null only for a name outside the table; a class in the table that nobody registered gives a row
// whose two readers are null.
const ToolDecoders* decodersOf(std::string_view name) {
    const std::optional<int> index = ToolViewEncoder::classIndex(name);
    return index ? &decoders()[static_cast<std::size_t>(*index)] : nullptr;
}

// Reads a record of either kind of JSON with the class's reader of that kind.
template <class Json, class Read>
ToolViewEncoder decodedRecord(const Json& json, Read decoder, const DataCacheTool::Environment& environment) {
    ToolViewEncoder record;
    const auto type = json.find("type");
    const auto form = json.find("tool");
    // A null reader covers a missing or non-text "type", a name outside the table and a class not
    // registered, since all of them end as null in the lookup.
    if (decoder == nullptr || form == json.end()) {
        // A record this program cannot read: kept as it stands (an empty one
        // carries nothing to keep).
        if (!json.empty()) {
            // For plain JSON this converts to ordered JSON, so the kept keys stand in the sorted
            // order plain JSON holds them in.
            record.unknown.emplace(json);
        }
        return record;
    }
    // Only the JSON library's exceptions turn into a kept record; anything else a reader throws
    // goes on to the caller.
    try {
        record.tool = decoder(*form, environment);
    } catch (const nlohmann::json::exception& error) {
        // Using `type` unchecked holds here because a reader was found, which takes a "type" that
        // is text and names a class of the table.
        qWarning().noquote() << QStringLiteral(
                                    "A stored drawing of class %1 could not be read and is kept as it "
                                    "stands: %2")
                                    .arg(QString::fromStdString(type->template get<std::string>()),
                                         QString::fromUtf8(error.what()));
        record.tool.reset();
        record.unknown.emplace(json);
    }
    return record;
}

// The name of a record's class; empty when "type" is missing or not text.
template <class Json>
std::string_view typeOf(const Json& json) {
    // The returned view points into the string inside `json`, so it must not outlive the record.
    // The text check comes first because get_ref throws on a value of another type.
    const auto type = json.find("type");
    return type != json.end() && type->is_string()
               ? std::string_view(type->template get_ref<const std::string&>())
               : std::string_view();
}

} // namespace

const std::array<std::string_view, 23>& ToolViewEncoder::classNames() { return kClassNames; }

std::optional<int> ToolViewEncoder::classIndex(std::string_view name) {
    for (std::size_t i = 0; i < kClassNames.size(); ++i) {
        if (kClassNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::string_view ToolViewEncoder::className(int index) {
    return index >= 0 && index < static_cast<int>(kClassNames.size())
               ? kClassNames[static_cast<std::size_t>(index)]
               : std::string_view();
}

void ToolViewEncoder::registerClass(std::string_view name, Decoder decoder, PlainDecoder plain) {
    if (const std::optional<int> index = classIndex(name)) {
        // Replaces both readers at once: registering a class again without a plain reader clears
        // the earlier one.
        decoders()[static_cast<std::size_t>(*index)] = {decoder, plain};
    }
}

ToolViewEncoder::Decoder ToolViewEncoder::decoderOf(std::string_view name) {
    const ToolDecoders* row = decodersOf(name);
    return row != nullptr ? row->ordered : nullptr;
}

ToolViewEncoder::PlainDecoder ToolViewEncoder::plainDecoderOf(std::string_view name) {
    const ToolDecoders* row = decodersOf(name);
    return row != nullptr ? row->plain : nullptr;
}

nlohmann::ordered_json ToolViewEncoder::toJson() const {
    // Kept JSON takes precedence over a tool, and writeText follows the same order.
    if (unknown) {
        return *unknown;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!tool) {
        return json;
    }
    const std::string type = tool->typeName();
    // A record written without "type" finds no reader when read back, so it then stays as kept
    // JSON.
    if (classIndex(type)) {
        json["type"] = type;
    }
    json["tool"] = tool->encode();
    return json;
}

void ToolViewEncoder::writeText(const nlohmann::detail::output_adapter_t<char>& out) const {
    if (unknown || !tool) {
        // Kept records and empty ones go through toJson; only a real tool is written piece by
        // piece below.
        nlohmann::detail::serializer<nlohmann::ordered_json>(out, ' ').dump(toJson(), false, false, 0);
        return;
    }
    const std::string type = tool->typeName();
    // Must match toJson key for key: "type" first, then "tool", without spaces. A known class
    // gives {"type":"LineDataCacheTool","tool":...}, any other just {"tool":...}, which is why the
    // comma belongs to the "type" branch.
    out->write_character('{');
    if (classIndex(type)) {
        constexpr std::string_view kType = "\"type\":";
        out->write_characters(kType.data(), kType.size());
        nlohmann::detail::serializer<nlohmann::ordered_json>(out, ' ').dump(nlohmann::ordered_json(type),
                                                                            false, false, 0);
        out->write_character(',');
    }
    constexpr std::string_view kTool = "\"tool\":";
    out->write_characters(kTool.data(), kTool.size());
    tool->writeEncodedText(out);
    out->write_character('}');
}

void ToolViewEncoder::appendText(std::string& out) const {
    writeText(nlohmann::detail::output_adapter<char>(out));
}

ToolViewEncoder ToolViewEncoder::fromJson(const nlohmann::ordered_json& json,
                                          const DataCacheTool::Environment& environment) {
    // Without this check an array such as [1] would find no "type" and be kept as a record instead
    // of being refused.
    if (!json.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a drawing record is not an object", &json);
    }
    return decodedRecord(json, decoderOf(typeOf(json)), environment);
}

ToolViewEncoder ToolViewEncoder::fromJson(const nlohmann::json& json,
                                          const DataCacheTool::Environment& environment) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "a drawing record is not an object", &json);
    }
    const std::string_view type = typeOf(json);
    const PlainDecoder plain = plainDecoderOf(type);
    // The ordered copy is made only when it helps: with neither reader registered, the null plain
    // reader goes on to decodedRecord, which keeps the record.
    if (plain == nullptr && decoderOf(type) != nullptr) {
        // A class read from ordered JSON only.
        return fromJson(nlohmann::ordered_json(json), environment);
    }
    return decodedRecord(json, plain, environment);
}

} // namespace quantelo
