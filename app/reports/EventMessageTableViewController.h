#pragma once

// The window of one event-log entry: its detail rows as a name and value
// table, or, when it has no row to show but a text, that text (the mode is
// fixed when the view loads). Print prints the table's picture or the text,
// copy puts the content on the clipboard as plain text, and close all shuts
// every event window, popovers included ("EventMessageTableCloseNotification"
// on the context's centre). Opened in a transient popover, where close all is
// hidden, or in a window of its own ("shouldOpenTabInWindow"); it has no
// saved form. Main thread only.

#include "platform/NotificationCenter.h"
#include "workspace/panel/BaseViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPrinter;

namespace quantelo {

class EventItem;
class EventMessageTableAdapter;
class QLButton;
class QuickTable;

class EventMessageTableViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(EventMessageTableViewController)

    static constexpr const char* kNibName = "EventMessageTableViewController";
    static constexpr const char* kCloseNotification = "EventMessageTableCloseNotification";

    explicit EventMessageTableViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~EventMessageTableViewController() override;

    // Set by the opener before the view loads.
    std::shared_ptr<const EventItem> eventItem;

    QuickTable* quickTable() const { return quickTable_; }
    QLabel* textField() const { return textField_; }
    QLButton* closeAllButton() const { return closeAllButton_; }
    QLButton* printButton() const { return printButton_; }
    QLButton* copyButton() const { return copyButton_; }
    const std::shared_ptr<EventMessageTableAdapter>& adapter() const { return adapter_; }
    // The table's height as the mode set it (rows × row height).
    int tableHeight() const { return tableHeight_; }
    bool isTextMode() const { return textMode_; }

    // Asks for the printer (the print dialog); false cancels. Tests replace it.
    std::function<bool(QPrinter& printer)> askPrinter;

    void applyColorTheme();
    void closeWindow();
    void printAction();
    void claseAllAction();
    void copyAction();
    // What copy puts on the clipboard.
    QString copyText() const;
    // Prints the content on a printer that is set up.
    void printOn(QPrinter& printer);

    // The window of the entry: made, and posted as "shouldOpenTabInWindow"
    // on the context's centre for the main window to open.
    static void openInWindow(const PanelContext& context, std::shared_ptr<const EventItem> event);
    // What opens an event's window over the context (a notice's click).
    static std::function<void(const std::shared_ptr<const EventItem>&)> opener(PanelContext context);

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<EventMessageTableAdapter> adapter_;
    QuickTable* quickTable_ = nullptr;
    QLabel* textField_ = nullptr;
    QLButton* closeAllButton_ = nullptr;
    QLButton* printButton_ = nullptr;
    QLButton* copyButton_ = nullptr;
    int tableHeight_ = 0;
    bool textMode_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
