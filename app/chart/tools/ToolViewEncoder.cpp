#include "chart/tools/ToolViewEncoder.h"

#include "chart/core/ClassRecordJson.h"
#include "chart/tools/DataCacheTool.h"

namespace quantelo {

std::map<std::string, ToolViewEncoder::Factory>& ToolViewEncoder::registry() {
    static std::map<std::string, Factory> classes;
    return classes;
}

nlohmann::ordered_json ToolViewEncoder::toJson() const {
    return classrecord::toJson(tool, unknown, registry(), "tool");
}

ToolViewEncoder ToolViewEncoder::fromJson(const nlohmann::ordered_json& json) {
    ToolViewEncoder record;
    classrecord::fromJson(json, registry(), "tool", "a drawing record", record.tool, record.unknown);
    return record;
}

} // namespace quantelo
