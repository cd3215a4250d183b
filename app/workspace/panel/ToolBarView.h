#pragma once

#include <nlohmann/json.hpp>

#include <QColor>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;

namespace quantelo {

class BoolDynProperty;
class FilterView;

// A panel's toolbar: the panel's controls laid out left to right, those that
// do not fit offered in an overflow menu, each button switchable from the
// toolbar's context menu, an optional search bar at the right end and the
// setting of its own visibility. Layout happens on resize and after a change
// of the items; main thread only.
class ToolBarView : public QWidget {
    Q_OBJECT

public:
    // Context-menu item states, by item title: 0 off, 1 on, -1 mixed.
    using ItemsState = std::map<std::string, int>;

    // The saved form read back.
    struct Decoded {
        ItemsState itemsState;
        bool showFilter = false;
    };

    // Gap after each item and margin at the right.
    static constexpr int offset = 4;
    static constexpr int barHeight = 28;

    explicit ToolBarView(QWidget* parent = nullptr);
    ~ToolBarView() override;

    FilterView* filterView() const { return filterView_; }
    // "Show toolbar" (checkable) for the panel's tab menu.
    QAction* toolBarItem() const { return toolBarItem_; }
    // "Search" for the panel's context menu.
    QAction* filterItem() const { return filterItem_; }
    const std::shared_ptr<BoolDynProperty>& showToolBarDynProperty() const { return showToolBarDynProperty_; }
    QWidget* stackView() const { return stackView_; }
    QToolButton* menuButton() const { return menuButton_; }
    QMenu* menuHiddenButtons() const { return menuHiddenButtons_; }
    // One item per registered button; a panel may add its own items.
    QMenu* contextMenu() const { return contextMenu_; }

    // The search bar is wanted.
    bool showFilter = false;
    // Items may overflow into the overflow menu.
    bool hiddenAble = true;
    // Per-button visibility is saved and restored.
    bool editable = true;
    // Set by some panels; the toolbar itself does not read it.
    bool considerViews = false;
    ItemsState itemsState;
    QColor backgroundColor;
    // The views to lay out, in order; a panel appends its non-button views.
    std::vector<QWidget*> allViews;

    const std::vector<QAbstractButton*>& allButtons() const { return allButtons_; }
    // The views that overflowed at the last layout.
    const std::vector<QWidget*>& invisibleViews() const { return invisibleViews_; }

    // Registers a button: its context-menu item, and its place in the strip
    // unless it is hidden.
    void appendMenuItemForControl(QAbstractButton* button);
    // Whether every view fits beside the search bar (always when items may not
    // overflow).
    bool allItemsFit() const;
    // Places the views, moving those that do not fit into the overflow menu.
    void layoutItems();
    // Applies `itemsState` to the registered buttons; titles that match no item
    // are ignored.
    void applyItemsState();

    // Shows the search bar while `showFilter`, focusing its field; hiding it
    // clears the search text.
    void updateFilterVisibility();
    // Flips the toolbar's visibility and stores it in its setting.
    void toggleToolbarVisibility(QAction* sender);
    void setToolBarShown(bool shown);
    bool toolBarShown() const { return shown_; }
    // A context-menu item chosen: switches its button off or on.
    void menuItemSelected(QAction* item);

    // {"itemsState": {title: state}, "showFilter": Boolean}; the items only
    // while `editable`.
    nlohmann::ordered_json encode() const;
    // The saved form read back; none for an "itemsState" of the wrong shape.
    // A form without "showFilter" gives the toolbar's defaults.
    static std::optional<Decoded> decode(const nlohmann::ordered_json& in);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setNeedsLayout();
    void updateMenuItemsVisibility();
    QAction* contextItemFor(const QAbstractButton* button) const;
    QAction* overflowItemTitled(const QString& title) const;
    void removeFromAllViews(QWidget* view);
    void placeFixedParts();

    QWidget* stackView_ = nullptr;
    FilterView* filterView_ = nullptr;
    QToolButton* menuButton_ = nullptr;
    QMenu* menuHiddenButtons_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QAction* toolBarItem_ = nullptr;
    QAction* filterItem_ = nullptr;
    std::shared_ptr<BoolDynProperty> showToolBarDynProperty_;
    std::vector<QAbstractButton*> allButtons_;
    std::vector<QWidget*> invisibleViews_;
    bool shown_ = true;
};

} // namespace quantelo
