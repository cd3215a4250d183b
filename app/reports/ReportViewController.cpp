/*
 * Turns the choices of a report panel into a report that is saved to a file or printed. The rows
 * for report type, accounts and period write into one shared searchCriteria, and the export menu
 * hands that criteria with the report's name to the exporter. The exporter works through callbacks
 * given to it in the constructor (account, request, file choice, printing, refusal) and tells of
 * its progress through onStateChanged, from which the cover, the indicator, the cancel button and
 * the error line are set. A change of report type, or the end of a session transfer, makes the
 * rows anew: buildProperties fills dynProperties first, then rebuildRows hands them to the tab
 * view.
 */
#include "reports/ReportViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/pickers/DatePeriodControl.h"
#include "controls/views/LockView.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/DatePeriodControlDynProperty.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "reports/ReportFormatter.h"
#include "session/connection/SessionNotification.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

QString reportPanelText(std::string_view key) { return QString::fromStdString(localized(key)); }

// Goes through milliseconds since the epoch, so the moment stays the same whatever time zone the
// QDateTime is expressed in.
Date reportPanelDateOf(const QDateTime& moment) { return dateFromMilliseconds(moment.toMSecsSinceEpoch()); }

// The zone the first criteria are built with. UTC stands in both when the context offers no zone
// function and when the function has no answer yet; onReportTypeChanged, in contrast, does nothing
// without a real zone.
std::string reportPanelZone(const PanelContext& context) {
    const std::optional<std::string> zone =
        context.reports.serverTimeZone ? context.reports.serverTimeZone() : std::nullopt;
    return zone.value_or("UTC");
}

} // namespace

// Only wires the exporter and the two default dialogs; the views are made in viewDidLoad.
// Callbacks kept by the exporter hold the panel through a QPointer, because they may be called
// after the panel is gone.
ReportViewController::ReportViewController(const PanelContext& context)
    : BaseViewController(context), searchCriteria(reportPanelZone(context)) {
    ReportExporter::Dependencies dependencies;
    // A copy, captured by value below: the exporter's callbacks may outlive the context reference
    // passed in here.
    const PanelContext::Reports reports = context.reports;
    // Asked at each call rather than once, so a main account that appears or changes later is
    // seen. No function and no account both give nullopt.
    dependencies.mainAccountID = [reports]() -> std::optional<std::int64_t> {
        const std::shared_ptr<const Account> account = reports.mainAccount ? reports.mainAccount() : nullptr;
        return account ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
    };
    // Left unset when the context has no request function. A lambda set regardless would make the
    // dependency look present and then call an empty std::function, which throws.
    if (reports.requestReport) {
        dependencies.requestReport = [reports](std::int64_t accountID, const SearchCriteria& criteria,
                                               ReportExporter::ReplyCompletion completion) {
            reports.requestReport(accountID, criteria, false, std::move(completion));
        };
    }
    dependencies.ownerLogin = reports.ownerLogin;
    QPointer<ReportViewController> self(this);
    // Goes through the panel's chooseFile member at the time of the call, so a function assigned
    // to that member later is the one used. The print callback below works the same way.
    dependencies.chooseFile = [self](const QString& name,
                                     std::function<void(std::optional<QString>)> chosen) {
        if (!self || !self->chooseFile) {
            return;
        }
        self->chooseFile(name, std::move(chosen));
    };
    dependencies.print = [self](const std::shared_ptr<ReportFormatter>& formatter) {
        if (self && self->print) {
            self->print(formatter);
        }
    };
    // A refused file is told over the panel's window, with its path and the
    // system's reason.
    dependencies.saveRefused = [self, environment = context.alertEnvironment](const QString& path,
                                                                              const QString& reason) {
        if (!self) {
            return;
        }
        auto* box = new Alert(AlertStyle::infoStyle, environment);
        box->setObjectName(QStringLiteral("reportNotSaved"));
        box->setMessage(QString::fromStdString(
            localizedFormat("files.ReportNotSaved", {path.toStdString(), reason.toStdString()})));
        box->blocksWindows = false;
        box->present(self->window());
    };
    exporter_ = ReportExporter::make(std::move(dependencies));
    exporter_->onStateChanged = [self] {
        if (self) {
            self->exporterChanged();
        }
    };
    // The file dialog as a sheet of the panel's window; closing the panel
    // closes it with nothing chosen.
    chooseFile = [this](const QString& name, std::function<void(std::optional<QString>)> chosen) {
        auto* dialog = new QFileDialog(window(), QString(), name);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->selectFile(name);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // finished is emitted for acceptance and for rejection alike, so chosen gets its answer
        // either way: the first selected path when accepted, nullopt when cancelled or when
        // nothing is selected. The dialog is also the connection's context, so the lambda cannot
        // run after the dialog is deleted.
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen](int result) {
            const QStringList files = dialog->selectedFiles();
            chosen(result == QDialog::Accepted && !files.isEmpty() ? std::optional<QString>(files.front())
                                                                   : std::nullopt);
        });
        // open() returns at once and the answer comes later through finished, which is why chosen
        // is captured by value and the dialog lives on the heap until it is closed.
        dialog->open();
    };
    // Unlike the file choice, this returns only after the dialog has closed. The dialog writes the
    // user's settings into the printer, so printTo has to come after exec().
    print = [this](const std::shared_ptr<ReportFormatter>& formatter) {
        QPrinter printer;
        QPrintDialog dialog(&printer, window());
        if (dialog.exec() == QDialog::Accepted && formatter) {
            formatter->printTo(printer);
        }
    };
}

