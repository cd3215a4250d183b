#include "trading/orderentry/OEMarginViewController.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "cache/DataCache.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/form/MainDynBuilder.h"
#include "trading/model/MarketOperationsBuilder.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace quantelo {

OEMarginViewController::OEMarginViewController(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    adapter_ = std::make_shared<MarginTableAdapter>(services_.branding, services_.commissions);
    adapter_->setUp(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    marginTable_ = new QuickTable(this);
    marginTable_->setAdapter(adapter_);
    marginTable_->setShowTotal(false);
    marginTable_->setShowHeader(false);
    marginTable_->setIsGrouped(true);
    marginTable_->gridType = GridType::none;
    marginTable_->setAccessibleName(QStringLiteral("OEMarginViewController_tableID"));
    marginTable_->setDelegate(this, this);
    infoImage = namedImage(QStringLiteral("marginInformationIcon"));
    if (auto* empty = qobject_cast<QLabel*>(marginTable_->emptyContentView())) {
        empty->setText(QString::fromStdString(localized("OrderEntry.InfoBlock.NODataAvailable")));
    }
    layout->addWidget(marginTable_);

    refreshView_ = new RefreshButton(this);
    refreshView_->setRefreshDelegate(this);
    refreshView_->setFixedSize(20, 20);
    placeRefreshButton();
    refreshView_->raise();

    updateTimer_ = new QTimer(this);
    updateTimer_->setSingleShot(true);
    updateTimer_->setInterval(1000);
    connect(updateTimer_, &QTimer::timeout, this, &OEMarginViewController::runScheduledUpdate);

    lastUpdate = now();

    // Posted on the main thread once the new palette is in force.
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        adapter_->takeThemeColors();
        applyColors();
        if (adapter_->lastResponse) {
            showResponse(adapter_->lastResponse);
        }
    });
}

OEMarginViewController::~OEMarginViewController() = default;

double OEMarginViewController::now() const {
    if (services_.now) {
        return services_.now();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void OEMarginViewController::applyColors() {
    const Colors& colors = Colors::shared();
    marginTable_->backgroundColor = KXColor(colors.commonContainerBackground());
    setStyleSheet(QStringLiteral("OEMarginViewController { border: 1px solid %1; }")
                      .arg(colors.tableBorderColor().name(QColor::HexArgb)));
    refreshView_->update();
    marginTable_->update();
}

void OEMarginViewController::placeRefreshButton() {
    // The top right corner, clear of the group titles on the left.
    refreshView_->move(std::max(0, width() - refreshView_->width() - 4), 4);
}

void OEMarginViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRefreshButton();
}

void OEMarginViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshView_->startTimer();
    applyColors();
}

void OEMarginViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden block asks nothing: its countdown stops until it shows again.
    if (refreshView_->timer()) {
        refreshView_->timer()->stop();
    }
}

void OEMarginViewController::updateMarginInfo() {
    const double current = now();
    if (current - lastUpdate < minUpdateTime) {
        scheduleUpdate();
        return;
    }
    if (!dpBuilder) {
        lastUpdate = current;
        return;
    }
    const auto& builder = dpBuilder->marketOperationsBuilder();
    orderForRequest = builder ? builder->makeOrder() : std::nullopt;
    if (!orderForRequest) {
        auto empty = std::make_shared<CheckMarginResponse>();
        auto groups = adapter_->buildGroups(builder.get(), empty);
        marginTable_->setTableGroups(groups.value_or(std::vector<TableGroup>{}));
        marginTable_->update();
    } else {
        sendRequest();
    }
    lastUpdate = current;
}

void OEMarginViewController::scheduleUpdate() {
    if (timerScheduled) {
        return;
    }
    timerScheduled = true;
    updateTimer_->start();
}

void OEMarginViewController::runScheduledUpdate() {
    updateTimer_->stop();
    if (!isHidden()) {
        updateMarginInfo();
    }
    timerScheduled = false;
}

void OEMarginViewController::sendRequest() {
    if (!orderForRequest) {
        return;
    }
    Order order = std::move(*orderForRequest);
    orderForRequest.reset();
    if (order.orderType == OrderType::trailingStop) {
        const auto price = order.currentTrailingStopPrice();
        if (!price || price->isNaN()) {
            return;
        }
        order.setPrice(*price);
    }
    if (!services_.checkMargin) {
        return;
    }
    QPointer<OEMarginViewController> self(this);
    services_.checkMargin(order, [self](const std::shared_ptr<CheckMarginResponse>& response) {
        if (!response) {
            return;
        }
        // A copy of the answer goes to the main thread; a block gone by then drops it.
        auto copy = std::make_shared<const CheckMarginResponse>(*response);
        MainQueue::async([self, copy] {
            if (self) {
                self->showResponse(copy);
            }
        });
    });
}

