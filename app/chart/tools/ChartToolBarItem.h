#pragma once

#include "chart/core/ChartAction.h"
#include "chart/core/ChartActionState.h"
#include "theme/ColorTheme.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QMenu;
class QPainter;

namespace quantelo {

class ChartContextMenuItem;
class IChartActionProcessor;
class ToolSelectionToolBar;

// One square button of an on-chart toolbar. It stands for one chart action,
// or for a group of alternatives listed in its menu: it shows the image of
// its current action, highlighted while that action is active, a small
// triangle in its corner when it has alternatives, and a tool tip while the
// pointer is over it. It asks the chart's action processor how its actions
// look whenever it refreshes. Special items draw a separator or the handle
// the toolbar is moved by. Main thread only.
class ChartToolBarItem {
public:
    // What the item reads of its chart; each answers nothing once the chart
    // is gone.
    struct ChartLink {
        std::function<IChartActionProcessor*()> processor;
        // The drawing toolbar of the chart's window container.
        std::function<ToolSelectionToolBar*()> toolBar;
        // Ends the drawing being made, when the chart makes drawings.
        std::function<void()> finishTool;
        std::function<void()> refresh;
        // A menu entry was chosen: the processor's menu handler.
        std::function<void(ChartContextMenuItem&)> menuItemClicked;
    };

    // The item of a list of actions; the first is current. Two or more give
    // the menu of alternatives.
    ChartToolBarItem(const std::vector<ChartActionPtr>& actions, ChartLink link);
    virtual ~ChartToolBarItem();
    ChartToolBarItem(const ChartToolBarItem&) = delete;
    ChartToolBarItem& operator=(const ChartToolBarItem&) = delete;

    QImage image;
    QImage checkedImage;
    // The alternatives, one chart menu entry per action; empty for one action.
    // Made when first asked for: until then the item keeps what its entries
    // would show (the states they were last given, their check marks).
    QMenu* menu();
    // Two actions or more: the menu lists them.
    bool hasAlternatives() const { return !alternatives_.empty(); }
    // The menu's actions in its order; none for one action.
    const std::vector<ChartActionPtr>& alternatives() const { return alternatives_; }
    // The menu's title, now or when it is made.
    QString menuTitle() const { return menuTitle_; }
    void setMenuTitle(const QString& title);
    // Where the item is drawn and hit; set by the toolbar's layout.
    QRectF rectangle;
    ChartLink chart;
    bool isChecked = false;
    // Set by the toolbar.
    bool isHovered = false;
    // Taken from the palette when the item is made and at each drawing.
    QColor triangleColor;
    QColor selectedTriangleColor;
    QColor checkedColor;
    // Where the tool tip's text went at the last drawing; empty before.
    QRectF tooltipTextRect;

    const ChartActionPtr& currentAction() const { return currentAction_; }
    // A different action moves the menu's check mark onto its entry.
    void setCurrentAction(ChartActionPtr action);

    // The stored form: {"dataCacheToolToolType": kind} for a creation-tool
    // item, {} for any other.
    virtual nlohmann::json encode() const;
    // An item of the stored form (no chart, empty menu; kind 0 gives no
    // action); none with `error` set for a missing key or an unknown kind.
    static std::unique_ptr<ChartToolBarItem> decode(const nlohmann::json& record, std::string& error);

    // Takes the look from the action states; a current action that became
    // disabled or hidden gives way to the last usable entry of the menu.
    virtual void updateState();
    virtual void draw(QPainter& painter);
    virtual void drawTooltip(QPainter& painter, const QString& text);

private:
    ChartToolBarItem();

    // What a menu entry not made yet would hold.
    struct PendingEntry {
        std::optional<ChartActionState> state;
        std::function<void(ChartContextMenuItem&)> target;
        bool checked = false;
    };

    // The images of the theme in force, from the current action's keys.
    void pickImages();

    ChartActionPtr currentAction_;
    // The current action's image keys (unchecked, checked) and the theme
    // the images were picked for.
    std::optional<std::pair<std::string, std::string>> imageKeys_;
    std::optional<ColorTheme> imagesTheme_;
    std::vector<ChartActionPtr> alternatives_;
    // One per alternative until the menu is made.
    std::vector<PendingEntry> pending_;
    QString menuTitle_;
    // An item of a list of actions keeps its menu's separators; a decoded
    // one has Qt's default.
    bool keepsSeparators_ = false;
    std::unique_ptr<QMenu> menu_;
};

} // namespace quantelo
