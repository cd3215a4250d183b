#pragma once

// The positions panel: the positions table with its bar of twelve buttons
// (close, reverse and CLX of the selection, of its instrument, of every shown
// position or of its long, short, losing or profitable ones), kept enabled as
// the shown positions, the selection, the account's rules and the trading
// lock allow. The actions hand the positions (and, for CLX, the orders) to
// the trading stores through the context's order commands, each stamped with
// the panel id of where the action came from; the result comes back as
// position notifications, which update the rows in place. A row is closed by
// a double click or its close button and edited from its own button or its
// stop-loss and take-profit cells. Main thread only.

#include "controls/views/InfoPopoverViewController.h"
#include "protocol/KXPanelId.h"
#include "tables/engine/model/RowItem.h"
#include "trading/KeyedRowsTableViewController.h"
#include "trading/OrderRoads.h"
#include "trading/Position.h"
#include "trading/TradingMessageLine.h"
#include "trading/TradingTableContext.h"
#include "trading/model/OrderEntryEnvironment.h"
#include "trading/positions/CommonPositionOperationViewController.h"

#include <QColor>
#include <QImage>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace quantelo {

class Alert;
class AlternativeButton;
class Order;
class PositionsTableAdapter;
class TooltipMenuItem;

// What the panel reads and writes of the user's settings and of the session
// besides its context. Empty members answer "no" and write nothing.
struct PositionsPanelServices {
    // "general.settings.confirm.PositionClosing" / "...PositionReversing".
    std::function<bool()> confirmPositionClosing;
    std::function<bool()> confirmPositionReversing;
    std::function<bool()> warnIfQtyToCloseMoreMaxLot;
    // Writes a Boolean setting and saves the settings.
    std::function<void(const std::string& key, bool value)> writeSetting;
    // The session's trading lock is open.
    std::function<bool()> isTradingUnlocked;
    // The confirmation title and message of one position's close or reverse;
    // none keeps the panel's own texts. Empty: the order forms' texts of the
    // position (with an order entry environment).
    struct Texts {
        std::string title;
        std::string message;
    };
    std::function<std::optional<Texts>(const Position&, bool reverse)> positionTexts;
    // The closing quantity's check: a text and whether it is an error (else a
    // warning above the maximum lot); none when the quantity passes.
    struct QuantityCheck {
        std::string text;
        bool isError = false;
    };
    std::function<std::optional<QuantityCheck>(const Position&)> closeQuantityCheck;
    // Shows the filled confirmation box; its completion and cancel handlers
    // answer it. Without one the box runs modally over the panel.
    std::function<void(Alert&)> presentConfirmation;

    // ---- The position dialogs (modify, exercise) and the product type.
    // What their order builders read; empty: no dialog opens.
    std::function<std::optional<OrderEntryEnvironment>()> orderEntryEnvironment;
    PositionDialogServices dialogs;
    // The check before the modify dialog opens (empty: the library's modify
    // check with the trading lock).
    std::function<std::optional<std::string>(const Position&)> modifyCheck;
    // The library's checks the context menu asks of one position (none: the
    // position may be so handled; else the refusal); empty: the library's,
    // with the trading lock.
    enum class PositionCheck { close, reverse, orderEntry };
    std::function<std::optional<std::string>(const Position&, PositionCheck)> positionCheck;
    // Whether the position's instrument may be traded by dragging (an opening
    // order of its product type, one position per side); empty: the library's
    // check with the trading lock.
    std::function<bool(const Position&)> dragTradingCheck;
    // Publishes an error event in the event log.
    std::function<void(const std::string& text)> addErrorEvent;
    // Shows a made dialog (tests); empty: window-modal over the panel.
    std::function<void(CommonPositionOperationViewController&)> presentDialog;
};

