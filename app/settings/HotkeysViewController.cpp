/*
 * Runs the hot keys page: a table of groups, a table with the editors of the chosen group, a
 * number field and a reset button. buildGroups() sorts the visible properties into subGroups_,
 * which gives the row order, and subGroupDictionary_, which gives each group's contents; rows of
 * both tables are indexes into these lists. Choosing a group refills the editors, and choosing a
 * hot key decides whether the number field shows. Changes come back through the listener and
 * refresh the group's warning sign. A reset has to rebuild the lists before the tables are
 * reloaded from them.
 */
#include "settings/HotkeysViewController.h"

#include "controls/keys/HotKey.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/model/PropertyManager.h"
#include "settings/HotKeyManager.h"
#include "settings/HotkeyControl.h"
#include "settings/HotkeyControlCellView.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int rowHeight = 24;

QTableWidget* makeTable(QWidget* parent, int tag) {
    auto* table = new QTableWidget(0, 1, parent);
    table->setProperty("tag", tag);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The table itself never opens an editor; the cells carry their own widgets instead.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    return table;
}

// Gives null for a property of another kind and for an empty pointer alike, so callers test the
// result.
HotkeyDynProperty* asHotKeyProperty(const std::shared_ptr<DynProperty>& property) {
    return dynamic_cast<HotkeyDynProperty*>(property.get());
}

} // namespace

// The page as the hot-key properties' delegate: they hold it weakly, and it
// outlives neither the page nor its tables.
class HotkeysViewController::Listener : public HotkeyDynPropertyDelegate {
public:
    explicit Listener(HotkeysViewController* page) : page(page) {}
    void hotkeyDidChange(HotkeyDynProperty& property) override {
        // The page's destructor sets this to null, so a change reported while something still
        // holds the listener is dropped.
        if (page != nullptr) {
            page->hotkeyDidChange(property);
        }
    }
    HotkeysViewController* page;
};

