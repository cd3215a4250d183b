/*
 * Shows the alerts held in the data cache as a table and turns button presses into commands or an
 * opened editor. The cache is the source of truth: an alert change notification, or showing the
 * panel, throws away the rows and builds them anew, and no button handler alters a row itself.
 * Theme colours and localized texts are applied separately by setupAppearance, which runs before
 * the rows are filled. Deleting an alert may first ask for confirmation, and the answer's
 * callbacks carry their own copies of what they need, so they do not depend on the panel.
 */
#include "messages/alerts/AlortsViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertEnvironment.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "messages/alerts/AlortBuilder.h"
#include "messages/alerts/AlortEntryViewController.h"
#include "messages/alerts/MarketAlertSettings.h"
#include "platform/MainQueue.h"
#include "services/AlortUtils.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "tables/cells/AlortHeaderCell.h"
#include "theme/Colors.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quantelo {

namespace {

// One entry per table column, in column order. The null entry stands for the buttons column, which
// has a header cell but no title.
const char* const kColumnTitles[] = {"panel.alorts.column.symbol", "panel.alorts.column.condition",
                                     "panel.alorts.column.account", nullptr};

} // namespace

// The panel's column headers, each drawn by its AlortHeaderCell.
class AlortHeaderView final : public QHeaderView {
public:
    explicit AlortHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Indexed by logical column; refilled by setupAppearance, and empty until its first run.
    std::vector<AlortHeaderCell> cells;

protected:
    // A section without a cell is left unpainted, which covers painting before the cells are
    // filled. The grid colour is taken from the table's palette and stays unset when the parent is
    // not a table.
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (logicalIndex < 0 || static_cast<std::size_t>(logicalIndex) >= cells.size()) {
            return;
        }
        const auto* table = qobject_cast<QTableWidget*>(parentWidget());
        const std::optional<QColor> grid =
            table ? std::optional<QColor>(table->palette().color(QPalette::Mid)) : std::nullopt;
        cells[static_cast<std::size_t>(logicalIndex)].drawWithFrame(*painter, QRectF(rect), width(), grid);
    }
};

AlortsViewController::AlortsViewController(const PanelContext& context,
                                           std::shared_ptr<MarketAlertSettings> settings, Services services,
                                           QWidget* parent)
    : QWidget(parent), context_(context), settings_(std::move(settings)), services_(std::move(services)) {
    setObjectName(QString::fromLatin1(registryName));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    table_ = new QTableWidget(0, 4, this);
    header_ = new AlortHeaderView(table_);
    table_->setHorizontalHeader(header_);
    table_->verticalHeader()->setVisible(false);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setFocusPolicy(Qt::NoFocus);
    // The call without an index sets every section, so it must come before the one that fixes
    // column 3; in the other order the buttons column would stretch too. At a table width of 460,
    // the 74 pixels of the buttons leave about 128 for each text column.
    header_->setSectionResizeMode(QHeaderView::Stretch);
    header_->setSectionResizeMode(3, QHeaderView::Fixed);
    header_->resizeSection(3, 74);
    header_->setSectionsClickable(false);
    table_->setMinimumSize(460, 200);
    layout->addWidget(table_, 1);
    createBtn_ = new QLButton(this);
    createBtn_->setFixedSize(120, 22);
    createBtn_->setAccessibleName(QStringLiteral("createBtn_btn"));
    connect(createBtn_, &QAbstractButton::clicked, this, [this] { createBtnAction(); });
    layout->addWidget(createBtn_, 0, Qt::AlignHCenter);

    // Registered once the table exists, because the callback rebuilds its rows. The callback
    // captures this, so the registration must not outlive the panel.
    changeObserver_ = observe(context_.notifications, std::string(StoreNotification::alortChange()),
                              [this](const Notification&) { reloadAlorts(); });
    setupAppearance();
    reloadAlorts();
}

// Ends the registration before any member is destroyed, so no notification can reach a
// half-destroyed panel.
AlortsViewController::~AlortsViewController() { changeObserver_.reset(); }

void AlortsViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // window() answers the panel itself while it has no enclosing window, and then there is
    // nothing to watch. Comparing with watchedWindow_ keeps repeated shows from installing the
    // filter again, while a move to another window is still picked up.
    if (QWidget* shown = window(); shown != this && shown != watchedWindow_) {
        watchedWindow_ = shown;
        shown->installEventFilter(this);
    }
    setupAppearance();
    reloadAlorts();
}

bool AlortsViewController::eventFilter(QObject* watched, QEvent* event) {
    // Only observes the close: the event goes on to the base class, so the window closes as usual.
    if (watched == watchedWindow_ && event->type() == QEvent::Close) {
        windowWillClose();
    }
    return QWidget::eventFilter(watched, event);
}

void AlortsViewController::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Closes the enclosing window rather than the panel, so the close passes through
        // eventFilter and ends the registration like any other close.
        window()->close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AlortsViewController::windowWillClose() { changeObserver_.reset(); }

void AlortsViewController::setupAppearance() {
    const Colors& colors = Colors::shared();
    // Without an enclosing window only the panel's own title is set, below. This is the case when
    // the constructor runs with no parent, so the method has to run again once the panel sits in a
    // window.
    if (QWidget* shown = window(); shown != this) {
        shown->setWindowTitle(QString::fromStdString(localized("panel.alorts.title")));
        shown->setAccessibleName(QStringLiteral("panel.alorts.title_windowID"));
    }
    setWindowTitle(QString::fromStdString(localized("panel.alorts.title")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.windowsBackground());
    setPalette(palette);
    QPalette tablePalette = table_->palette();
    tablePalette.setColor(QPalette::Base, colors.alortBackgroundColor2());
    tablePalette.setColor(QPalette::Text, colors.alortHeaderText());
    table_->setPalette(tablePalette);
    table_->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid black; border-radius: 5px; }"));
    // The cells hold their own copies of colours, font and translated title, so a change of theme
    // or language needs new cells.
    header_->cells.clear();
    for (const char* title : kColumnTitles) {
        AlortHeaderCell cell(title ? QString::fromStdString(localized(title)) : QString());
        cell.backgroundColor = colors.tableHeaderColor();
        cell.textColor = colors.alortHeaderText();
        cell.font = header_->font();
        header_->cells.push_back(std::move(cell));
    }
    header_->setFixedHeight(24);
    header_->viewport()->update();
    createBtn_->setText(QString::fromStdString(localized("panel.alorts.button.create")));
    createBtn_->setToolTip(QString::fromStdString(localized("panel.alorts.tooltip.create")));
    createBtn_->backgroundColor = colors.alortBackgroundColor4();
    createBtn_->highlightedBackgroundColor = colors.alortBackgroundColor2();
    // The text colour is derived from the button's normal background, so the two must be set from
    // the same colour.
    createBtn_->buttonTextColor = AlortButtonsView::titleColorOn(colors.alortBackgroundColor4());
    createBtn_->update();
}

void AlortsViewController::reloadAlorts() {
    // Rows and table are emptied together, since row i of the table stands for rows_[i]. Setting
    // the row count to 0 also drops the old items and button cells.
    rows_.clear();
    table_->setRowCount(0);
    const auto cache = context_.lookups.dataCache();
    if (cache) {
        // The cache's order: no sort.
        for (const auto& [id, alort] : cache->alortsDictionary.get()) {
            // Null entries are skipped here, which lets the loop below dereference each row's
            // alert unchecked. Without a cache the table stays empty.
            if (alort) {
                rows_.push_back(AlortsRowItem{alort});
            }
        }
    }
    table_->setRowCount(static_cast<int>(rows_.size()));
    const QColor symbolColour = Colors::shared().color(ColorEntry::symbolСolumnTextColor);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const AlortModel& alort = *rows_[i].alort;
        const int row = static_cast<int>(i);
        std::shared_ptr<const SymbolInfo> symbol = alort.symbol();
        // The alert's own instrument wins, and the lookup by ID is only the fallback. If both
        // fail, the first column is empty and valueText gets a null pointer.
        if (!symbol && alort.symbolID) {
            symbol = context_.lookups.symbol(*alort.symbolID);
        }
        std::string condition;
        AlortUtils::conditionText(alort.condition, condition);
        // The three texts match columns 0 to 2: instrument name, then type, condition and value
        // joined by spaces, then account name. An account that can't be found gives an empty text.
        const std::string texts[] = {symbol ? symbol->fullSymbolName() : std::string(),
                                     localizedName(alort.type) + " " + condition + " " +
                                         AlortUtils::valueText(alort, symbol.get()),
                                     [&] {
                                         const auto account = context_.lookups.account(alort.accountID);
                                         return account ? account->name : std::string();
                                     }()};
        for (int column = 0; column < 3; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[column]));
            item->setTextAlignment(Qt::AlignCenter);
            item->setData(Qt::AccessibleTextRole, QStringLiteral("AlertLabel"));
            if (column == 0) {
                item->setForeground(symbolColour);
            }
            table_->setItem(row, column, item);
        }
        // The buttons are a cell widget, not an item, so they are placed with setCellWidget, which
        // gives the table ownership. The panel is their delegate and receives presses together
        // with the row.
        auto* buttons = new AlortButtonsTableCellView(table_);
        buttons->configure(rows_[i]);
        buttons->setDelegate(this);
        table_->setCellWidget(row, 3, buttons);
    }
}

AlortButtonsTableCellView* AlortsViewController::buttonsCell(int row) const {
    return qobject_cast<AlortButtonsTableCellView*>(table_->cellWidget(row, 3));
}

std::vector<std::string> AlortsViewController::rowTexts(int row) const {
    std::vector<std::string> out;
    for (int column = 0; column < 3; ++column) {
        const QTableWidgetItem* item = table_->item(row, column);
        // A missing item gives an empty string, so the result has three entries for any row
        // number.
        out.push_back(item ? item->text().toStdString() : std::string());
    }
    return out;
}