class PositionsTableViewController : public KeyedRowsTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(PositionsTableViewController)

    static constexpr const char* kRegistryName = "PositionsTableViewController";
    static constexpr const char* kIdentifier = "panel.positions";
    static constexpr const char* kDisplayTradesKey = "general.settings.view.DisplayTrades";

    PositionsTableViewController(const PanelContext& context, TradingTableContext tables,
                                 PositionsPanelServices services);
    ~PositionsTableViewController() override;

    // ---- The bar, in declaration order.
    AlternativeButton* closeSelectedButton = nullptr;
    AlternativeButton* reverseSelectedButton = nullptr;
    AlternativeButton* closeForInstrumentButton = nullptr;
    AlternativeButton* reverseForInstrumentButton = nullptr;
    AlternativeButton* clxForInstrumentButton = nullptr;
    AlternativeButton* closeAllButton = nullptr;
    AlternativeButton* closeNegativeButton = nullptr;
    AlternativeButton* closePositiveButton = nullptr;
    AlternativeButton* reverseAllButton = nullptr;
    AlternativeButton* closeLongButton = nullptr;
    AlternativeButton* closeShortButton = nullptr;
    AlternativeButton* clxAllButton = nullptr;
    // The reusable confirmation box.
    Alert* confirmationAlert = nullptr;
    // The box that shows why a double-clicked position cannot be closed.
    Alert* errorAlert = nullptr;
    // The background of the rows waiting for exercise (the palette's, read
    // when the panel is made).
    QColor pendingExerciseColor;

    // ---- The row context menu: built once, above the table panel's own
    // items; titles, states and tool tips are set at each opening.
    TooltipMenuItem* modifyItem = nullptr;
    QAction* closeItem = nullptr;
    TooltipMenuItem* closeSelectedPositionItem = nullptr;
    TooltipMenuItem* closeSymbolForAccountItem = nullptr;
    TooltipMenuItem* closeAllLongItem = nullptr;
    TooltipMenuItem* closeAllShortItem = nullptr;
    TooltipMenuItem* closeAllNegativeItem = nullptr;
    TooltipMenuItem* closeAllPositiveItem = nullptr;
    TooltipMenuItem* closeAllItem = nullptr;
    QAction* clxItem = nullptr;
    TooltipMenuItem* clxSymbolForAccountItem = nullptr;
    // In the CLX submenu for one row, in the CLX item's place for several.
    TooltipMenuItem* clxAllItem = nullptr;
    QAction* reverseItem = nullptr;
    TooltipMenuItem* reverseForSelectedPositionItem = nullptr;
    TooltipMenuItem* reverseSymbolForAccountItem = nullptr;
    TooltipMenuItem* reverseAllItem = nullptr;
    TooltipMenuItem* modifyProductTypeItem = nullptr;
    TooltipMenuItem* exerciseItem = nullptr;
    QMenu* clxMenu = nullptr;

    std::shared_ptr<PositionsTableAdapter> adapter() const { return adapter_; }

    // ---- Enabling
    bool isTradingAllowed() const;
    void refreshTradingPermission();
    void setSelectionButtonsEnabled(bool enabled);
    void updateBulkControls();
    // Whether it changed the CLX-all button.
    bool updateClxAllState(bool hasPositions);
    void updateSelectionControls(std::span<const RowItemPtr> rows);
    // The drag-trading check of the position (services, else the library).
    bool dragTradingAllowed(const Position& position) const;
    void resetInstrumentButtons();

    // ---- Bar actions
    void closeAllBtnAction();
    void closeLongBtnAction();
    void closeShortBtnAction();
    void closeNegativeBtnAction();
    void closePositiveBtnAction();
    void closeSelectedAction();
    void closeForInstrumentBtnAction();
    void clxAllBtnAction();
    void clxForInstrumentBtnAction();
    void reverseAllBtnAction();
    void reverseSelectedAction();
    void reverseForInstrumentBtnAction();

    // ---- Context-menu actions (over the right-clicked rows)
    void closeSymbolForAccountMenuAction();
    void closeForSelectedPositionMenuAction();
    void reverseSymbolForAccountMenuAction();
    void reverseForSelectedPositonMenuAction();
    void clxSymbolForAccountMenuAction();
    void reverseAllAction();
    void closeShortAction();
    void closeLongAction();
    void closeNegativeAction();
    void closePositiveAction();
    void closeAllAction();
    void clxAllAction();
    // A double click or a row's close button: one position, asked first.
    void closePositionWithConfirmation(const Position& position);

    // ---- The position dialogs and the product type
    // The first right-clicked position: the exercise dialog, or for a
    // position waiting for exercise the question whether to cancel it.
    void exerciseAction();
    // The first right-clicked (menu) or selected (bar) top-level position.
    void modifyMenuAction();
    void modifyBtnAction();
    // The modify dialog of the position, the row of `selection` focused;
    // a refusal of the modify check goes to the event log instead.
    void openModifyPositionDialog(const Position& position, std::optional<PropertyType> selection);
    // The first right-clicked sub-position to another allowed product type
    // (of three or more, the lowest other), asked first.
    void modifyProductType();
    // The product types the instrument's risk plan offers the position's
    // account.
    static std::vector<ProductType> allowedProductTypes(const Position& position);
    // The type a product type change goes to: the lowest allowed type other
    // than the current one; the current one when there is none.
    static ProductType productTypeTarget(ProductType current, const std::vector<ProductType>& allowed);
    // The popover that shows why a row's close button closed nothing, while
    // it is shown.
    InfoPopoverViewController* closeRefusalPopover() const { return closePopover_.data(); }
    // The dialog opened last while it is open; null otherwise.
    CommonPositionOperationViewController* openDialog() const { return openDialog_.data(); }
    // The product type question (its own box).
    Alert* productTypeAlert() const { return productTypeAlert_.get(); }

    // ---- Selection predicates
    static bool containsMultiplePositionPerSideInstrument(const std::vector<Position>& positions);
    static bool containsSpreadBetInstrument(const std::vector<Position>& positions);
    static bool containsNonAmericanExerciseInstrument(const std::vector<Position>& positions);

    // The positions of the rows shown, selected and right-clicked (rows over
    // something else are skipped).
    std::vector<Position> displayedPositions() const;
    std::vector<Position> selectedPositions() const;
    std::vector<Position> rightSelectedPositions() const;

    DynPropertyList getProperties() override;
    DynPropertyList getDefaultProperties() override;
    bool hasViewMenu() const override { return true; }
    bool showsTotalsInContextMenu() const override { return false; }
    // ---- The context menu
    // Puts the items in the table's menu (part of the set-up).
    void setupMenus();
    // Everything an opening for these rows sets, short of popping it up: the
    // table panel's visibility pass, the items of the rows, the symbol
    // information item.
    void prepareContextMenu(const std::vector<RowItemPtr>& rows);
    void updateContextMenu(std::span<const RowItemPtr> rows);
    // One row: the CLX item with its submenu; several: CLX all in its place.
    void arrangeClxItems(std::size_t count);
    bool hasSymbolInfoItem() const override { return true; }

    // Closes the open context menu when the position it was opened for has
    // left the shown rows (sub-positions of shown rows included).
    void closeMenuIfPositionGone();
    bool hasDisplayTrades() const override { return true; }

