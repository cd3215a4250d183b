#pragma once

#include "controls/views/RefreshButton.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "trading/Order.h"
#include "trading/orderentry/MarginTableAdapter.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class CheckMarginResponse;
class MainDynBuilder;
class InfoPopoverViewController;
class QuickTable;

// The order entry's margin block: asks the server what the order being edited
// would do to the account and shows the answer in a name/value table. At most
// one check a second however fast the form changes (one now, one deferred by
// a second), a refresh every 31 seconds through the corner button while the
// block is shown. A hidden block asks nothing. Main thread only.
class OEMarginViewController : public QWidget, public RefreshButtonDelegate, public QuickTableDelegate {
    Q_OBJECT
public:
    using MarginCompletion = std::function<void(const std::shared_ptr<CheckMarginResponse>& response)>;
    struct Services {
        // Sends the margin check of the order; the completion may run on any
        // thread, or never.
        std::function<void(const Order& order, MarginCompletion completion)> checkMargin;
        // Seconds on a steady clock; none: the system's steady clock.
        std::function<double()> now;
        MarginTableAdapter::Branding branding = MarginTableAdapter::Branding::fromSettings();
        // The fees' conversion; none: no rate is known.
        std::shared_ptr<const CommissionConversion> commissions;
    };

    explicit OEMarginViewController(Services services, QWidget* parent = nullptr);
    ~OEMarginViewController() override;

    QuickTable* marginTable() const { return marginTable_; }
    RefreshButton* refreshView() const { return refreshView_; }
    const std::shared_ptr<MarginTableAdapter>& adapter() const { return adapter_; }

    // The host's form builder; the host sets it before each updateMarginInfo().
    std::shared_ptr<MainDynBuilder> dpBuilder;
    // The order of the next check; taken by sendRequest().
    std::optional<Order> orderForRequest;
    double lastUpdate = 0;
    double minUpdateTime = 1.0;
    bool timerScheduled = false;

    void applyColors();
    // Builds the rows of the answer (stripes over the rows shown) and installs
    // them on the next turn of the main queue.
    void showResponse(const std::shared_ptr<const CheckMarginResponse>& response);
    void sendRequest();
    // Defers one updateMarginInfo() by a second; further calls meanwhile do nothing.
    void scheduleUpdate();
    // The host's entry point: a check now, or deferred while the last is younger than a second.
    void updateMarginInfo();
    // What the deferred call runs (the single-shot timer's timeout).
    void runScheduledUpdate();
    QTimer* updateTimer() const { return updateTimer_; }

    void refresh() override { updateMarginInfo(); }

    // The information icon after the after-trade-funds name while the
    // answer names the buying-power group and the account has buying-power
    // entries; a click on it shows that name in a popover, a scroll closes it.
    QImage infoImage;
    QPointer<InfoPopoverViewController> infoPopover;
    bool showsInfoIcon(RowItem& row, ColumnItem& column) const;
    bool quickTableDrawCell(QuickTable& table, CellItem& cell, RowItem& row, ColumnItem& column,
                            QPainter& painter, const QRectF& rect, const QColor& textColor) override;
    void quickTableDidClickCell(QuickTable& table, CellItem& cell, const QRectF& rect) override;
    void quickTableDidScroll(QuickTable& table) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRefreshButton();
    double now() const;
    void installGroups(std::vector<TableGroup> groups);

    Services services_;
    std::shared_ptr<MarginTableAdapter> adapter_;
    QuickTable* marginTable_ = nullptr;
    RefreshButton* refreshView_ = nullptr;
    QTimer* updateTimer_ = nullptr;
    // A theme change recolours the block and stripes the shown rows again.
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
