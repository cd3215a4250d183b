#pragma once

#include "cache/IQuoteListener.h"
#include "protocol/TradingSessionEnums.h"
#include "trading/Position.h"
#include "trading/shell/MarketOperationViewController.h"

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QVBoxLayout;

namespace quantelo {

class Alert;
class CenterInfoView;
class DataCache;
struct Account;

// What the position dialogs ask of the session and of the application
// besides their panel context. An empty member falls back as noted.
struct PositionDialogServices {
    // The trading check of the changed position (empty: the price limits,
    // then the library's modify check with the trading lock).
    std::function<std::optional<std::string>(const Position&)> modifyCheck;
    // The exercise check (empty: the library's, with the trading lock).
    std::function<std::optional<std::string>(const Position&)> exerciseCheck;
    // Whether the instrument's trading session lets the account do the
    // operation now (empty: the instrument's session status).
    std::function<bool(const SymbolInfo&, const Account&, TradeSessionAllowedOperationType)> operationAllowed;
    // "general.settings.confirm.OrderModifications" (empty: the context's
    // settings, else no).
    std::function<bool()> confirmModifications;
    // Writes a Boolean setting and saves the settings (the confirmation's
    // check box).
    std::function<void(const std::string& key, bool value)> writeSetting;
    // Records a sent position modification in the event log.
    std::function<void(const Position&)> logModification;
    std::function<void()> playModifySound;
    // Shows a filled box and answers it through its handlers (tests); empty:
    // the box runs modally without a window.
    std::function<void(Alert&)> presentAlert;
    // Whether regional number formatting is off.
    bool disableRegionalFormattingNumbers = false;
};

// The base of the dialogs that act on one open position (modify its stop
// loss and take profit, exercise it): above the order form, an information
// block describing the position (number, instrument, route, side, leverage,
// product type, quantity, current price, open price, creation time) whose
// current price follows "PROFITS_UPDATED". It listens to the instrument's
// quotes (each quote asks for a level2 check on the main thread), takes the
// data cache's newer object of its position after a reconnection, and closes
// itself when the position is gone by then. Shown as a window-modal window;
// it closes after sending and never sees the result. Main thread, but for the
// quote calls, which only hop to the main thread.
class CommonPositionOperationViewController : public MarketOperationViewController, public IQuoteListener {
    Q_OBJECT
public:
    // The builder is made from the same position; the dialog's instrument is
    // the builder's (none when the data cache does not know it).
    CommonPositionOperationViewController(const PanelContext& context,
                                          std::shared_ptr<const Position> position, std::string nibName,
                                          std::shared_ptr<MarketOperationsBuilder> builder,
                                          PositionDialogServices services, QWidget* parent = nullptr);
    ~CommonPositionOperationViewController() override;

    // The latest known object of the position (the cache's at the last
    // profits update or reconnection).
    const std::shared_ptr<const Position>& position() const { return position_; }
    const PositionDialogServices& services() const { return services_; }

    // The current price in the position's instrument and the colour of its
    // last move (up, down, none).
    virtual std::pair<QString, QColor> currentPriceTextAndColor() const;
    // The position's rows in the information block; none without an
    // instrument.
    virtual void addPositionInfoRows();
    virtual void updateCurrentPriceRow();
    virtual void profitsUpdate() { updateCurrentPriceRow(); }
    // Renews the quote subscriptions, takes the data cache's object of the
    // position, or closes the dialog when the position is gone.
    void updateAfterReconnect() override;

    // Shows the dialog as a window-modal window over the presenter's window
    // and makes it the key window on the next turn.
    void presentAsModalWindow(QWidget* presenter);
    // Closes the dialog for good (it is deleted later).
    void dismiss();
    bool isDismissed() const { return dismissed_; }

    // The row of the current price; null without an instrument.
    CenterInfoView* currentPriceInfoPart = nullptr;
    QWidget* mainStackView = nullptr;

    // The quote callbacks the dialog answers (quotes and trades at the
    // store's tick): a level2 check on the main thread.
    void quoteUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;
    void tradeUpdated(const QuoteSnapshot& quote, KXSubscriptionType type) override;

protected:
    void viewDidLoad() override;
    std::shared_ptr<const DataCache> dataCache() const;
    // The locale numbers are shown in: none while regional formatting is off.
    std::optional<std::string> numberLocale() const;
    // Runs the alert through the services' presenter or modally without a
    // window; its answer runs the handlers.
    void runAlert(Alert& alert, std::function<void()> completion, std::function<void()> cancel);
    // The same for a box opened from a notification or a reply: without a
    // presenter of the services' it opens over this window and does not
    // wait (the box then owns itself and `alert` is emptied).
    void presentAlert(std::unique_ptr<Alert>& alert, std::function<void()> completion,
                      std::function<void()> cancel);
    // Held weakly by what runs later on the main queue.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    void scheduleLevel2Check();
    // Takes the data cache's object of the position, when it has one.
    void followPosition();

    std::shared_ptr<const Position> position_;
    PositionDialogServices services_;
    QVBoxLayout* mainLayout_ = nullptr;
    bool dismissed_ = false;
};

} // namespace quantelo