protected:
    void viewDidLoad() override;
    void quickTableDidReload(QuickTable& table) override;
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    void quickTableClickedOutsideRows(QuickTable& table) override;
    void quickTableDidFilterRows(QuickTable& table, std::span<const RowItemPtr> rows) override;
    void quickTableDidClearFilter(QuickTable& table) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void setFilterImage(const QImage& image);
    // A double click closes the row's position (after its confirmation)
    // while trading is allowed; a refusal shows in the error box.
    void quickTableDoubleClickRow(QuickTable& table, RowItem& row) override;
    // A row's close button: the same close whatever the trading permission
    // (the check decides); a refusal shows in a popover at the click.
    void quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) override;
    // The row's own button: the modify dialog of its position.
    void quickTableButtonCellClicked(RowItem& row) override;
    // The stop-loss and take-profit cells: the modify dialog of a copy of the
    // position, that row focused, a missing level filled with its default.
    void quickTableComboBoxCellClicked(QuickTable& table, CellItem& cell, const QRectF& rect) override;
    // A press on a top-level row's stop-loss or take-profit cell opens the
    // dialog with that field chosen, stamped as the row's button; where the
    // account's rules leave the field closed, the row's button.
    void quickTableStopCellPressed(RowItem& row, const ColumnItem* column) override;
    // Rows waiting for exercise (and the sub-positions of such an american
    // option) take the exercise background.
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;

private:
    // The modify dialog of a copy of the row's position with the stop-loss or
    // take-profit field chosen (a missing level filled with its default) and,
    // when given, the copy stamped; false when the column is neither or the
    // account's rules or the trading lock keep the field closed.
    bool openStopLevelDialog(RowItem& row, const ColumnItem& column, std::optional<KXPanelId> stamp);
    enum class Kind { close, reverse, clx };
    struct Ask {
        Kind kind = Kind::close;
        std::optional<Position> position;
        QString title;
        QString message;
    };
    void confirmPositionAction(Ask ask, std::function<void()> perform);
    bool asks(Kind kind) const;
    void createButtons();
    void createMenuItems();
    void placeButtons();
    void observe();
    void notePosition(const Notification& notification);
    KeyedRowsTableAdapter& keyedRows() override;
    void buttonPass() override;
    void selectionCleared() override;
    void notLiveChanged(bool notLive) override;
    QString instrumentTitle(const char* key, const Position* position) const;
    QString symbolAccountTitle(const char* shortKey, const char* namedKey, const Position& position) const;

    // Sends the positions not already in flight, marking them.
    void closeList(std::vector<Position> positions, KXPanelId panel);
    void reverseList(std::vector<Position> positions, KXPanelId panel);
    void cancelOrdersWhere(const std::function<bool(const Order&)>& matches, KXPanelId panel);
    std::vector<Position> allPositions() const;
    std::vector<Position> sameInstrumentAndAccount(const Position& reference) const;
    std::vector<Position> sameInstrument(const Position& reference) const;
    // The positions not already on their road, each put on one.
    std::vector<Position> takeNotInFlight(std::vector<Position> positions);
    std::optional<std::string> checkPosition(const Position& position,
                                             PositionsPanelServices::PositionCheck check) const;

    TradingTableContext tables_;
    PositionsPanelServices services_;
    std::shared_ptr<PositionsTableAdapter> adapter_;
    // The selected rows the selection's buttons were last set for: a reload
    // that drops some sets them again.
    std::size_t selectionShown_ = 0;
    void followSelection();
    // Positions whose close, reverse or exercise is out, each until its own
    // request's first answer or time-out; a refusal or no answer shows in
    // the message line.
    // The first right-clicked position of the menu last opened.
    std::optional<std::int64_t> menuPositionID_;
    QPointer<CommonPositionOperationViewController> openDialog_;
    QPointer<InfoPopoverViewController> closePopover_;
    // The close check of one position: its refusal, none when it may be closed.
    std::optional<std::string> closeRefusal(const Position& position) const;
    std::unique_ptr<Alert> productTypeAlert_;
    void presentDialog(CommonPositionOperationViewController* dialog);
    std::shared_ptr<MarketOperationsBuilder> builderFor(const Position& position) const;
};

} // namespace quantelo
