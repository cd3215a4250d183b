/*
 * Shows quote fields of a symbol as captioned values in three columns of three, and lets the user
 * choose which field each slot holds. quoteInfoPanelItems_ is the shared state: updateSlots turns
 * it into captions, button texts, hidden columns and the timer, and updateValues fills the labels
 * from the symbol and account. In customizing mode a slot's button runs prepareChooser, a pick in
 * the popup list runs applyChosenItem, and Done returns to the labels. Slots, labels and buttons
 * share one index, so they must be built in the same order.
 */
#include "properties/editors/CustomizeControl.h"

#include "controls/datasource/MultipleTextField.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace quantelo {

namespace {

QString stripText(const char* key) { return QString::fromStdString(localized(key)); }

QString caption(QuoteInfoData field) { return QString::fromStdString(description(field)); }

// Fields whose value moves with the clock, not only with new quotes; a slot holding one keeps the
// one-second timer running.
bool isTimeField(QuoteInfoData field) {
    return field == QuoteInfoData::lastUpdateTime || field == QuoteInfoData::countdown;
}

const KXBrandingSettings& branding() { return KXBrandingSettings::shared(); }

} // namespace

CustomizeControl::CustomizeControlTableCell::CustomizeControlTableCell(CustomizeControl& owner)
    : QStyledItemDelegate(&owner), owner_(owner) {}

