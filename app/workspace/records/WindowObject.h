#pragma once

// One node of a saved panel tree: a split container (its subwindows are the
// panes, vertical their orientation), a tab container (its tabs) or a single
// panel (a tab or a detached window), which names the panel's own file by
// contentClassName and id.

#include <nlohmann/json.hpp>

#include <QRectF>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class WindowObject {
public:
    static constexpr std::string_view jsonTypeText = "WindowObject";

    std::vector<std::shared_ptr<WindowObject>> tabs;
    std::vector<std::shared_ptr<WindowObject>> subwindows;
    bool vertical = false;
    bool windowIsOnTop = false;
    std::string contentClassName;
    std::int64_t id = -1;
    QRectF contentFrame;
    bool isActiveTab = false;

    // contentClassName "(" id ")", when both may name a file; empty otherwise.
    std::string panelFileName() const;
};

using WindowObjectPtr = std::shared_ptr<WindowObject>;

void to_json(nlohmann::json& json, const WindowObject& window);
// Every key is optional (absent or null keeps the default); a present key of
// the wrong type fails the node and everything that holds it, as does a tree
// nesting deeper than kMaxJsonDepth levels of JSON. An "id" that no integer
// holds (1e300, a fraction) keeps the default.
void from_json(const nlohmann::json& json, WindowObject& window);

void to_json(nlohmann::json& json, const WindowObjectPtr& window);
void from_json(const nlohmann::json& json, WindowObjectPtr& window);

} // namespace quantelo
