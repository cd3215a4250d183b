#pragma once

// The account panel that drops down under the toolbar's account widget: the
// toolbar account's selector with the account-link button, the pop-up of the
// account's assets, and the account's figures in collapsible groups. A row
// dragged onto one of the widget's slots becomes that slot's value. The
// panel shows and changes the current workspace's toolbar settings and
// closes by itself on a click elsewhere, or when the application goes
// inactive. A frameless tool window over the main window. Main thread only.

#include "controls/inputs/EventMonitor.h"
#include "lookup/SelectAccountView.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/TableGroup.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QMimeData;
class QPushButton;

namespace quantelo {

class ToolbarTableView;
class ToolbarWidgetControl;

class ToolbarPanel : public QWidget, public SelectAccountViewDelegate {
    Q_OBJECT
public:
    // The drag's type between the table and the widget's slots; its data is
    // the row's key.
    static constexpr const char* kPasteboardType = "com.quantelo.pastboard.widget";

    explicit ToolbarPanel(ToolbarWidgetControl& widget);
    ~ToolbarPanel() override;

    QPointer<ToolbarWidgetControl> toolbarWidget;
    QPointer<SelectAccountView> selectAccountControl;
    QPointer<QPushButton> accountLinkButton;
    QPointer<QComboBox> selectAsset;
    QPointer<ToolbarTableView> tableView;
    // The pop-up's asset ids, entry by entry (typeless assets last, without
    // an entry).
    std::vector<std::int64_t> assetIDs;
    std::shared_ptr<const Account> currentAccount;
    double cellHeight = 20.0;

    // Shows the panel with its click watch.
    void showPanel();
    void applyTheme();
    void updateAccountLinkButton();
    void accountButtonClicked();
    void changeAsset();
    void reloadAssets();
    // Whether a click elsewhere may close the panel: not while a pop-up (the
    // account lookup, the asset list) shows, nor while the pointer is over
    // the widget (which toggles the panel itself).
    bool canClose() const;
    // The adapter's groups anew, the rows rebuilt.
    void reloadTable();
    // No groups: an empty table.
    void clearTable();
    // The shown rows' values again.
    void refreshVisibleRows();

    // The table's groups and, under each open one, its rows' keys.
    const std::vector<TableGroup>& groups() const { return groups_; }

    // Made for the drag of the row at the index, with its key; none for a
    // group row.
    std::unique_ptr<QMimeData> mimeDataForRow(int row) const;
    // The picture that follows the pointer while the row is dragged.
    QPixmap dragPicture(int row) const;
    // Posts the dragging notices the widget's slots follow.
    void postDragging(bool started);

    // SelectAccountViewDelegate
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>&) override {}

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::vector<TableGroup> groups_;
    std::unique_ptr<EventMonitor> eventMonitor_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