void OEMarginViewController::showResponse(const std::shared_ptr<const CheckMarginResponse>& response) {
    const Colors& colors = Colors::shared();
    const KXColor text(colors.columnTextColor());
    const KXColor even(colors.tableCellBackgroundColor());
    const KXColor odd(colors.tableCellAlternativeBackgroundColor());
    MarketOperationsBuilder* builder = dpBuilder ? dpBuilder->marketOperationsBuilder().get() : nullptr;
    auto groups = adapter_->buildGroups(builder, response).value_or(std::vector<TableGroup>{});
    for (TableGroup& group : groups) {
        std::size_t number = 0;
        for (const auto& object : group.objects) {
            auto* item = dynamic_cast<DualRowItem*>(object.get());
            if (item == nullptr) {
                continue;
            }
            const KXColor& stripe = number % 2 == 0 ? even : odd;
            item->line()->nameTextColor = text;
            item->line()->nameBackgroundColor = stripe;
            item->line()->valueBackgroundColor = stripe;
            ++number;
        }
    }
    QPointer<OEMarginViewController> self(this);
    MainQueue::async([self, groups = std::move(groups)]() mutable {
        if (self) {
            self->installGroups(std::move(groups));
        }
    });
}

bool OEMarginViewController::showsInfoIcon(RowItem& row, ColumnItem& column) const {
    const DualRow* line = row.dualRowObject();
    if (line == nullptr || line != adapter_->afterTradeFundsRow.get() ||
        column.identifier != "panel.dualRow.name") {
        return false;
    }
    const auto& response = adapter_->lastResponse;
    if (!response || response->marginGroups.empty() || !response->marginGroups.front().buyingPowerName) {
        return false;
    }
    const auto& builder = dpBuilder ? dpBuilder->marketOperationsBuilder() : nullptr;
    const auto cache = builder ? builder->environment().dataCache() : nullptr;
    const auto account = cache ? cache->accountWithID(builder->accountID) : nullptr;
    const auto& asset = account ? account->currentAsset : nullptr;
    return asset && (!asset->buyingPowerAvailableFundsForOptionsBuy.empty() ||
                     !asset->buyingPowerAvailableFundsForEquities.empty());
}

bool OEMarginViewController::quickTableDrawCell(QuickTable& table, CellItem& cell, RowItem& row,
                                                ColumnItem& column, QPainter& painter, const QRectF& rect,
                                                const QColor& textColor) {
    if (!showsInfoIcon(row, column)) {
        return false;
    }
    const QString text = QString::fromStdString(cell.stringValue().value_or(std::string()));
    // The font the renderer draws the other cells in.
    const QFont font = painter.font();
    const QFontMetricsF metrics(font);
    const QSizeF icon = infoImage.isNull() ? QSizeF(12, 12) : QSizeF(infoImage.size());
    const double room = rect.width() - 2 * table.rowTextOffset - icon.width() + 4;
    const double width = std::max(0.0, std::min(metrics.horizontalAdvance(text), room));
    const QRectF textRect(rect.left() + table.rowTextOffset, rect.top() + 3, width, rect.height() - 4);
    painter.save();
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, Qt::ElideRight, width));
    painter.restore();
    const QRectF iconRect(std::trunc(textRect.right() + 4),
                          std::trunc(rect.top() + (rect.height() - icon.height()) / 2), icon.width(),
                          icon.height());
    auto& buttons = table.renderer().btnCellRects;
    buttons.push_back(
        {iconRect, row.shared_from_this(), column.shared_from_this(), row.cellItem(column), false});
    if (!infoImage.isNull()) {
        painter.drawImage(iconRect, infoImage);
    }
    return true;
}

void OEMarginViewController::quickTableDidClickCell(QuickTable& table, CellItem& cell, const QRectF& rect) {
    (void)cell;
    const auto& response = adapter_->lastResponse;
    if (!response || response->marginGroups.empty() || !response->marginGroups.front().buyingPowerName) {
        return;
    }
    if (infoPopover) {
        infoPopover->close();
    }
    infoPopover = InfoPopoverViewController::showPopover(
        table, rect.toRect(), QString::fromStdString(*response->marginGroups.front().buyingPowerName),
        PopoverEdge::maxY);
}

void OEMarginViewController::quickTableDidScroll(QuickTable& table) {
    (void)table;
    if (infoPopover) {
        infoPopover->close();
    }
}

void OEMarginViewController::installGroups(std::vector<TableGroup> groups) {
    marginTable_->setTableGroups(std::move(groups));
    marginTable_->update();
}

} // namespace quantelo