void CustomizeControl::CustomizeControlTableCell::drawInFrame(QPainter& painter, const QRectF& frame,
                                                              const std::optional<QColor>& background,
                                                              const QString& text,
                                                              const QColor& textColor) const {
    if (background) {
        painter.fillRect(frame, *background);
    }
    if (needBottomLine && bottomLineColor) {
        painter.save();
        painter.setPen(QPen(*bottomLineColor, 1));
        painter.drawLine(QPointF(frame.left(), frame.bottom() - 0.5),
                         QPointF(frame.right(), frame.bottom() - 0.5));
        painter.restore();
    }
    painter.save();
    painter.setPen(textColor);
    painter.setFont(Font::marketDepth());
    painter.drawText(frame.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

void CustomizeControl::CustomizeControlTableCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const {
    // The one cell takes each row's look before the row draws.
    auto& cell = const_cast<CustomizeControlTableCell&>(*this);
    const int row = index.row();
    // Row 0 is the empty choice that prepareChooser puts first; the line parts it from the real
    // fields.
    cell.needBottomLine = row == 0;
    const Colors& colors = Colors::shared();
    std::optional<QColor> background;
    QColor text;
    if (option.state.testFlag(QStyle::State_Selected)) {
        background = colors.color(ColorEntry::tableSelectedRowBackgroundColor);
        text = Qt::white;
    } else {
        // Rows count from 0, so row 1 is the second one and takes the even colour.
        background = colors.color(row % 2 == 1 ? ColorEntry::tableEvenRowBackgroundColor
                                               : ColorEntry::tableOddRowBackgroundColor);
        text = owner_.grayTextColor;
    }
    drawInFrame(*painter, option.rect, background, owner_.captionForRow(row), text);
}

CustomizeControl::CustomizeControl(QWidget* parent)
    : QWidget(parent), grayTextColor(Colors::shared().color(ColorEntry::grayTextColor)),
      nothing(stripText("nothing")), quoteInfoPanelItems_(branding().defaultQuoteInfoPanelItems) {
    assertOnMainThread();
    setUp();
}

CustomizeControl::~CustomizeControl() = default;

void CustomizeControl::setUp() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    labelsView_ = new QWidget(this);
    auto* labelsLayout = new QHBoxLayout(labelsView_);
    labelsLayout->setContentsMargins(4, 2, 4, 2);
    labelsLayout->setSpacing(16);
    // Labels are stored column by column: the index is column * 3 + row, so the middle label of
    // the second column is 1 * 3 + 1 = 4.
    for (int column = 0; column < 3; ++column) {
        auto* stack = new QWidget(labelsView_);
        auto* stackLayout = new QVBoxLayout(stack);
        stackLayout->setContentsMargins(0, 0, 0, 0);
        stackLayout->setSpacing(2);
        for (int row = 0; row < 3; ++row) {
            auto* label = new MultipleTextField(stack);
            label->setFont(Font::marketDepth());
            label->titleColor = grayTextColor;
            label->setMinimumHeight(16);
            stackLayout->addWidget(label);
            labels_.push_back(label);
        }
        labelsLayout->addWidget(stack, 1);
        stacks_.push_back(stack);
    }
    labelsView_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* customize = new QAction(stripText("panel.detail.Customize"), labelsView_);
    connect(customize, &QAction::triggered, this, [this] { enterCustomizing(); });
    labelsView_->addAction(customize);

    buttonsView_ = new QWidget(this);
    auto* grid = new QGridLayout(buttonsView_);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setSpacing(4);
    const QColor buttonBackground = Colors::shared().color(ColorEntry::toolBarBackgroundColor);
    for (int slot = 0; slot < slotCount; ++slot) {
        auto* button = new QPushButton(buttonsView_);
        button->setCheckable(true);
        button->setProperty("tag", slot);
        button->setFont(Font::marketDepth());
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, buttonBackground);
        button->setPalette(palette);
        connect(button, &QPushButton::clicked, this, [this, slot] { prepareChooser(slot); });
        // Slots run down the columns, as the labels do.
        grid->addWidget(button, slot % 3, slot / 3);
        buttons_.push_back(button);
    }
    doneButton_ = new QPushButton(stripText("general.button.done"), this);
    doneButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QPalette donePalette = doneButton_->palette();
    donePalette.setColor(QPalette::Button, buttonBackground);
    doneButton_->setPalette(donePalette);
    connect(doneButton_, &QPushButton::clicked, this, [this] { actionDone(); });

    layout->addWidget(labelsView_, 1);
    layout->addWidget(buttonsView_, 1);
    layout->addWidget(doneButton_, 0, Qt::AlignVCenter);
    buttonsView_->hide();

    // A Qt::Popup window closes by itself on a click outside it; the event filter then sees its
    // Hide event, which is how a cancelled choice is noticed.
    popover_ = new QFrame(this, Qt::Popup);
    popover_->setFrameShape(QFrame::StyledPanel);
    popover_->installEventFilter(this);
    auto* popoverLayout = new QVBoxLayout(popover_);
    popoverLayout->setContentsMargins(1, 1, 1, 1);
    tableView_ = new QTableWidget(popover_);
    tableView_->setColumnCount(1);
    tableView_->horizontalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setDefaultSectionSize(20);
    tableView_->setShowGrid(false);
    tableView_->setFocusPolicy(Qt::NoFocus);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // setItemDelegate does not take ownership; the cell belongs to the control through the parent
    // given in its constructor.
    tableCell_ = new CustomizeControlTableCell(*this);
    tableCell_->bottomLineColor = Colors::shared().color(ColorEntry::tableRowBottomLineColor);
    tableView_->setItemDelegate(tableCell_);
    connect(tableView_, &QTableWidget::itemSelectionChanged, this, [this] {
        // reloadChooser changes the selection by code, and that must not count as the user's
        // choice.
        if (choosing_) {
            return;
        }
        const auto rows = tableView_->selectionModel()->selectedRows();
        if (!rows.isEmpty()) {
            applyChosenItem(rows.front().row());
        }
    });
    popoverLayout->addWidget(tableView_);
    popover_->resize(200, 260);

    // The default list may be shorter than the grid; padding gives every slot an entry to replace.
    while (quoteInfoPanelItems_.size() < slotCount) {
        quoteInfoPanelItems_.push_back(QuoteInfoData::empty);
    }
    doneButton_->hide();
    updateSlots();
    // The captions, values and buttons take the new theme's colours.
    ThemeFollower::follow(*this, [this] {
        const Colors& colors = Colors::shared();
        grayTextColor = colors.color(ColorEntry::grayTextColor);
        for (MultipleTextField* label : labels_) {
            label->titleColor = grayTextColor;
            // updateText is called here because updateValues compares title, value and value
            // colour but not the title colour, and would skip a label where only that changed.
            label->updateText();
        }
        std::vector<QPushButton*> all(buttons_.begin(), buttons_.end());
        all.push_back(doneButton_);
        for (QPushButton* button : all) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, colors.color(ColorEntry::toolBarBackgroundColor));
            button->setPalette(palette);
        }
        tableCell_->bottomLineColor = colors.color(ColorEntry::tableRowBottomLineColor);
        updateValues();
    });
}

// Position carries the meaning: gaps are written too, as the empty field's raw name, so
// decodeSlots can put each field back in its slot.
void CustomizeControl::encode(nlohmann::json& out) const {
    nlohmann::json names = nlohmann::json::array();
    for (const QuoteInfoData field : quoteInfoPanelItems_) {
        names.push_back(std::string(rawValue(field)));
    }
    out["stringPresentation"] = std::move(names);
}