// The order matters. Notifications are dropped first; then the state callback is cleared before
// cancel(), because a QPointer to the panel is not yet null inside this destructor and a change
// told during cancel() would still reach exporterChanged.
ReportViewController::~ReportViewController() {
    observers_.clear();
    if (exporter_) {
        exporter_->onStateChanged = nullptr;
        exporter_->cancel();
    }
}

// Registers two ways of making the panel under one name: a new one, marked with isNewController,
// and one restored from saved JSON through decodedPanel, which does not get that mark here.
bool ReportViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<ReportViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<ReportViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- Set-up

void ReportViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setName(reportPanelText("panel.reports"));
    setObjectName(QString::fromLatin1(kRegistryName));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(6);
    stackView = new QWidget(this);
    stackView->setObjectName(QStringLiteral("ReportStackView"));
    auto* stack = new QVBoxLayout(stackView);
    stack->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(stackView, 1);

    // Without a provider the list is empty, nothing is selected and buildProperties makes no rows.
    // Otherwise the first report is the one selected at the start.
    availableReports = panelContext().reports.availableReports ? panelContext().reports.availableReports()
                                                               : std::vector<ReportItem>{};
    if (!availableReports.empty()) {
        selectedReportItem = availableReports.front();
    }
    tabViewController = new PropertyTabViewController(stackView);
    tabViewController->type = ControllerType::reportType;
    // Has to run before the next line, as it fills the dynProperties the tab view is given. Any
    // later change of the rows must be handed over again, which rebuildRows does.
    buildProperties();
    tabViewController->dynProperties = dynProperties;
    tabViewController->loadView();
    stack->addWidget(tabViewController, 0, Qt::AlignTop);
    stack->addStretch(1);

    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(0);
    }

    errorLine = new QLabel(reportPanelText("general.report.error"), this);
    errorLine->setObjectName(QStringLiteral("ReportErrorLine"));
    errorLine->setWordWrap(true);
    errorLine->hide();
    outer->addWidget(errorLine);

    auto* bottom = new QHBoxLayout;
    processingIndicator =
        new SpinningProgressIndicator(Colors::shared().color(ColorEntry::buttonTextColor), this);
    processingIndicator->setObjectName(QStringLiteral("ReportProcessingIndicator"));
    processingIndicator->setFixedSize(16, 16);
    processingIndicator->hide();
    cancelButton = new QLButton(this);
    cancelButton->setObjectName(QStringLiteral("ReportCancelButton"));
    cancelButton->setText(reportPanelText("report.cancel"));
    // The button's own size is its text's: room for the inset it draws it in.
    cancelButton->setMinimumWidth(cancelButton->sizeHint().width() + 24);
    cancelButton->setEnabled(false);
    QObject::connect(cancelButton, &QAbstractButton::clicked, this, [this] { cancelAction(); });
    processReport = new KXPopUpButton(this);
    processReport->setObjectName(QStringLiteral("ReportExportButton"));
    processReport->setMinimumWidth(130);
    bottom->addWidget(processingIndicator);
    bottom->addStretch(1);
    bottom->addWidget(cancelButton);
    bottom->addWidget(processReport);
    outer->addLayout(bottom);
    buildExportMenu();

    // The list of reports is read again once a session transfer has finished. The registration is
    // kept in observers_, whose clearing in the destructor ends it.
    observers_.push_back(observe(panelContext().notifications, SessionNotification::didFinishTransfer(),
                                 [this](const Notification&) {
                                     assertOnMainThread();
                                     reloadReports();
                                 }));

    lockView = new LockView(this);
    lockView->setObjectName(QStringLiteral("ReportLockView"));
    // The cover is in no layout, so nothing resizes it by itself: its geometry is set here, again
    // when the panel is shown and again at each change of the exporter's state.
    lockView->setGeometry(rect());
    lockView->hide();

    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        applyColorTheme();
    }));
    resize(420, 220);
}

void ReportViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    applyColorTheme();
    if (lockView != nullptr) {
        lockView->setGeometry(rect());
    }
    // Takes up the animation again when the panel is shown while a report is still being
    // processed.
    if (isReportProcessing() && processingIndicator != nullptr) {
        processingIndicator->show();
        processingIndicator->startAnimation();
    }
    // Closable and minimisable, not resizable.
    if (QWidget* frame = window(); frame != nullptr && frame != this) {
        frame->setFixedSize(frame->size());
    }
}

// Expected to run once, from viewDidLoad: clear() empties the items but leaves the connection made
// at the end, so a second call would run each command twice.
void ReportViewController::buildExportMenu() {
    processReport->clear();
    processReport->arrowType = KXPopUpButtonArrowType::pullDown;
    // A pull-down: the title stays shown and is not a choice.
    processReport->addItem(reportPanelText("general.settings.hotkeys.ExportTo"));
    // The cast gives null if the combo box has another kind of model; the title then simply stays
    // enabled, and choosing it does nothing because index 0 has no command.
    if (auto* model = qobject_cast<QStandardItemModel*>(processReport->model())) {
        if (QStandardItem* title = model->item(0)) {
            title->setEnabled(false);
        }
    }
    processReport->addItem(QStringLiteral("HTML"));
    processReport->addItem(QStringLiteral("CSV"));
    processReport->addItem(reportPanelText("general.settings.hotkeys.Print"));
    processReport->selectItemAtIndex(0);
    // activated is emitted for a user's choice and not for a selection made in code, so going back
    // to the title below does not call this handler again.
    QObject::connect(processReport, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        processReport->selectItemAtIndex(0);
        // The indexes follow the order of the addItem calls above, with the title at 0: HTML is 1,
        // CSV is 2 and printing is 3. An item inserted between them shifts these cases.
        switch (index) {
        case 1: toHTMLAction(); break;
        case 2: toCSVAction(); break;
        case 3: printAction(); break;
        default: break;
        }
    });
}

// ---- Parameter rows

