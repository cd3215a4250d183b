#pragma once

// The reports panel: the user picks one of the reports the platform offers,
// sets its accounts and period where the report allows them, and takes the
// report away as an HTML, CSV or PDF file or prints it. The panel never shows
// a report: each command asks the platform anew with a copy of the criteria
// (ReportExporter) and locks the panel until the file dialog comes up; the
// cancel button stops waiting. A reconnection reloads the offered reports,
// keeping the chosen kind and starting the period afresh. Nothing of the
// choice is saved. Main thread only.

#include "properties/model/DynProperty.h"
#include "protocol/SearchCriteria.h"
#include "reports/ReportExporter.h"
#include "services/ReportItem.h"
#include "workspace/panel/BaseViewController.h"

#include <QDateTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quantelo {

class KXPopUpButton;
class LockView;
class PanelRegistry;
class PropertyTabViewController;
class QLButton;
class SpinningProgressIndicator;

class ReportViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(ReportViewController)

    static constexpr const char* kRegistryName = "ReportViewController";

    explicit ReportViewController(const PanelContext& context);
    ~ReportViewController() override;

    // Fills the registry's "ReportViewController" slot (a new panel, a saved
    // one and the modal dialog of that name).
    static bool registerIn(PanelRegistry& registry);

    // ---- Views
    QWidget* stackView = nullptr;
    QLButton* cancelButton = nullptr;
    SpinningProgressIndicator* processingIndicator = nullptr;
    // The export pull-down: its title, then HTML, CSV and print.
    KXPopUpButton* processReport = nullptr;
    LockView* lockView = nullptr;
    PropertyTabViewController* tabViewController = nullptr;
    // Shown while the last command came back without a report.
    QLabel* errorLine = nullptr;

    // ---- State
    DynPropertyList dynProperties;
    SearchCriteria searchCriteria;
    std::optional<ReportItem> selectedReportItem;
    std::vector<ReportItem> availableReports;

    bool isReportProcessing() const { return exporter_->isProcessing(); }
    bool showError() const { return showError_; }
    const std::shared_ptr<ReportExporter>& exporter() const { return exporter_; }

    // ---- Operations
    void buildProperties();
    void buildExportMenu();
    void onReportTypeChanged(int index);
    void onAccountsChanged(const std::vector<std::int64_t>& accountIDs);
    void onPeriodChanged(const QDateTime& from, const QDateTime& to);
    // The offered reports again, after a logon or a reconnection.
    void reloadReports();
    void applyColorTheme();

    void toHTMLAction() { exportReport(ReportExportFormat::html); }
    void toCSVAction() { exportReport(ReportExportFormat::csv); }
    void toPDFAction() { exportReport(ReportExportFormat::pdf); }
    void printAction();
    void cancelAction();

    // The file dialog of the exports, over the panel's window; tests replace it.
    std::function<void(const QString& proposedName, std::function<void(std::optional<QString>)> chosen)>
        chooseFile;
    // The print dialog and the printer; tests replace it.
    std::function<void(const std::shared_ptr<ReportFormatter>& formatter)> print;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    void exportReport(ReportExportFormat format);
    void rebuildRows();
    void exporterChanged();
    std::string reportName() const;

    std::shared_ptr<ReportExporter> exporter_;
    bool showError_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