// None means the input has no usable list at all: not an object, no array under the key, or an
// entry that is not text. A list that is merely short or holds unknown names still gives a result.
std::optional<std::vector<QuoteInfoData>> CustomizeControl::decodeSlots(const nlohmann::json& in) {
    if (!in.is_object()) {
        return std::nullopt;
    }
    const auto found = in.find("stringPresentation");
    if (found == in.end() || !found->is_array()) {
        return std::nullopt;
    }
    const auto& available = branding().availableQuoteInfo;
    std::vector<QuoteInfoData> slots;
    for (const auto& name : *found) {
        if (!name.is_string()) {
            return std::nullopt;
        }
        const std::optional<QuoteInfoData> field = fromRawValue<QuoteInfoData>(name.get<std::string>());
        // Kept in its place: an unknown or no longer offered field leaves a gap.
        if (!field || (*field != QuoteInfoData::empty && !available.contains(*field))) {
            slots.push_back(QuoteInfoData::empty);
        } else {
            slots.push_back(*field);
        }
    }
    // A list shorter than slotCount comes back with the remaining slots empty; a longer one is not
    // cut.
    while (slots.size() < slotCount) {
        slots.push_back(QuoteInfoData::empty);
    }
    return slots;
}

void CustomizeControl::setQuoteInfoPanelItems(std::vector<QuoteInfoData> items) {
    assertOnMainThread();
    while (items.size() < slotCount) {
        items.push_back(QuoteInfoData::empty);
    }
    quoteInfoPanelItems_ = std::move(items);
    updateSlots();
}

// One pass over the labels derives everything that depends on which fields are chosen. Slots 3 to
// 5 form the second group: groupEmpty is reset at 3, and at 5 the column stacks_[1] is hidden if
// all three were empty.
void CustomizeControl::updateSlots() {
    bool needsTimer = false;
    bool groupEmpty = true;
    slotTitles_.assign(labels_.size(), QString());
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (i % 3 == 0) {
            groupEmpty = true;
        }
        const bool present = i < quoteInfoPanelItems_.size();
        const QuoteInfoData field = present ? quoteInfoPanelItems_[i] : QuoteInfoData::empty;
        if (i < buttons_.size()) {
            buttons_[i]->setText(field == QuoteInfoData::empty ? QStringLiteral("+") : caption(field));
        }
        if (field != QuoteInfoData::empty) {
            groupEmpty = false;
            // An empty slot's title stays empty: its label shows nothing.
            slotTitles_[i] = caption(field);
        }
        if (isTimeField(field)) {
            needsTimer = true;
        }
        if (i % 3 == 2 && i / 3 < stacks_.size()) {
            stacks_[i / 3]->setHidden(groupEmpty);
        }
    }
    // The timer exists only while a time field is chosen, and a running one is left alone rather
    // than restarted.
    if (needsTimer && !updateTimer_) {
        startUpdateTimer();
    } else if (!needsTimer && updateTimer_) {
        updateTimer_->stop();
        // updateTimer_ is not reset here: it has to turn null when the timer is deleted, or the
        // next time field would find it set and start nothing.
        delete updateTimer_.data();
    }
}

void CustomizeControl::updateValues() {
    // Without both a symbol and an account nothing is written, so the labels keep what they last
    // showed.
    if (!symbol || !account || quoteInfoPanelItems_.empty()) {
        return;
    }
    for (std::size_t i = 0; i < quoteInfoPanelItems_.size() && i < labels_.size(); ++i) {
        const QuoteInfoData field = quoteInfoPanelItems_[i];
        const std::optional<ValueData> data = quoteInfoMaker.valueData(field, *symbol, account.get());
        // A field with no data shows the placeholder text in grey; data without a colour of its
        // own is grey too.
        QString value = nothing;
        QColor color = grayTextColor;
        if (data) {
            value = QString::fromStdString(data->value);
            color = data->color.value_or(grayTextColor);
        }
        const QString& title = slotTitles_[i];
        MultipleTextField* label = labels_[i];
        // This may run every second, so labels that would look the same are left without an
        // update.
        if (label->title == title && label->value == value && label->valueColor == color) {
            continue;
        }
        label->title = title;
        label->value = value;
        label->valueColor = color;
        label->updateText();
    }
}

// The caller checks that no timer exists; a second call would leave two running, as the old one
// stays a child of the control.
void CustomizeControl::startUpdateTimer() {
    auto* timer = new QTimer(this);
    timer->setInterval(1000);
    // The timer is the control's child: it goes with the control.
    connect(timer, &QTimer::timeout, this, [this] { updateValues(); });
    updateTimer_ = timer;
    timer->start();
    // The first deadline is now.
    QTimer::singleShot(0, timer, [this] { updateValues(); });
}

void CustomizeControl::enterCustomizing() {
    updateSlots();
    show();
    labelsView_->hide();
    buttonsView_->show();
    // isHidden tells the button panel's own state even when the window is not on screen, which
    // isVisible would not.
    doneButton_->setHidden(buttonsView_->isHidden());
}

