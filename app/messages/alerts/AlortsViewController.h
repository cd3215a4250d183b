#pragma once

#include "messages/alerts/AlortButtonsTableCellView.h"
#include "platform/NotificationCenter.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTableWidget;

namespace quantelo {

class Alert;
class AlortHeaderView;
class MarketAlertSettings;
class QLButton;

// The alerts panel: every price alert of the session's data cache, one row
// each with its instrument, its condition, its account and the start or
// stop, edit and cancel buttons, and a button below that creates an alert.
// It keeps no list of its own: it lists what the cache holds and rebuilds on
// every "ALORT_CHANGE" until its window closes. Its commands say nothing back;
// a row changes when the store reports the server's answer. Main thread only.
class AlortsViewController : public QWidget, public AlortButtonsTableCellViewDelegate {
    Q_OBJECT
public:
    static constexpr const char* registryName = "AlortsViewController";
    static constexpr const char* confirmationKey = "general.settings.confirm.AlortRemoving";

    // How the panel asks and what it writes; empty members: the box is
    // presented without waiting and the box's environment writes the setting.
    struct Services {
        std::function<void(Alert& alert)> presentConfirmation;
        std::function<void(const std::string& key, bool value)> writeSetting;
    };

    // The run's alert defaults make the create button's alerts.
    AlortsViewController(const PanelContext& context, std::shared_ptr<MarketAlertSettings> settings,
                         Services services = {}, QWidget* parent = nullptr);
    ~AlortsViewController() override;

    QTableWidget* tableVw() const { return table_; }
    QLButton* createBtn() const { return createBtn_; }
    const std::vector<AlortsRowItem>& arrayRowItems() const { return rows_; }
    // The buttons cell of the row (nullptr past the rows).
    AlortButtonsTableCellView* buttonsCell(int row) const;
    // The texts of a row's first three columns.
    std::vector<std::string> rowTexts(int row) const;

    // The rows again from the cache.
    void reloadAlorts();
    void setupAppearance();
    // The window closes: the panel stops following the store.
    void windowWillClose();
    void createBtnAction();

    // --- AlortButtonsTableCellViewDelegate ---
    void didPressPlay(const AlortsRowItem& row) override;
    void didPressEdit(const AlortsRowItem& row) override;
    void didPressClose(const AlortsRowItem& row) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PanelContext context_;
    std::shared_ptr<MarketAlertSettings> settings_;
    Services services_;
    QTableWidget* table_ = nullptr;
    AlortHeaderView* header_ = nullptr;
    QLButton* createBtn_ = nullptr;
    QPointer<Alert> confirmationAlert_;
    std::vector<AlortsRowItem> rows_;
    ObserverRegistration changeObserver_;
    QPointer<QWidget> watchedWindow_;
};

// Opens a new alerts panel over the presenter's window (none: nothing
// opens); answers the panel.
AlortsViewController* openAlortsPanel(const PanelContext& context,
                                      std::shared_ptr<MarketAlertSettings> settings, QWidget* presenter);

} // namespace quantelo
