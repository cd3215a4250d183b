#include "properties/kinds/ItemSelectionValue.h"

namespace quantelo {

nlohmann::json ItemSelectionValue::toJson() const {
    nlohmann::json out;
    if (setting) {
        ServerSetting written = *setting;
        written.brandingKey.clear();
        out["setting"] = nlohmann::json::parse(written.toJson());
    }
    out["title"] = title;
    out["selected"] = selected;
    out["canRemove"] = canRemove;
    return out;
}

std::optional<ItemSelectionValue> ItemSelectionValue::fromJson(const nlohmann::json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto title = in.find("title");
    const auto selected = in.find("selected");
    const auto canRemove = in.find("canRemove");
    if (title == in.end() || !title->is_string() || selected == in.end() || !selected->is_boolean() ||
        canRemove == in.end() || !canRemove->is_boolean()) {
        return std::nullopt;
    }
    ItemSelectionValue out;
    out.title = title->get<std::string>();
    out.selected = selected->get<bool>();
    out.canRemove = canRemove->get<bool>();
    if (const auto setting = in.find("setting"); setting != in.end() && !setting->is_null()) {
        std::vector<ServerSetting> read =
            ServerSetting::listFromJson(nlohmann::json::array({*setting}).dump());
        if (read.size() != 1 || read.front().fromJson != true) {
            return std::nullopt;
        }
        out.setting = std::move(read.front());
        // The list reader marks what it read; the entry keeps its own flag.
        const auto flag = setting->find("fromJson");
        out.setting->fromJson = flag != setting->end() && flag->is_boolean()
                                    ? std::optional<bool>(flag->get<bool>())
                                    : std::nullopt;
    }
    return out;
}

} // namespace quantelo