void ReportViewController::buildProperties() {
    // Starts from an empty list, so calling it again replaces the rows instead of adding to them.
    // The order of the push_back calls is the order of the rows: type, accounts, period.
    dynProperties.clear();
    if (!selectedReportItem) {
        return;
    }
    std::vector<std::string> titles;
    int selected = 0;
    for (std::size_t index = 0; index < availableReports.size(); ++index) {
        titles.push_back(availableReports[index].name);
        // Compared by report id, not by name or position. With ids 117 and 141 in the list and 141
        // selected, selected becomes 1.
        if (availableReports[index].reportsType.id == selectedReportItem->reportsType.id) {
            selected = static_cast<int>(index);
        }
    }
    searchCriteria.reportsType = selectedReportItem->reportsType;
    QPointer<ReportViewController> self(this);
    dynProperties.push_back(std::make_shared<PopUpDynProperty>(
        titles, selected, DynProperty::localizedInit("general.report.type", "general.report.type"),
        [self](int index) {
            if (self) {
                self->onReportTypeChanged(index);
            }
        }));

    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The accounts row needs a report that allows the choice and at least two known accounts; with
    // a single account there is nothing to choose.
    if (selectedReportItem->allowAccountSelect && cache && cache->accountsDictionary.count() >= 2) {
        std::vector<std::int64_t> ids = cache->accountsDictionary.allKeys();
        // Sorted by number, so the order of the accounts does not depend on the order in which the
        // dictionary gives its keys.
        std::sort(ids.begin(), ids.end());
        auto accounts = std::make_shared<MultiSelectAccountDynProperty>(
            ids, "general.report.account", "general.report.account", std::nullopt, EPropertyGroupID::general,
            EPropertySubGroupID::view, [self](const std::vector<std::int64_t>& chosen) {
                if (self) {
                    self->onAccountsChanged(chosen);
                }
            });
        accounts->lookups = panelContext().lookups;
        dynProperties.push_back(std::move(accounts));
    }

    // One row serves both bounds: it appears when the report allows either of them, and both dates
    // are written to the criteria.
    if (selectedReportItem->allowFrom || selectedReportItem->allowTo) {
        auto period = std::make_shared<DatePeriodControlDynProperty>(
            std::nullopt, "general.report.period", "general.report.period",
            [self](const QDateTime& from, const QDateTime& to) {
                if (self) {
                    self->onPeriodChanged(from, to);
                }
            });
        period->alertEnvironment = panelContext().alertEnvironment;
        // The new row's interval goes into the criteria at once. A report asked for before the
        // user touches the period thus carries the dates of that row.
        const auto [from, to] = period->currentInterval();
        searchCriteria.setFromDate(reportPanelDateOf(from));
        searchCriteria.setToDate(reportPanelDateOf(to));
        dynProperties.push_back(std::move(period));
    }
}

// Hands the current dynProperties to the tab view and brings the error line in step with
// showError_. Both views are null until viewDidLoad has made them, hence the checks.
void ReportViewController::rebuildRows() {
    if (tabViewController != nullptr) {
        tabViewController->dynProperties = dynProperties;
        tabViewController->rebuildViews(dynProperties);
    }
    if (errorLine != nullptr) {
        errorLine->setVisible(showError_);
    }
}

void ReportViewController::onReportTypeChanged(int index) {
    const std::optional<std::string> zone =
        panelContext().reports.serverTimeZone ? panelContext().reports.serverTimeZone() : std::nullopt;
    // Without the server's time zone no new criteria can be built, so the change is ignored, as is
    // an index outside the list; the selected report and the criteria stay as they were.
    if (!zone || index < 0 || index >= static_cast<int>(availableReports.size())) {
        return;
    }
    selectedReportItem = availableReports[static_cast<std::size_t>(index)];
    // Starts from fresh criteria, so accounts and dates chosen for the previous report do not
    // carry over. buildProperties below puts the dates in again if the report has a period.
    searchCriteria = SearchCriteria(*zone);
    if (selectedReportItem->allowTypes) {
        // All available types are asked for, their keys joined by commas without spaces: keys A
        // and B give "A,B". The comma goes in front of each key but the first, so none is left at
        // the end.
        std::string types;
        for (const auto& [key, text] : selectedReportItem->availableTypes) {
            types += (types.empty() ? "" : ",") + key;
        }
        searchCriteria.setTypes(types);
    }
    searchCriteria.reportsType = selectedReportItem->reportsType;
    showError_ = false;
    buildProperties();
    rebuildRows();
}

