/*
 * Fills the drawing toolbar from a fixed table of rows and stores or restores the tool last picked
 * in each group. Items are made once the chart link is attached, one for each row and in the
 * table's order. A row's index ties everything together: it names the group's key in the JSON,
 * keys the decoded choices and finds the item they are applied to. Decoding only reads a record
 * into a Stored value; applying that value needs the items to exist already.
 */
#include "chart/tools/ToolSelectionToolBar.h"

#include "foundation/numbers/StoredInteger.h"

#include "chart/core/ChartAction.h"
#include "chart/core/ChartContextMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/OrderedJsonReader.h"

#include <QMenu>
#include <QString>

#include <array>
#include <vector>

namespace quantelo {

namespace {

using Kind = DataCacheToolToolType;

// A row with kinds becomes a group offering one action for each kind; a row without them becomes a
// single plain action.
struct ItemRow {
    ChartActionEnum type;
    std::vector<Kind> kinds; // creation items only
    const char* menuTitleKey;
};

// The order is part of the stored format. The trend group is row 4, so its choice is saved under
// groupKey(4); moving or inserting a row above it would make older records miss their group.
const std::array<ItemRow, 10>& itemRows() {
    static const std::array<ItemRow, 10> rows = {{
        {ChartActionEnum::move, {}, nullptr},
        {ChartActionEnum::snapToCandle, {}, nullptr},
        {ChartActionEnum::setStayInDrawingMode, {}, nullptr},
        {ChartActionEnum::separator, {}, nullptr},
        {ChartActionEnum::creationTool,
         {Kind::horizontalLine, Kind::verticalLine, Kind::line, Kind::priceChanel, Kind::andrewsPitchFork},
         "chart.tools.menu.trend"},
        {ChartActionEnum::creationTool,
         {Kind::triangle, Kind::rectangle, Kind::polygon},
         "chart.tools.menu.geomentry"},
        {ChartActionEnum::creationTool,
         {Kind::fibonacciRetracement, Kind::fibonacciExpansion, Kind::fibonacciFans,
          Kind::fibonacciPhiChannel, Kind::fibonacciTimeGoal},
         "chart.tools.menu.fibonacci"},
        {ChartActionEnum::creationTool,
         {Kind::gannLine, Kind::gannFan, Kind::gannGrid},
         "chart.tools.menu.gann"},
        {ChartActionEnum::creationTool,
         {Kind::longPosition, Kind::shortPosition},
         "chart.tools.menu.prediction"},
        {ChartActionEnum::creationTool,
         {Kind::elliottImpulseWave, Kind::elliottCorrectionWave, Kind::elliottTriangleWave,
          Kind::elliottTripleComboWave, Kind::elliottDoubleComboWave},
         "chart.tools.menu.elliotWaves"},
    }};
    return rows;
}

// Empty for an item with no current action or with one that creates no drawing, such as the snap
// toggle.
std::optional<Kind> currentKind(const ChartToolBarItem& item) {
    if (!item.currentAction() || item.currentAction()->type() != ChartActionEnum::creationTool) {
        return std::nullopt;
    }
    return item.currentAction()->detailsAs<Kind>();
}

} // namespace

// Both encode and decode take their keys from here, which keeps them matched.
std::string ToolSelectionToolBar::groupKey(int index) {
    return QString::fromLatin1(groupKeyFormat).arg(index).toStdString();
}

// The link must be stored before the items are made, since each item receives a copy of it.
void ToolSelectionToolBar::attach(ChartToolBarItem::ChartLink itemLink) {
    itemLink_ = std::move(itemLink);
    attached_ = true;
    createItems();
}

// Does nothing before attach, as the items would have no chart link.
void ToolSelectionToolBar::createItems() {
    if (!attached_) {
        return;
    }
    setVisible(false);
    refreshItems();
    for (const ItemRow& row : itemRows()) {
        std::vector<ChartActionPtr> actions;
        if (row.kinds.empty()) {
            // The row's type is the whole action here, so its details stay an empty QVariant.
            actions.push_back(std::make_shared<ChartAction>(row.type, QVariant(), true));
        }
        for (const Kind kind : row.kinds) {
            actions.push_back(std::make_shared<ChartAction>(row.type, QVariant::fromValue(kind), true));
        }
        auto item = std::make_shared<ChartToolBarItem>(actions, itemLink_);
        if (row.menuTitleKey != nullptr) {
            item->setMenuTitle(QStringLiteral("       ") +
                               QString::fromStdString(localized(row.menuTitleKey)));
        }
        items.push_back(std::move(item));
    }
}

nlohmann::ordered_json ToolSelectionToolBar::encode() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        if (!item || !item->currentAction()) {
            continue;
        }
        if (item->currentAction()->type() == ChartActionEnum::creationTool) {
            // The item's JSON goes through text to become an ordered value, which keeps the key
            // order of the dumped text.
            json[groupKey(static_cast<int>(i))] = readOrderedJson(item->encode().dump());
        } else if (item->currentAction()->type() == ChartActionEnum::snapToCandle) {
            json["snapToCandleIsChecked"] = item->isChecked;
        }
    }
    // Written in every case, because decode refuses a record without it.
    json["toolBarDirection"] = static_cast<int>(direction);
    return json;
}

