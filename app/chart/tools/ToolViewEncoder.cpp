#include "chart/tools/ToolViewEncoder.h"

#include <QDebug>
#include <QString>

#include <vector>

namespace quantelo {

namespace {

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

std::array<ToolViewEncoder::Decoder, 23>& decoders() {
    static std::array<ToolViewEncoder::Decoder, 23> table{};
    return table;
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

void ToolViewEncoder::registerClass(std::string_view name, Decoder decoder) {
    if (const std::optional<int> index = classIndex(name)) {
        decoders()[static_cast<std::size_t>(*index)] = decoder;
    }
}

ToolViewEncoder::Decoder ToolViewEncoder::decoderOf(std::string_view name) {
    const std::optional<int> index = classIndex(name);
    return index ? decoders()[static_cast<std::size_t>(*index)] : nullptr;
}

nlohmann::ordered_json ToolViewEncoder::toJson() const {
    if (unknown) {
        return *unknown;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    if (!tool) {
        return json;
    }
    const std::string type = tool->typeName();
    if (classIndex(type)) {
        json["type"] = type;
    }
    json["tool"] = tool->encode();
    return json;
}

ToolViewEncoder ToolViewEncoder::fromJson(const nlohmann::ordered_json& json,
                                          const DataCacheTool::Environment& environment) {
    if (!json.is_object()) {
        throw nlohmann::ordered_json::type_error::create(302, "a drawing record is not an object", &json);
    }
    ToolViewEncoder record;
    const auto type = json.find("type");
    const auto form = json.find("tool");
    const Decoder decoder =
        type != json.end() && type->is_string() ? decoderOf(type->get<std::string>()) : nullptr;
    if (decoder == nullptr || form == json.end()) {
        // A record this program cannot read: kept as it stands (an empty one
        // carries nothing to keep).
        if (!json.empty()) {
            record.unknown = json;
        }
        return record;
    }
    try {
        record.tool = decoder(*form, environment);
    } catch (const nlohmann::ordered_json::exception& error) {
        qWarning().noquote() << QStringLiteral(
                                    "A stored drawing of class %1 could not be read and is kept as it "
                                    "stands: %2")
                                    .arg(QString::fromStdString(type->get<std::string>()),
                                         QString::fromUtf8(error.what()));
        record.tool.reset();
        record.unknown = json;
    }
    return record;
}

} // namespace quantelo
