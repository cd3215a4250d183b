#pragma once

#include "cache/IQuoteListener.h"
#include "messages/alerts/AlortButtonsView.h"
#include "messages/alerts/AlortDynBuilder.h"
#include "platform/NotificationCenter.h"
#include "protocol/SymbolID.h"
#include "workspace/PanelContext.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QVBoxLayout;

namespace quantelo {

class AlortBuilder;
class AlortInfoWidget;
class MarketAlertSettings;
class PropertyTabViewController;

// The small window in which the user creates a price alert or edits one: the
// instrument's current values on top, the alert's rows, and the create (or
// apply) and cancel buttons, whose place an error line takes while the alert
// is not valid. While shown it follows the instrument's level 1 and trade
// quotes and checks the alert after every change; create or apply hands the
// alert to the session's alert store once and closes the window at once. The
// store's answer reaches the alerts panel, not this window. Main thread only,
// except the quote listener's calls, which only queue work on the main queue.
class AlortEntryViewController : public QWidget,
                                 public AlortDynBuilderDelegate,
                                 public ButtonsControlDelegate {
    Q_OBJECT
public:
    using AlortControllerType = PanelContext::Alorts::EditorType;

    static constexpr const char* registryName = "AlortEntryViewController";
    // The five quote header titles, in order.
    static const std::vector<std::string>& headerTitles();

    AlortEntryViewController(const PanelContext& context, std::shared_ptr<AlortBuilder> builder,
                             AlortControllerType entryType, QWidget* parent = nullptr);
    ~AlortEntryViewController() override;

    // Presents a content view as a window-modal window over the presenter's
    // window (none: a window of its own) without waiting; the window deletes
    // itself, and its content, once closed.
    // Without `modal`, the window blocks no other.
    static QDialog* presentAsModalWindow(QWidget* content, QWidget* presenter, bool modal = true);

    AlortControllerType entryType() const { return entryType_; }
    const std::shared_ptr<AlortBuilder>& alBuilder() const { return alBuilder_; }
    const std::shared_ptr<AlortDynBuilder>& dynPropertyBuilder() const { return dynPropertyBuilder_; }
    const DynPropertyList& alertDynProperties() const { return alertDynProperties_; }
    const std::optional<SymbolID>& lastSubscribedSymbolID() const { return lastSubscribedSymbolID_; }
    AlortInfoWidget* alortTopWidget() const { return alortTopWidget_; }
    AlortButtonsView* alortBottomView() const { return alortBottomView_; }
    QLabel* errorField() const { return errorField_; }
    PropertyTabViewController* tabViewController() const { return tabViewController_; }
    // The validation error shown; none while the alert is valid.
    const std::optional<std::string>& error() const { return error_; }
    // The window's title key for the entry type.
    std::string titleKey() const;

    // --- AlortDynBuilderDelegate ---
    void reloadForm() override;
    void validateAlort() override;
    void importanceChanged(AlortImportance importance) override;

    // --- ButtonsControlDelegate ---
    // Create or apply: the alert goes to the store once, the window closes.
    void leftButtonClicked() override { commitAlort(); }
    void rightButtonClicked() override;

    void commitAlort();
    void updateHeader();
    // A quote on the main thread (the listener queues it here).
    void quoteArrived(const QuoteSnapshot& quote);
    // Whether the quote has a finite value of the alert's type.
    static bool hasQuoteValue(AlortType type, const Quote& quote, std::int64_t accountID);
    // The order the order entry made in alert mode ("addOrderChanged").
    void orderAdded(const Notification& notification);

    // Shows the window: title, appearance, subscription, rows, check.
    void appear();
    // Stops following quotes.
    void disappear();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class QuoteListener;

    void setError(std::optional<std::string> error);
    DynPropertyList buildRows();
    void subscribe(const SymbolID& symbolID);
    void unsubscribe(const SymbolID& symbolID);
    void applyAppearance();
    void openOrderEntry(const class MarketOperationsBuilder& builder);

    PanelContext context_;
    AlortControllerType entryType_;
    std::shared_ptr<AlortBuilder> alBuilder_;
    std::shared_ptr<AlortDynBuilder> dynPropertyBuilder_;
    DynPropertyList alertDynProperties_;
    std::optional<SymbolID> lastSubscribedSymbolID_;
    QVBoxLayout* mainStackView_ = nullptr;
    AlortInfoWidget* alortTopWidget_ = nullptr;
    QWidget* alortContainerView_ = nullptr;
    PropertyTabViewController* tabViewController_ = nullptr;
    AlortButtonsView* alortBottomView_ = nullptr;
    QLabel* errorField_ = nullptr;
    std::optional<std::string> error_;
    bool committed_ = false;
    bool shown_ = false;
    std::shared_ptr<QuoteListener> quoteListener_;
    // The order entry this form opened for its alert's order.
    QPointer<QObject> orderEntry_;
    std::vector<ObserverRegistration> observers_;
};

// Opens the alert form for the builder over the presenter's window (none:
// nothing opens); answers the form.
AlortEntryViewController* openAlortEditor(const PanelContext& context, std::shared_ptr<AlortBuilder> builder,
                                          AlortEntryViewController::AlortControllerType type,
                                          QWidget* presenter);

} // namespace quantelo