void AlortsViewController::didPressPlay(const AlortsRowItem& row) {
    if (!row.alort || !context_.alorts.command) {
        return;
    }
    // One button serves both directions: an alert with status activate is stopped, and one with
    // any other status is started. The row keeps its look until the next change notification.
    context_.alorts.command(row.alort->alortID, row.alort->status == AlortStatus::activate
                                                    ? AlortCommand::stop
                                                    : AlortCommand::start);
}

void AlortsViewController::didPressEdit(const AlortsRowItem& row) {
    if (!row.alort) {
        return;
    }
    openAlortEditor(context_,
                    AlortBuilder::initWithAlortModel(AlortBuilder::Environment::of(context_), *row.alort),
                    AlortEntryViewController::AlortControllerType::edit, this);
}

void AlortsViewController::createBtnAction() {
    if (!settings_) {
        return;
    }
    // The selector's current symbol is preferred when that function is set, even if it answers
    // none. Otherwise the settings are asked, which needs the cache as well. With neither source
    // the editor opens with no instrument chosen.
    std::optional<SymbolID> symbol;
    if (context_.lookups.selector.currentSymbol) {
        symbol = context_.lookups.selector.currentSymbol();
    } else if (const auto cache = context_.lookups.dataCache(); cache && context_.settings) {
        symbol = context_.settings->currentSymbol(*cache);
    }
    openAlortEditor(
        context_,
        AlortBuilder::initWithSymbolAndSettings(AlortBuilder::Environment::of(context_), symbol, *settings_),
        AlortEntryViewController::AlortControllerType::create, this);
}

void AlortsViewController::didPressClose(const AlortsRowItem& row) {
    if (!row.alort) {
        return;
    }
    // The ID and the command are copied out now because the answer may come after the rows have
    // been rebuilt or the panel has closed.
    const std::int64_t alortID = row.alort->alortID;
    const auto command = context_.alorts.command;
    // The question is skipped only when settings exist and have the confirmation turned off;
    // without settings the user is asked.
    if (context_.settings && !context_.settings->confirmAlortRemoving) {
        if (command) {
            command(alortID, AlortCommand::delete_);
        }
        return;
    }
    auto* alert = new Alert(AlertStyle::confirmationStyle, context_.alertEnvironment);
    confirmationAlert_ = alert;
    alert->setMessage(QString());
    alert->setTitle(QString::fromStdString(localized("alert.confirmation.cancelAlert")));
    alert->propertykey = confirmationKey;
    // The box turns the question off only when the user confirms.
    auto ticked = std::make_shared<bool>(false);
    if (alert->checkBox) {
        alert->checkBox->setVisible(true);
        alert->checkBox->setChecked(false);
    }
    alert->checkBoxHandler = [ticked](bool checked) { *ticked = checked; };
    const auto writeSetting = services_.writeSetting;
    const std::shared_ptr<const AlortModel> model = row.alort;
    const auto center = context_.notifications;
    // A weak reference, so a waiting box does not keep the environment alive through its own
    // callback. If the environment is gone by then, the ticked choice is not stored and the
    // deletion still goes ahead.
    const std::weak_ptr<AlertEnvironment> boxes = context_.alertEnvironment;
    auto completion = [ticked, writeSetting, boxes, command, alortID] {
        if (*ticked) {
            // The two writers take opposite values for the same choice: the setting means "ask",
            // so it becomes false, while the environment's flag means "do not show again", so it
            // becomes true.
            if (writeSetting) {
                writeSetting(confirmationKey, false);
            } else if (const std::shared_ptr<AlertEnvironment> environment = boxes.lock()) {
                environment->writeDoNotShowAgain(confirmationKey, true);
            }
        }
        // Queued so that the delete command runs after the completion has returned, not inside the
        // box's own button handling.
        MainQueue::async([command, alortID] {
            if (command) {
                command(alortID, AlortCommand::delete_);
            }
        });
    };
    // Refusing sends no command. It posts a notification carrying the alert, and the captured
    // pointer keeps that alert alive even if the cache drops it meanwhile.
    auto refusal = [center, model] {
        MainQueue::postNotification(
            center, Notification(std::string(SessionNotification::alertActionInnerRefuse()), model));
    };
    // A supplied presenter gets the box with its buttons already wired and decides how to show it.
    // The callbacks are moved into the box on this path, so it must return before the default
    // presentation below, which moves them too.
    if (services_.presentConfirmation) {
        alert->configureButtons(std::move(completion), std::move(refusal), {});
        services_.presentConfirmation(*alert);
        return;
    }
    alert->present(nullptr, std::move(completion), std::move(refusal));
}

AlortsViewController* openAlortsPanel(const PanelContext& context,
                                      std::shared_ptr<MarketAlertSettings> settings, QWidget* presenter) {
    if (!presenter) {
        return nullptr;
    }
    auto* panel = new AlortsViewController(context, std::move(settings));
    // A window beside the main one: the main window's menus and footer stay
    // alive while it is open.
    AlortEntryViewController::presentAsModalWindow(panel, presenter, false);
    // The panel now sits in its window, so this run also gives that window its title and
    // accessible name.
    panel->setupAppearance();
    return panel;
}

} // namespace quantelo