HotkeysTableCellView::HotkeysTableCellView(const QString& title, QWidget* parent)
    : QWidget(parent), textField_(new QLabel(title, this)),
      warning_(new QLabel(QString(QChar(0x26A0)) + QChar(0xFE0F), this)) {
    setObjectName(QStringLiteral("hotkey_cell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->addWidget(textField_, 1);
    row->addWidget(warning_);
    // Hidden until reloadGroupRow() finds a failed hot key in the group.
    warning_->hide();
}

// The order of steps matters: the groups are built before the table is filled from them, and the
// selection handlers are connected before the first group is selected, because it is that
// selection which fills the hot key table.
HotkeysViewController::HotkeysViewController(Services services, DynPropertyList dynProperties,
                                             std::optional<EPropertySubGroupID> selectedGroup,
                                             QWidget* parent)
    : QWidget(parent), services_(std::move(services)), groupTableView_(makeTable(this, 0)),
      hotkeysTableView_(makeTable(this, 1)),
      stripeTextField_(new StripeTextField(KXColoringStyle::kxColoring, false, QRect(0, 0, 80, 22), this)),
      resetBtn_(new QPushButton(QString::fromStdString(localized("general.settings.hotkeys.reset")), this)),
      selectedGroup_(selectedGroup), dynProperties_(std::move(dynProperties)),
      listener_(std::make_shared<Listener>(this)) {
    setFocusPolicy(Qt::NoFocus);
    groupTableView_->setFixedWidth(170);
    auto* tables = new QHBoxLayout;
    tables->addWidget(groupTableView_);
    tables->addWidget(hotkeysTableView_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(stripeTextField_);
    bottom->addWidget(resetBtn_);
    auto* page = new QVBoxLayout(this);
    page->addLayout(tables, 1);
    page->addLayout(bottom);

    buildGroups();
    stripeTextField_->delegate = this;
    stripeTextField_->hide();
    stripeTextField_->setFixedSize(80, 22);
    stripeTextField_->minValue = Decimal::one();
    connect(groupTableView_, &QTableWidget::itemSelectionChanged, this,
            [this] { groupSelectionDidChange(); });
    connect(hotkeysTableView_, &QTableWidget::itemSelectionChanged, this,
            [this] { hotKeySelectionDidChange(); });
    // Recording hangs on the click and not on the selection, since clicking a row that is already
    // selected changes no selection.
    connect(hotkeysTableView_, &QTableWidget::cellClicked, this, [this] { startRecordingSelected(); });
    connect(hotkeysTableView_, &QTableWidget::cellDoubleClicked, this, [this] { startRecordingSelected(); });
    connect(resetBtn_, &QPushButton::clicked, this, [this] { resetToDefaults(); });
    // The theme is read once, at construction; in other themes the tables keep the palette they
    // were made with.
    if (currentColorTheme() == ColorTheme::dark) {
        for (QTableWidget* table : {groupTableView_, hotkeysTableView_}) {
            QPalette colours = table->palette();
            colours.setColor(QPalette::Base, Colors::shared().darkBackgroundColor());
            colours.setColor(QPalette::Window, Colors::shared().darkBackgroundColor());
            colours.setColor(QPalette::Text, Qt::white);
            colours.setColor(QPalette::WindowText, Qt::white);
            table->setPalette(colours);
            table->setFrameShape(QFrame::Box);
        }
    }
    reloadGroups();
    // With groups A, B, C and B requested, the row is 1. A group that is not requested or has no
    // visible property falls back to row 0, which selectGroupRow() ignores when there are no rows.
    const auto at =
        selectedGroup_ ? std::find(subGroups_.begin(), subGroups_.end(), *selectedGroup_) : subGroups_.end();
    selectGroupRow(at == subGroups_.end() ? 0 : static_cast<int>(at - subGroups_.begin()));
}

HotkeysViewController::~HotkeysViewController() {
    listener_->page = nullptr;
    // The field is a child widget, destroyed only after this body, when the page's own members are
    // gone. Without this line it could still call back into the page.
    stripeTextField_->delegate = nullptr;
}

void HotkeysViewController::buildGroups() {
    subGroupDictionary_.clear();
    subGroups_.clear();
    for (const auto& property : dynProperties_) {
        if (HotkeyDynProperty* hotkey = asHotKeyProperty(property)) {
            // Done before the hidden test, so hidden hot keys report their changes as well.
            hotkey->delegate = listener_;
        }
        if (property->hidden()) {
            continue;
        }
        const EPropertySubGroupID group = property->subGroupId;
        const auto found = subGroupDictionary_.find(group);
        if (found != subGroupDictionary_.end()) {
            found->second.push_back(property);
        } else {
            // Groups stand in the order of their first visible property: properties of groups B,
            // A, B give the rows B, A.
            subGroups_.push_back(group);
            subGroupDictionary_[group] = {property};
        }
    }
}

// Null when the group has no row or the row has no cell of this kind.
HotkeysTableCellView* HotkeysViewController::groupCell(EPropertySubGroupID group) const {
    const auto at = std::find(subGroups_.begin(), subGroups_.end(), group);
    if (at == subGroups_.end()) {
        return nullptr;
    }
    return dynamic_cast<HotkeysTableCellView*>(
        groupTableView_->cellWidget(static_cast<int>(at - subGroups_.begin()), 0));
}

void HotkeysViewController::reloadGroups() {
    // Keeps the selection handler from running while the rows are taken out and put back.
    const QSignalBlocker blocker(groupTableView_);
    // Going through zero rows drops the old cells, so each row gets a cell made for the group that
    // now stands there.
    groupTableView_->setRowCount(0);
    groupTableView_->setRowCount(static_cast<int>(subGroups_.size()));
    for (int row = 0; row < groupTableView_->rowCount(); ++row) {
        groupTableView_->setItem(row, 0, new QTableWidgetItem);
        reloadGroupRow(row);
    }
}

void HotkeysViewController::reloadGroupRow(int row) {
    if (row < 0 || row >= static_cast<int>(subGroups_.size())) {
        return;
    }
    const EPropertySubGroupID group = subGroups_[static_cast<std::size_t>(row)];
    auto* cell = dynamic_cast<HotkeysTableCellView*>(groupTableView_->cellWidget(row, 0));
    // The cell is made on the first call for a row and reused afterwards, so a later change only
    // updates its text and sign.
    if (cell == nullptr) {
        cell = new HotkeysTableCellView(QString::fromStdString(localized(title(group))));
        groupTableView_->setCellWidget(row, 0, cell);
    }
    cell->textField()->setText(QString::fromStdString(localized(title(group))));
    cell->warning()->hide();
    cell->warning()->setToolTip(QString());
    // One failed hot key marks the whole group, and the tool tip takes the first error in property
    // order. Hidden properties are not in the dictionary, so their errors do not show here.
    for (const auto& property : subGroupDictionary_[group]) {
        const HotkeyDynProperty* hotkey = asHotKeyProperty(property);
        if (hotkey && hotkey->value() && hotkey->value()->hasError) {
            cell->warning()->show();
            cell->warning()->setToolTip(QString::fromStdString(hotkey->value()->errorString));
            break;
        }
    }
}

const DynPropertyList* HotkeysViewController::selectedProperties() const {
    if (!selectedGroup_) {
        return nullptr;
    }
    const auto found = subGroupDictionary_.find(*selectedGroup_);
    // The pointer leads into subGroupDictionary_ and is good only until buildGroups() clears it.
    return found == subGroupDictionary_.end() ? nullptr : &found->second;
}

void HotkeysViewController::reloadHotKeys() {
    const QSignalBlocker blocker(hotkeysTableView_);
    // Taken out before the rows go, so the table does not delete the
    // properties' editors.
    for (int row = 0; row < hotkeysTableView_->rowCount(); ++row) {
        if (QWidget* editor = hotkeysTableView_->cellWidget(row, 0)) {
            editor->setParent(nullptr);
            hotkeysTableView_->removeCellWidget(row, 0);
        }
    }
    hotkeysTableView_->setRowCount(0);
    const DynPropertyList* properties = selectedProperties();
    // Without a chosen group the table stays empty.
    if (properties == nullptr) {
        return;
    }
    hotkeysTableView_->setRowCount(static_cast<int>(properties->size()));
    for (int row = 0; row < hotkeysTableView_->rowCount(); ++row) {
        hotkeysTableView_->setItem(row, 0, new QTableWidgetItem);
        // A property without an editor still keeps its row, empty, so that row numbers go on
        // matching list positions; selectedHotKeyProperty() depends on that.
        if (QWidget* editor = (*properties)[static_cast<std::size_t>(row)]->presentationView()) {
            editor->resize(hotkeysTableView_->viewport()->width(), rowHeight);
            hotkeysTableView_->setCellWidget(row, 0, editor);
        }
    }
}

void HotkeysViewController::selectGroupRow(int row) {
    // Rows out of range are ignored, so callers may pass row 0 for an empty table.
    if (row >= 0 && row < groupTableView_->rowCount()) {
        groupTableView_->selectRow(row);
    }
}

void HotkeysViewController::selectHotKeyRow(int row) {
    if (row >= 0 && row < hotkeysTableView_->rowCount()) {
        hotkeysTableView_->selectRow(row);
    }
}

void HotkeysViewController::groupSelectionDidChange() {
    stripeTextField_->hide();
    const int row = groupTableView_->currentRow();
    // A row can remain the current one after its selection was cleared, so being current is not
    // enough. Without the selection test, clearSelection() could reload the editors for a row
    // nobody chose.
    if (row >= 0 && row < static_cast<int>(subGroups_.size()) &&
        groupTableView_->selectionModel()->isRowSelected(row, {})) {
        selectedGroup_ = subGroups_[static_cast<std::size_t>(row)];
        reloadHotKeys();
    }
    isStripeVisible_ = !stripeTextField_->isHidden();
}

HotkeyDynProperty* HotkeysViewController::selectedHotKeyProperty() const {
    const DynPropertyList* properties = selectedProperties();
    const QList<QTableWidgetSelectionRange> ranges = hotkeysTableView_->selectedRanges();
    if (properties == nullptr || ranges.isEmpty()) {
        return nullptr;
    }
    // The table allows a single selected row, so the first range holds it.
    const int row = ranges.front().topRow();
    if (row < 0 || row >= static_cast<int>(properties->size())) {
        return nullptr;
    }
    return asHotKeyProperty((*properties)[static_cast<std::size_t>(row)]);
}

void HotkeysViewController::hotKeySelectionDidChange() {
    stripeTextField_->hide();
    if (const HotkeyDynProperty* property = selectedHotKeyProperty()) {
        const std::shared_ptr<HotKey>& hotkey = property->value();
        // The number field shows only for a hot key that carries a value of zero or more; a
        // missing or negative value leaves it hidden.
        if (hotkey && hotkey->value && *hotkey->value >= 0) {
            stripeTextField_->show();
            stripeTextField_->setValue(Decimal::fromSigned(*hotkey->value));
        }
    }
    // isHidden() tells whether the field itself was hidden. isVisible() would also be false while
    // the page is not on screen, and the flag would then be wrong.
    isStripeVisible_ = !stripeTextField_->isHidden();
}

void HotkeysViewController::startRecordingSelected() {
    HotkeyDynProperty* property = selectedHotKeyProperty();
    if (property == nullptr) {
        return;
    }
    // The cast gives null for a missing editor as well as for one of another kind, and nothing is
    // recorded then.
    if (auto* control = dynamic_cast<HotkeyControl*>(property->presentationView())) {
        HotKeyTextField* field = control->hotkeyCell()->hotkeyTextField();
        field->startRecording();
        field->setFocus(Qt::MouseFocusReason);
    }
}

void HotkeysViewController::stripeTextFieldValueChanged(StripeTextField& field, const Decimal& value) {
    (void)field;
    // The number goes straight into the selected hot key's object; with no row selected the change
    // is dropped.
    if (HotkeyDynProperty* property = selectedHotKeyProperty(); property && property->value()) {
        property->value()->value = value.int64Value();
    }
}

void HotkeysViewController::hotkeyDidChange(HotkeyDynProperty& property) {
    const auto at = std::find(subGroups_.begin(), subGroups_.end(), property.subGroupId);
    // A hidden hot key can belong to a group without a row, and then there is no sign to refresh.
    if (at != subGroups_.end()) {
        reloadGroupRow(static_cast<int>(at - subGroups_.begin()));
    }
}

void HotkeysViewController::resetToDefaults() {
    const std::shared_ptr<HotKeyManager> manager = services_.manager.lock();
    if (!manager || !services_.properties) {
        return;
    }
    // An unset callback counts as no logging. It is tested before the call because calling an
    // empty std::function throws.
    const bool logging = services_.changeLoggingRequired && services_.changeLoggingRequired();
    manager->resetToDefaults(*services_.properties, logging);
    // The list is fetched again so that the page works on the manager's current properties;
    // buildGroups() then sets the listener on them and sorts them anew.
    dynProperties_ = manager->getProperties();
    buildGroups();
    const QList<QTableWidgetSelectionRange> ranges = hotkeysTableView_->selectedRanges();
    // Read before reloadHotKeys() empties the table, so that the same row can be selected again at
    // the end.
    const int selectedRow = ranges.isEmpty() ? -1 : ranges.front().topRow();
    reloadGroups();
    const auto at =
        selectedGroup_ ? std::find(subGroups_.begin(), subGroups_.end(), *selectedGroup_) : subGroups_.end();
    const int groupRow = at == subGroups_.end() ? 0 : static_cast<int>(at - subGroups_.begin());
    if (at == subGroups_.end()) {
        // The former group no longer has a row, so it is forgotten before row 0 is tried in its
        // place.
        selectedGroup_.reset();
    }
    groupTableView_->clearSelection();
    selectGroupRow(groupRow);
    // With no groups left, row 0 is not below size 0: selectedGroup_ stays empty and the reload
    // below leaves the hot key table empty.
    if (groupRow < static_cast<int>(subGroups_.size())) {
        selectedGroup_ = subGroups_[static_cast<std::size_t>(groupRow)];
    }
    // Reloads explicitly, so the editors are rebuilt whether or not the selection above ran its
    // handler.
    reloadHotKeys();
    // A former row beyond the new list is ignored, for example row 7 when the group now has rows 0
    // to 4; so is -1, which stands for no selection.
    selectHotKeyRow(selectedRow);
}

// Accepting the press keeps a click on the page's empty area from being passed on to the parent
// widget.
void HotkeysViewController::mousePressEvent(QMouseEvent* event) { event->accept(); }

} // namespace quantelo
