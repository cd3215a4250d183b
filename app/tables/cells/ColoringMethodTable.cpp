/*
 * Keeps a list of colouring rules and a one-column table in step: reloadData builds a row view per
 * rule, and a row view's ruleEdited comes back through ruleDidChange into coloringRules and on to
 * rulesChangedHandler. selectedResponders_ holds the widgets of the selected row and answers
 * whether a widget may take the focus. It follows the selection, so code that rebuilds the rows
 * has to select a row again afterwards.
 */
#include "tables/cells/ColoringMethodTable.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QTableWidget>

namespace quantelo {

// The delegate is a raw pointer, so it counts only while the lifetime object exists; a null
// lifetime registers no delegate at all, and ruleEdited then does nothing.
void ColoringMethodTableCell::setCellDelegate(ColoringMethodTableCellDelegate* delegate, QObject* lifetime) {
    cellDelegate_ = lifetime != nullptr ? delegate : nullptr;
    cellDelegateLifetime_ = lifetime;
}

void ColoringMethodTableCell::ruleEdited() {
    if (cellDelegate_ != nullptr && !cellDelegateLifetime_.isNull()) {
        cellDelegate_->ruleDidChange(*this);
    }
}

ColoringMethodTable::ColoringMethodTable(QWidget* parent) : ViewBasedTable(parent) {
    setDelegate(this, this);
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionDidChange(); });
    // A virtual call made in a constructor can't reach an override of a derived editor, and the
    // qualified name says so.
    ColoringMethodTable::configure();
}

void ColoringMethodTable::configure() { allowsMultipleSelection = false; }

nlohmann::ordered_json ColoringMethodTable::encode() const {
    auto rules = nlohmann::ordered_json::array();
    for (const auto& rule : coloringRules) {
        rules.push_back(rule.encode());
    }
    return {{kRulesKey, std::move(rules)}};
}

// All or nothing: the rules are gathered aside and stored only once each has decoded. With three
// entries of which the second is bad, the table ends up with no rules, not with one or two. The
// rows stay as they are until reloadData.
void ColoringMethodTable::restore(const nlohmann::ordered_json& archive) {
    coloringRules.clear();
    if (!archive.is_object()) {
        return;
    }
    const auto found = archive.find(kRulesKey);
    if (found == archive.end() || !found->is_array()) {
        return;
    }
    std::vector<ColoringRule> rules;
    for (const auto& each : *found) {
        auto rule = ColoringRule::decode(each);
        if (!rule) {
            return;
        }
        rules.push_back(std::move(*rule));
    }
    coloringRules = std::move(rules);
}

void ColoringMethodTable::reloadData() {
    selectedResponders_.reset();
    auto& table = *tableView();
    table.clearSelection();
    table.setRowCount(numberOfRows());
    for (int row = 0; row < numberOfRows(); ++row) {
        auto* view = viewForRow(row);
        if (view != nullptr) {
            view->rule = coloringRules[static_cast<std::size_t>(row)];
            view->setCellDelegate(this, this);
        }
        // The table view takes ownership of the row view here.
        table.setCellWidget(row, 0, view);
        watchRowView(view);
        table.setRowHeight(row, heightOfRow(row));
    }
}

// Covers the widgets that exist now; a child added to the row view later isn't watched.
void ColoringMethodTable::watchRowView(QWidget* view) {
    if (view == nullptr) {
        return;
    }
    view->installEventFilter(this);
    for (auto* child : view->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

// Selecting the row refills selectedResponders_ before the press goes on to its widget, so the
// same click can give that widget the focus. The press isn't consumed here. Widgets already
// admitted skip the search.
bool ColoringMethodTable::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress && widget != nullptr && !admitsFirstResponder(widget)) {
        for (int row = 0; row < tableView()->rowCount(); ++row) {
            auto* view = tableView()->cellWidget(row, 0);
            if (view != nullptr && (view == widget || view->isAncestorOf(widget))) {
                selectRow(row);
                break;
            }
        }
    }
    return ViewBasedTable::eventFilter(watched, event);
}

void ColoringMethodTable::selectRow(int row) {
    prepareRowSelection(*tableView(), row);
    tableView()->selectRow(row);
}

int ColoringMethodTable::selectedRow() const {
    const auto rows = tableView()->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row of -1, or one without a view, leaves the present list untouched.
void ColoringMethodTable::takeRespondersOf(int row) {
    auto* view = row >= 0 ? tableView()->cellWidget(row, 0) : nullptr;
    if (view == nullptr) {
        return;
    }
    std::vector<QPointer<QWidget>> responders{view};
    // Depth first, in child order.
    for (auto* child : view->findChildren<QWidget*>()) {
        responders.emplace_back(child);
    }
    selectedResponders_ = std::move(responders);
}

// Clearing comes first because it can fire selectionDidChange, which empties selectedResponders_;
// filled before that, the list would be lost again.
void ColoringMethodTable::prepareRowSelection(QTableWidget& tableView, int row) {
    tableView.clearSelection();
    takeRespondersOf(row);
}

void ColoringMethodTable::selectionDidChange() {
    const int row = selectedRow();
    if (row < 0) {
        selectedResponders_.reset();
        return;
    }
    takeRespondersOf(row);
}

void ColoringMethodTable::ruleDidChange(ColoringMethodTableCell& rowView) {
    const int row = selectedRow();
    if (row < 0 || row >= numberOfRows()) {
        return;
    }
    coloringRules[static_cast<std::size_t>(row)] = rowView.rule;
    if (rulesChangedHandler) {
        rulesChangedHandler(coloringRules);
    }
}

void ColoringMethodTable::tableControlClicked(QTableWidget& tableView, int action) {
    segmentAction(tableView, action == 1);
}

bool ColoringMethodTable::shouldAcceptFirstResponder(QTableWidget& /*tableView*/, QWidget* proposed) {
    if (!selectedResponders_) {
        return false;
    }
    for (const auto& responder : *selectedResponders_) {
        if (responder == proposed) {
            return true;
        }
    }
    return false;
}

} // namespace quantelo
