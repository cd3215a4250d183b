#pragma once

#include <nlohmann/json.hpp>

#include <QColor>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;

namespace quantelo {

class BoolDynProperty;
class FilterView;

// A panel's toolbar: for now its search bar, the panel-menu items that show
// the toolbar and open the search, which items it shows, and the setting of
// its own visibility. Main thread only.
class ToolBarView : public QWidget {
    Q_OBJECT

public:
    // Which toolbar items show, by item key; its saved form.
    using ItemsState = std::map<std::string, bool>;

    explicit ToolBarView(QWidget* parent = nullptr);
    ~ToolBarView() override;

    FilterView* filterView() const { return filterView_; }
    // "Show toolbar" (checkable) for the panel's tab menu.
    QAction* toolBarItem() const { return toolBarItem_; }
    // "Search" for the panel's context menu.
    QAction* filterItem() const { return filterItem_; }
    const std::shared_ptr<BoolDynProperty>& showToolBarDynProperty() const { return showToolBarDynProperty_; }

    // The search bar is wanted.
    bool showFilter = false;
    ItemsState itemsState;
    QColor backgroundColor;

    // Shows the search bar while `showFilter`, focusing its field; hiding it
    // clears the search text.
    void updateFilterVisibility();
    // Flips the toolbar's visibility and stores it in its setting.
    void toggleToolbarVisibility(QAction* sender);
    void setToolBarShown(bool shown);
    bool toolBarShown() const { return shown_; }

    // {"itemsState": {key: Boolean}}.
    nlohmann::ordered_json encode() const;
    // The items state read back; none for a value of the wrong shape.
    static std::optional<ItemsState> decodeItemsState(const nlohmann::ordered_json& in);

private:
    FilterView* filterView_ = nullptr;
    QAction* toolBarItem_ = nullptr;
    QAction* filterItem_ = nullptr;
    std::shared_ptr<BoolDynProperty> showToolBarDynProperty_;
    bool shown_ = true;
};

} // namespace quantelo