// Turns the chosen ids into the account names the criteria take as login, joined by commas. An id
// the lookup does not know is skipped without leaving an empty place, and no chosen account gives
// an empty text.
void ReportViewController::onAccountsChanged(const std::vector<std::int64_t>& accountIDs) {
    std::string names;
    for (const std::int64_t id : accountIDs) {
        const std::shared_ptr<const Account> account = panelContext().lookups.account(id);
        if (!account) {
            continue;
        }
        names += (names.empty() ? "" : ",") + account->name;
    }
    searchCriteria.setLogin(names);
}

void ReportViewController::onPeriodChanged(const QDateTime& from, const QDateTime& to) {
    searchCriteria.setFromDate(reportPanelDateOf(from));
    searchCriteria.setToDate(reportPanelDateOf(to));
}

void ReportViewController::reloadReports() {
    availableReports = panelContext().reports.availableReports ? panelContext().reports.availableReports()
                                                               : std::vector<ReportItem>{};
    showError_ = false;
    // The rows are made anew, so the period row starts again from its own default interval and the
    // criteria's dates follow it.
    buildProperties();
    rebuildRows();
}

// ---- Commands

std::string ReportViewController::reportName() const {
    return selectedReportItem ? selectedReportItem->name : std::string();
}

void ReportViewController::exportReport(ReportExportFormat format) {
    exporter_->exportReport(format, searchCriteria, reportName());
}

void ReportViewController::printAction() { exporter_->printReport(searchCriteria, reportName()); }

void ReportViewController::cancelAction() {
    // The mark stays on the criteria, which are used again for the next report, until
    // exporterChanged sees the exporter processing and takes it off.
    searchCriteria.isCanceled = true;
    exporter_->cancel();
}

// Called through onStateChanged at the exporter's changes of state. It reads the whole state
// afresh instead of relying on what changed, so it may be called repeatedly with the same state.
void ReportViewController::exporterChanged() {
    // The error is only ever switched on here. It is switched off by a change of report type or a
    // reload of the reports.
    if (exporter_->showError()) {
        showError_ = true;
    }
    if (exporter_->isProcessing()) {
        searchCriteria.isCanceled = false;
    }
    if (lockView != nullptr) {
        lockView->setGeometry(rect());
        lockView->setVisible(exporter_->isLocked());
        if (exporter_->isLocked()) {
            // The cover is raised first and the cancel button after it, so the button stays above
            // the cover and can still be clicked. cancelButton needs no check here, as viewDidLoad
            // makes it before lockView.
            lockView->raise();
            cancelButton->raise();
        }
    }
    if (processingIndicator != nullptr) {
        processingIndicator->setVisible(exporter_->isProcessing());
        if (exporter_->isProcessing()) {
            processingIndicator->startAnimation();
        } else {
            processingIndicator->stopAnimation();
        }
    }
    if (cancelButton != nullptr) {
        cancelButton->setEnabled(exporter_->isProcessing());
    }
    if (errorLine != nullptr) {
        errorLine->setVisible(showError_);
    }
}

// ---- Theme

void ReportViewController::applyColorTheme() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.color(ColorEntry::windowsBackground));
    setPalette(palette);
    // A child widget does not paint its palette's Window colour by itself; without this the
    // background set above would not show.
    setAutoFillBackground(true);
    if (cancelButton != nullptr) {
        cancelButton->applyStyle();
        // The palette is read after applyStyle, so only the text colour is changed on top of
        // whatever that call has set.
        QPalette text = cancelButton->palette();
        text.setColor(QPalette::ButtonText, colors.color(ColorEntry::buttonTextColor));
        cancelButton->setPalette(text);
    }
    if (processReport != nullptr) {
        processReport->changeColorTheme();
    }
    if (errorLine != nullptr) {
        QPalette error = errorLine->palette();
        error.setColor(QPalette::WindowText, colors.color(ColorEntry::eventLogRedColor));
        errorLine->setPalette(error);
    }
    if (tabViewController != nullptr) {
        tabViewController->changeColorTheme();
    }
}

} // namespace quantelo