void CustomizeControl::actionDone() {
    labelsView_->show();
    buttonsView_->hide();
    // The chosen fields may have changed while the labels were hidden, so they are refilled at
    // once.
    updateValues();
    doneButton_->setHidden(buttonsView_->isHidden());
}

bool CustomizeControl::isCustomizing() const { return !buttonsView_->isHidden(); }

// Collects the fields no slot uses yet and opens the list for one slot. The slot's own current
// field counts as used, so it is not offered again, and a choice made here cannot put one field in
// two slots.
void CustomizeControl::prepareChooser(int slot) {
    if (slot < 0 || slot >= static_cast<int>(buttons_.size())) {
        return;
    }
    // A click toggles a checkable button, so clicking a checked one would uncheck it; the mark is
    // forced on while its list is open.
    buttons_[static_cast<std::size_t>(slot)]->setChecked(true);
    buttons_[static_cast<std::size_t>(slot)]->update();
    std::unordered_set<QuoteInfoData> used;
    for (const QuoteInfoData field : quoteInfoPanelItems_) {
        if (field != QuoteInfoData::empty) {
            used.insert(field);
        }
    }
    std::vector<std::pair<std::string, QuoteInfoData>> offered;
    for (const QuoteInfoData field : branding().availableQuoteInfo) {
        if (!used.contains(field)) {
            offered.emplace_back(description(field), field);
        }
    }
    // Plain character-code order of the captions (raw names break ties, so the
    // order never depends on the set's).
    std::sort(offered.begin(), offered.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : rawValue(a.second) < rawValue(b.second);
    });
    // The empty field comes first: choosing row 0 clears the slot, and the sorted fields start at
    // row 1.
    unSelectedArray_.assign(1, QuoteInfoData::empty);
    for (const auto& [text, field] : offered) {
        unSelectedArray_.push_back(field);
    }
    showChooser(slot);
}

void CustomizeControl::reloadChooser() {
    choosing_ = true;
    // Clearing lets the same row number be chosen again next time, since the table signals only
    // when the selection changes.
    tableView_->clearSelection();
    tableView_->setRowCount(static_cast<int>(unSelectedArray_.size()));
    for (int row = 0; row < tableView_->rowCount(); ++row) {
        auto* item = tableView_->item(row, 0);
        if (!item) {
            item = new QTableWidgetItem;
            tableView_->setItem(row, 0, item);
        }
        item->setText(captionForRow(row));
    }
    choosing_ = false;
}

void CustomizeControl::showChooser(int slot) {
    actionButton_ = slot;
    reloadChooser();
    QPushButton* button = buttons_[static_cast<std::size_t>(slot)];
    popover_->move(button->mapToGlobal(QPoint(0, button->height())));
    popover_->show();
}

// Writes the chosen field into the slot remembered by showChooser. With no slot remembered, or a
// row outside the list, nothing happens, so a second report for the same opening is ignored.
void CustomizeControl::applyChosenItem(int row) {
    if (!actionButton_ || row < 0 || row >= static_cast<int>(unSelectedArray_.size())) {
        return;
    }
    const int slot = *actionButton_;
    buttons_[static_cast<std::size_t>(slot)]->setChecked(false);
    if (slot >= static_cast<int>(quoteInfoPanelItems_.size())) {
        quoteInfoPanelItems_.resize(static_cast<std::size_t>(slot) + 1, QuoteInfoData::empty);
    }
    quoteInfoPanelItems_[static_cast<std::size_t>(slot)] = unSelectedArray_[static_cast<std::size_t>(row)];
    updateSlots();
    const bool anyField = std::any_of(quoteInfoPanelItems_.begin(), quoteInfoPanelItems_.end(),
                                      [](QuoteInfoData field) { return field != QuoteInfoData::empty; });
    // Done is disabled while all slots are empty, a state in which updateSlots has hidden all
    // three columns.
    doneButton_->setEnabled(anyField);
    // Reset before hide(): the Hide event calls chooserDidClose at once, which then finds no slot
    // and has nothing to undo.
    actionButton_.reset();
    popover_->hide();
}

// Runs whenever the popup hides. A slot still remembered means no choice was made, so its button
// is unchecked and its field stays.
void CustomizeControl::chooserDidClose() {
    if (actionButton_) {
        buttons_[static_cast<std::size_t>(*actionButton_)]->setChecked(false);
    }
    actionButton_.reset();
}

// Serves both the item texts and the painting cell; a row outside the list gives an empty text
// instead of reading past its end.
QString CustomizeControl::captionForRow(int row) const {
    if (row < 0 || row >= static_cast<int>(unSelectedArray_.size())) {
        return {};
    }
    return caption(unSelectedArray_[static_cast<std::size_t>(row)]);
}

bool CustomizeControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == popover_ && event->type() == QEvent::Hide) {
        chooserDidClose();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo
