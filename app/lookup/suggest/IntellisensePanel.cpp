#include "lookup/suggest/IntellisensePanel.h"

#include "controls/inputs/EventMonitor.h"
#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/views/IntellisenseTableView.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "controls/views/UIUtils.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/suggest/AccountIntellisenseTableCellView.h"
#include "lookup/suggest/InstrumentTypeSign.h"
#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/SerrieIntellisenseCellView.h"
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"
#include "lookup/suggest/UnderlierObject.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QAbstractTableModel>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace quantelo {

// As many rows as suggestions, one column, no data: the cells show them.
class IntellisensePanel::RowsModel final : public QAbstractTableModel {
public:
    explicit RowsModel(const IntellisensePanel& panel) : panel_(panel) {}
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(panel_.objectArray.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    const IntellisensePanel& panel_;
};

namespace {

QPixmap chevron(bool open) {
    return QPixmap::fromImage(
        namedImage(open ? QStringLiteral("chevron_down") : QStringLiteral("chevron_right")));
}

void showDescription(HighlightedLabel& label, std::optional<HighlightedText> text) {
    label.setVisible(text.has_value());
    label.setHighlightedText(std::move(text));
}

void setTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

// The flag and the exchange of an instrument (nothing without one).
void showInstrumentPlace(SymbolIntellisenseTableCellView& cell,
                         const std::shared_ptr<const Instrument>& instrument) {
    cell.labelExchange->setText(instrument ? QString::fromStdString(instrument->tradingEx) : QString());
    const QString flag = instrument ? UIUtils::countryCode(instrument->countryID) : QString();
    cell.flagImg->setPixmap(flag.isEmpty() ? QPixmap() : QPixmap::fromImage(namedImage(flag)));
}

void fillInstrumentRow(SymbolIntellisenseTableCellView& cell, const IntellisenseObject& row,
                       const SymbolInfo& symbol) {
    cell.labelName->setObjectName(QStringLiteral("symbol_IntellisenseLblNameID"));
    cell.labelName->setHighlightedText(highlightedName(row.string()));
    const auto& instrument = symbol.instrument();
    if (instrument) {
        if (const auto sign = InstrumentTypeSign::forInstrumentType(instrument->type)) {
            cell.symbolType->setText(sign->text());
            cell.symbolType->setBkgColor(sign->color);
        }
    }
    std::optional<HighlightedText> description;
    for (const auto& text :
         {symbol.overview(), std::optional<std::string>(symbol.fields().optionSeriesOverview),
          instrument ? std::optional<std::string>(instrument->overview) : std::nullopt}) {
        if (text && (description = highlightedDescription(QString::fromStdString(*text)))) {
            break;
        }
    }
    showDescription(*cell.labelDescription, std::move(description));
    cell.setLeadingOffset(symbol.isOption() ? 60 : 8);
    showInstrumentPlace(cell, instrument);
    cell.disclosureImg->hide();
}

void fillUnderlierRow(SymbolIntellisenseTableCellView& cell, const IntellisenseObject& row,
                      const UnderlierObject& underlier) {
    cell.labelName->setObjectName(QStringLiteral("underlier_IntellisenseLblNameID"));
    cell.labelName->setHighlightedText(highlightedName(row.string(), QString()));
    cell.symbolType->setText(
        QString::fromStdString(localized("panel.SymbolLookupDropDownForm.short.options")));
    cell.symbolType->setBkgColor(Colors::shared().itColorOption());
    showDescription(*cell.labelDescription, highlightedDescription(underlier.description, QString()));
    showInstrumentPlace(cell, underlier.symbol ? underlier.symbol->instrument() : nullptr);
    cell.disclosureImg->show();
    cell.disclosureImg->setPixmap(chevron(underlier.isOpen));
    cell.setLeadingOffset(8);
}

void fillSeriesRow(SerrieIntellisenseCellView& cell, const SerieObject& series) {
    cell.serrieName->setObjectName(QStringLiteral("serrie_IntellisenseLblNameID"));
    cell.serrieName->setText(series.name);
    setTextColor(*cell.serrieName, Colors::shared().textFieldTextColor());
    showDescription(*cell.labelDescription, highlightedDescription(series.overview, QString()));
    cell.disclosureImg->setPixmap(chevron(series.isOpen));
    if (series.inProgress) {
        cell.progressIndicator->show();
        cell.progressIndicator->startAnimation();
        cell.disclosureImg->hide();
    } else {
        cell.progressIndicator->stopAnimation();
        cell.progressIndicator->hide();
        cell.disclosureImg->show();
    }
    cell.layoutContent();
}

} // namespace

// Outside the window manager's stacking, as a popup is: the list shows above
// the popover a selector may sit in (the watchlist's entry for a new row),
// not under it.
IntellisensePanel::IntellisensePanel(double rowHeight)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint),
      tableRowHeight(rowHeight) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("IntellisensePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tableView = new IntellisenseTableView(this);
    tableView->setFocusPolicy(Qt::NoFocus);
    tableView->horizontalHeader()->hide();
    tableView->verticalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView->verticalHeader()->setMinimumSectionSize(1);
    tableView->verticalHeader()->setDefaultSectionSize(static_cast<int>(tableRowHeight));
    tableView->setShowGrid(false);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The field gives the frame, down to an empty list's 3 points.
    tableView->setMinimumSize(1, 1);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(tableView);
    model_ = new RowsModel(*this);
    model_->setParent(this);
    tableView->setModel(model_);
    connect(tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { tableViewSelectionDidChange(); });
    connect(tableView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { makeVisibleCells(); });
    // Any other window becoming or ceasing to be the focus window closes the
    // list. The list itself never keeps the focus: where the window system
    // activates it on a click all the same, the focus goes back at once.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        lastFocusWindow_ = QGuiApplication::focusWindow();
        QPointer<IntellisensePanel> self(this);
        focusWindowWatch_ =
            connect(application, &QGuiApplication::focusWindowChanged, this, [self](QWindow* now) {
                if (self) {
                    self->focusWindowChanged(now);
                }
            });
    }
    applyTheme();
}

IntellisensePanel::~IntellisensePanel() { eventMonitor_.reset(); }

void IntellisensePanel::focusWindowChanged(QWindow* now) {
    if (now != nullptr && now == windowHandle()) {
        QWindow* back = sender_ && sender_->window()->windowHandle() ? sender_->window()->windowHandle()
                                                                     : lastFocusWindow_.data();
        if (back != nullptr) {
            givingFocusBack_ = true;
            lastFocusWindow_ = back;
            back->requestActivate();
        }
        return;
    }
    const bool focusCameBack = givingFocusBack_ && now == lastFocusWindow_;
    givingFocusBack_ = false;
    lastFocusWindow_ = now;
    if (!focusCameBack && isVisible()) {
        closePanel();
    }
}

void IntellisensePanel::setDelegate(QObject* delegate) {
    delegate_ = dynamic_cast<IntellisensePanelDelegate*>(delegate);
    delegateObject_ = delegate_ != nullptr ? delegate : nullptr;
}

void IntellisensePanel::applyTheme() {
    // One point either way, so the list's rows fit the 3 points of room.
    const bool dark = currentColorTheme() == ColorTheme::dark;
    tableView->setFrameShape(dark ? QFrame::Box : QFrame::Panel);
    tableView->setFrameShadow(dark ? QFrame::Plain : QFrame::Sunken);
    tableView->setLineWidth(1);
}

void IntellisensePanel::showWindow(QWidget* sender) {
    sender_ = sender;
    applyTheme();
    selectedRow.reset();
    QPointer<IntellisensePanel> self(this);
    eventMonitor_ = std::make_unique<EventMonitor>(
        EventMask::leftMouseDown | EventMask::rightMouseDown,
        [self](QEvent*) {
            if (self) {
                self->closePanel();
            }
        },
        [self](QEvent* event) -> QEvent* {
            if (self && self->isVisible()) {
                QWindow* own = self->windowHandle();
                if (own == nullptr || EventMonitor::eventWindow() != own) {
                    self->closePanel();
                }
            }
            return event;
        });
    eventMonitor_->start();
    themeObserver_ = observeColorTheme([self](const Notification&) {
        assertOnMainThread();
        if (self) {
            self->applyTheme();
            // The rows' texts take the new theme's colours.
            self->reloadData();
        }
    });
    show();
}

void IntellisensePanel::closePanel() {
    hide();
    if (eventMonitor_) {
        eventMonitor_->stop();
    }
    themeObserver_ = ObserverRegistration();
}

void IntellisensePanel::reloadData() {
    for (auto& cell : cells_) {
        if (cell) {
            cell->hide();
            cell->setDelegate(nullptr);
            cell->deleteLater();
        }
    }
    cells_.assign(objectArray.size(), nullptr);
    model_->reset();
    makeVisibleCells();
}

void IntellisensePanel::makeVisibleCells() {
    const int count = static_cast<int>(objectArray.size());
    if (count == 0) {
        return;
    }
    int first = tableView->rowAt(0);
    int last = tableView->rowAt(std::max(0, tableView->viewport()->height() - 1));
    first = first < 0 ? 0 : first;
    last = last < 0 ? count - 1 : last;
    for (int row = first; row <= last && row < count; ++row) {
        if (!cells_[static_cast<std::size_t>(row)]) {
            if (IntellisenseTableCellView* cell = makeCell(row)) {
                cells_[static_cast<std::size_t>(row)] = cell;
                tableView->setIndexWidget(model_->index(row, 0), cell);
                if (selectedRow == row && dynamic_cast<SymbolIntellisenseTableCellView*>(cell) != nullptr) {
                    cell->setEmphasized(true);
                }
            }
        }
    }
}