// A bad record or side fails the whole reading: the result is a default Stored, with the reason in
// error when the caller passed one. Trouble in a single group or in the snap flag only leaves that
// part at its default.
ToolSelectionToolBar::Stored ToolSelectionToolBar::decode(const nlohmann::ordered_json& json,
                                                          std::string* error) {
    Stored stored;
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = why;
        }
        return Stored{};
    };
    if (!json.is_object()) {
        return fail("the drawing toolbar's record is not an object");
    }
    const auto side = json.find("toolBarDirection");
    if (side == json.end() || !side->is_number_integer()) {
        return fail("the drawing toolbar's record has no \"toolBarDirection\"");
    }
    // A number no integer holds is as unknown as any other side.
    const std::optional<long long> raw = storedIntegerIfFits<long long>(*side);
    const std::optional<ToolBarDirection> direction = raw ? toolBarDirectionFromRaw(*raw) : std::nullopt;
    if (!direction) {
        return fail("the drawing toolbar's side " + side->dump() + " is unknown");
    }
    // The value no is accepted as known but not taken over, so the default direction of Stored
    // remains.
    if (*direction != ToolBarDirection::no) {
        stored.direction = *direction;
    }
    for (int i = 0; i < static_cast<int>(itemRows().size()); ++i) {
        const auto found = json.find(groupKey(i));
        if (found == json.end()) {
            continue;
        }
        // The item's error text is dropped on purpose of the loop: an unreadable group is skipped
        // and the others are still read.
        std::string ignored;
        const std::unique_ptr<ChartToolBarItem> item =
            ChartToolBarItem::decode(nlohmann::json::parse(found->dump()), ignored);
        // An item that decodes but whose current action creates no drawing adds no entry either.
        if (item) {
            if (const std::optional<Kind> kind = currentKind(*item)) {
                stored.groupTools[i] = *kind;
            }
        }
    }
    const auto snap = json.find("snapToCandleIsChecked");
    if (snap != json.end() && snap->is_boolean()) {
        stored.snapChecked = snap->get<bool>();
    }
    return stored;
}

// Run it after createItems: with no items yet, only the direction would be taken and every group
// choice skipped.
void ToolSelectionToolBar::applyStored(const Stored& stored) {
    direction = stored.direction;
    lastDirection = stored.direction;
    for (const auto& [index, kind] : stored.groupTools) {
        // The index comes from stored data, so it is checked before it selects an item.
        if (index < 0 || static_cast<std::size_t>(index) >= items.size() || !items[index]) {
            continue;
        }
        // The menu's entries, made or not, are the item's alternatives.
        for (const ChartActionPtr& action : items[index]->alternatives()) {
            // The stored kind is matched against the item's own actions, so a kind the group does
            // not offer leaves its current action unchanged. With verticalLine stored for index 4,
            // the trend item switches to its second action.
            if (action && action->detailsAs<Kind>() == kind) {
                items[index]->setCurrentAction(action);
            }
        }
    }
}

} // namespace quantelo
