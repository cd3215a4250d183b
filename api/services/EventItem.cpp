#include "services/EventItem.h"

#include "foundation/dates/DateUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>

namespace quantelo {

namespace {

std::atomic<std::int64_t> entryCounter{0};

std::optional<std::string> textAt(const nlohmann::json& object, const std::string& key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<std::int64_t> integerAt(const nlohmann::json& object, const std::string& key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

void putText(nlohmann::json& object, const char* key, const std::optional<std::string>& text) {
    object[key] = text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

} // namespace

EventItem::EventItem(Fields fields)
    : id(entryCounter.fetch_add(1, std::memory_order_relaxed) + 1), title(std::move(fields.title)),
      subTitle(std::move(fields.subTitle)), informationText(std::move(fields.informationText)),
      date(fields.date), eventType(fields.eventType), eventContent(std::move(fields.eventContent)),
      eventObject(std::move(fields.eventObject)), openDealTicket(fields.openDealTicket),
      notificationAction(fields.notificationAction) {
    if (fields.rows) {
        std::vector<EventKeyValue> kept;
        for (auto& row : *fields.rows) {
            if (row && row->value && !row->value->empty()) {
                kept.push_back(std::move(*row));
            }
        }
        rows = std::move(kept);
    }
}

std::string EventItem::archive() const {
    auto object = nlohmann::json::object();
    object["title"] = title;
    putText(object, "subTitle", subTitle);
    putText(object, "informationText", informationText);
    putText(object, "eventContent", eventContent);
    object["id"] = id;
    object["eventType"] = static_cast<std::int64_t>(eventType);
    object["date"] = static_cast<std::int64_t>(date.time_since_epoch().count());
    if (rows) {
        object["rowsCount"] = static_cast<std::int64_t>(rows->size());
        for (std::size_t n = 0; n < rows->size(); ++n) {
            const auto& row = (*rows)[n];
            const auto index = std::to_string(n);
            object["key" + index] = row.key;
            object["allowedInBranding" + index] = row.allowedInBranding;
            if (row.value) {
                object["value" + index] = *row.value;
            }
        }
    }
    return object.dump();
}

EventItem EventItem::unarchive(std::string_view archive) {
    auto object = nlohmann::json::parse(archive, nullptr, false);
    if (!object.is_object()) {
        object = nlohmann::json::object();
    }
    EventItem item;
    item.title = textAt(object, "title").value_or(std::string());
    item.subTitle = textAt(object, "subTitle");
    item.informationText = textAt(object, "informationText");
    item.eventContent = textAt(object, "eventContent");
    item.id = integerAt(object, "id").value_or(0);
    item.eventType = fromRaw<EventType>(integerAt(object, "eventType").value_or(0)).value_or(EventType::null);
    if (auto millis = integerAt(object, "date")) {
        item.date = Date(std::chrono::milliseconds(*millis));
    } else {
        item.date = dateNow();
    }
    std::vector<EventKeyValue> lines;
    // Every line of a real archive has at least two keys of its own, so a
    // count beyond the archive's size is cut to it instead of making up lines.
    const auto count = std::min<std::int64_t>(integerAt(object, "rowsCount").value_or(0),
                                              static_cast<std::int64_t>(object.size()));
    for (std::int64_t n = 0; n < count; ++n) {
        const auto index = std::to_string(n);
        EventKeyValue line;
        line.key = textAt(object, "key" + index).value_or(std::string());
        line.value = textAt(object, "value" + index);
        auto branding = object.find("allowedInBranding" + index);
        line.allowedInBranding = branding != object.end() && branding->is_boolean() && branding->get<bool>();
        lines.push_back(std::move(line));
    }
    item.rows = std::move(lines);
    return item;
}

} // namespace quantelo