IntellisenseTableCellView* IntellisensePanel::makeCell(int row) {
    const IntellisenseObject& suggestion = *objectArray[static_cast<std::size_t>(row)];
    IntellisenseTableCellView* cell = nullptr;
    if (const auto* symbol = suggestion.symbol()) {
        auto* made = new SymbolIntellisenseTableCellView;
        if (*symbol) {
            fillInstrumentRow(*made, suggestion, **symbol);
        }
        made->setDelegate(this);
        cell = made;
    } else if (const UnderlierObject* underlier = suggestion.underlier()) {
        auto* made = new SymbolIntellisenseTableCellView;
        fillUnderlierRow(*made, suggestion, *underlier);
        made->setDelegate(this);
        cell = made;
    } else if (const SerieObject* series = suggestion.serie()) {
        auto* made = new SerrieIntellisenseCellView;
        fillSeriesRow(*made, *series);
        cell = made;
    } else {
        auto* made = new AccountIntellisenseTableCellView;
        made->labelAccount->setText(suggestion.string());
        setTextColor(*made->labelAccount, Colors::shared().textFieldTextColor());
        made->setDelegate(this);
        cell = made;
    }
    cell->row = row;
    return cell;
}

IntellisenseTableCellView* IntellisensePanel::cellAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= cells_.size()) {
        return nullptr;
    }
    return cells_[static_cast<std::size_t>(row)].data();
}

double IntellisensePanel::plainTextWidth(const QString& text) const {
    AccountIntellisenseTableCellView measure;
    measure.labelAccount->setText(text);
    return measure.textWidth();
}

int IntellisensePanel::scrollBarRoom() const { return tableView->verticalScrollBar()->sizeHint().width(); }

double IntellisensePanel::instrumentRowsWidth(const std::vector<IntellisenseObjectPtr>& rows) const {
    std::optional<SymbolIntellisenseTableCellView> measure;
    std::optional<QFontMetricsF> metrics;
    double widest = 0;
    for (const IntellisenseObjectPtr& row : rows) {
        const auto* symbol = row ? row->symbol() : nullptr;
        const UnderlierObject* underlier = row ? row->underlier() : nullptr;
        if (symbol == nullptr && underlier == nullptr) {
            continue;
        }
        if (!measure) {
            measure.emplace();
            // The typed part of the name is drawn bold: the bold width holds either.
            QFont bold = measure->labelName->font();
            bold.setBold(true);
            metrics.emplace(bold);
        }
        measure->setLeadingOffset(symbol != nullptr && *symbol && (*symbol)->isOption() ? 60 : 8);
        widest = std::max(
            widest, measure->widthForName(metrics->horizontalAdvance(row->string()), underlier != nullptr));
    }
    return widest;
}

IntellisenseObjectPtr IntellisensePanel::selectedObject() const {
    if (objectArray.size() == 1) {
        return objectArray.front();
    }
    if (!selectedRow || *selectedRow < 0 || objectArray.empty()) {
        return nullptr;
    }
    if (static_cast<std::size_t>(*selectedRow) >= objectArray.size()) {
        return objectArray.back();
    }
    return objectArray[static_cast<std::size_t>(*selectedRow)];
}

void IntellisensePanel::markRow(std::optional<int> row, bool marked) {
    if (!row) {
        return;
    }
    if (auto* cell = dynamic_cast<SymbolIntellisenseTableCellView*>(cellAt(*row))) {
        cell->setEmphasized(marked);
    }
}

void IntellisensePanel::moveKeyboardRow(int step) {
    if (!selectedRow) {
        selectedRow = 0;
    } else {
        markRow(selectedRow, false);
        const int moved = *selectedRow + step;
        if (moved >= 0 && moved < static_cast<int>(objectArray.size())) {
            selectedRow = moved;
        }
    }
    if (*selectedRow < static_cast<int>(objectArray.size())) {
        tableView->scrollTo(model_->index(*selectedRow, 0));
        makeVisibleCells();
    }
    markRow(selectedRow, true);
}

void IntellisensePanel::selectPreviousRow() { moveKeyboardRow(-1); }

void IntellisensePanel::selectNextRow() { moveKeyboardRow(1); }

void IntellisensePanel::intellisenseCellMouseEntered(IntellisenseTableCellView& cell) {
    if (cell.row < 0 || cellAt(cell.row) != &cell) {
        return;
    }
    if (selectedRow != cell.row) {
        markRow(selectedRow, false);
    }
    selectedRow = cell.row;
}

void IntellisensePanel::intellisenseCellMouseExited(IntellisenseTableCellView&) { selectedRow.reset(); }

void IntellisensePanel::intellisenseCellClicked(IntellisenseTableCellView& cell) {
    if (cell.row >= 0 && cellAt(cell.row) == &cell) {
        tableView->selectRow(cell.row);
    }
}

void IntellisensePanel::tableViewSelectionDidChange() {
    IntellisensePanelDelegate* told = delegateObject_.isNull() ? nullptr : delegate_;
    const QModelIndexList rows = tableView->selectionModel()->selectedRows();
    if (told == nullptr || rows.isEmpty()) {
        return;
    }
    const int row = rows.front().row();
    if (row < 0 || static_cast<std::size_t>(row) >= objectArray.size()) {
        return;
    }
    // A copy: the delegate may replace the rows.
    const IntellisenseObjectPtr picked = objectArray[static_cast<std::size_t>(row)];
    told->intellisensePanelDidSelect(*this, picked);
}

} // namespace quantelo
