/*
 * Converts a tree of windows to and from JSON and names the file of a node's panel. Reading starts
 * in from_json and alternates between readWindowObject and readWindowList, handing down a depth
 * budget; bad input throws, and the caller's object is replaced only once the whole tree has been
 * read. Writing follows the shared pointers without a limit, so the nodes must form a tree: a
 * cycle would never end.
 */
#include "workspace/records/WindowObject.h"

#include "foundation/numbers/StoredInteger.h"

#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "workspace/records/PanelNames.h"

#include <cstdio>

namespace quantelo {

namespace {

// Uses the JSON library's own type error, so one handler for its exceptions also catches these
// refusals.
[[noreturn]] void failWindowObject(const nlohmann::json& value, const std::string& what) {
    throw nlohmann::json::type_error::create(302, what, &value);
}

// The member under the key when present and not null.
const nlohmann::json* windowMember(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    return (found == json.end() || found->is_null()) ? nullptr : &*found;
}

void readWindowObject(const nlohmann::json& json, WindowObject& window, int depth);

// A list of nodes: the node and its list take two levels of `depth`.
void readWindowList(const nlohmann::json& json, const char* key, std::vector<WindowObjectPtr>& into,
                    int depth) {
    // A missing or null list leaves `into` as it was, which is empty for a fresh node.
    if (const nlohmann::json* list = windowMember(json, key)) {
        if (!list->is_array()) {
            failWindowObject(*list, std::string(key) + " is not an array");
        }
        std::vector<WindowObjectPtr> read;
        read.reserve(list->size());
        for (const nlohmann::json& member : *list) {
            auto node = std::make_shared<WindowObject>();
            // With a budget of 5 the node reads at 5, its children at 3 and their children at 1;
            // one level more would get -1 and be refused.
            readWindowObject(member, *node, depth - 2);
            read.push_back(std::move(node));
        }
        into = std::move(read);
    }
}

double frameNumber(const nlohmann::json& value) {
    if (!value.is_number()) {
        failWindowObject(value, "a frame holds numbers");
    }
    return value.get<double>();
}

} // namespace

std::string WindowObject::panelFileName() const {
    // Both parts must hold, so a class name outside the fixed list never becomes a file name.
    // "ChartPanelViewController" with id 3 gives "ChartPanelViewController(3)".
    if (!isWorkspacePanelName(contentClassName) || id < 0) {
        return {};
    }
    return contentClassName + "(" + std::to_string(id) + ")";
}

void to_json(nlohmann::json& json, const WindowObject& window) {
    const QRectF& frame = window.contentFrame;
    // Braces that start with a number become lists, not objects: a frame at 10, 20 of size 300 by
    // 200 is written as [[10.0, 20.0], [300.0, 200.0]].
    json = nlohmann::json{
        {"tabs", window.tabs},
        {"subwindows", window.subwindows},
        {"vertical", window.vertical},
        {"windowIsOnTop", window.windowIsOnTop},
        {"contentClassName", window.contentClassName},
        {"id", window.id},
        {"contentFrame", {{frame.x(), frame.y()}, {frame.width(), frame.height()}}},
        {"isActiveTab", window.isActiveTab},
    };
}

namespace {

void readWindowObject(const nlohmann::json& json, WindowObject& window, int depth) {
    if (!json.is_object()) {
        failWindowObject(json, "a window is an object");
    }
    if (depth < 1) {
        failWindowObject(json, "windows nest too deep");
    }
    // Members that are absent or null keep the defaults of this fresh node, and unknown keys are
    // ignored.
    WindowObject read;
    readWindowList(json, "tabs", read.tabs, depth);
    readWindowList(json, "subwindows", read.subwindows, depth);
    if (const nlohmann::json* value = windowMember(json, "vertical")) {
        value->get_to(read.vertical);
    }
    if (const nlohmann::json* value = windowMember(json, "windowIsOnTop")) {
        value->get_to(read.windowIsOnTop);
    }
    if (const nlohmann::json* value = windowMember(json, "contentClassName")) {
        value->get_to(read.contentClassName);
    }
    if (const nlohmann::json* value = windowMember(json, "id")) {
        if (!value->is_number()) {
            failWindowObject(*value, "id is not an integer");
        }
        // A number no integer holds names no panel file: the node keeps no
        // id (its panel is not restored) and the rest of the layout reads.
        read.id = storedIntegerOr<std::int64_t>(*value, read.id);
    }
    if (const nlohmann::json* value = windowMember(json, "contentFrame")) {
        // The tests run left to right and stop at the first failure, so each index is used only
        // after its list is known to be long enough; the library does not check an index on a
        // const list.
        if (!value->is_array() || value->size() != 2 || !(*value)[0].is_array() || (*value)[0].size() != 2 ||
            !(*value)[1].is_array() || (*value)[1].size() != 2) {
            failWindowObject(*value, "a frame is [[x, y], [width, height]]");
        }
        read.contentFrame = QRectF(frameNumber((*value)[0][0]), frameNumber((*value)[0][1]),
                                   frameNumber((*value)[1][0]), frameNumber((*value)[1][1]));
    }
    if (const nlohmann::json* value = windowMember(json, "isActiveTab")) {
        value->get_to(read.isActiveTab);
    }
    window = std::move(read);
}

} // namespace

void from_json(const nlohmann::json& json, WindowObject& window) {
    readWindowObject(json, window, kMaxJsonDepth);
}

void to_json(nlohmann::json& json, const WindowObjectPtr& window) {
    if (window) {
        to_json(json, *window);
    } else {
        // A null node is written as a default window, so a list keeps its length and the entry
        // reads back as an empty node, not as null.
        to_json(json, WindowObject());
    }
}

void from_json(const nlohmann::json& json, WindowObjectPtr& window) {
    // Puts a new node in place instead of writing through the old pointer, so other holders of the
    // old node see no change. Each call starts with the full depth budget, which is why
    // readWindowList makes its nodes itself.
    auto read = std::make_shared<WindowObject>();
    from_json(json, *read);
    window = std::move(read);
}

} // namespace quantelo
