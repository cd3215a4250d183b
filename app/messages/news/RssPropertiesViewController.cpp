/*
 * Runs the feed settings page: it loads the stored feeds into table rows, lets the user add, edit,
 * switch and remove them, and writes them back when the page is hidden. The adapter's
 * arrayRowItems is the working list, and the feed items in it are immutable, so a change puts a
 * new item in place of the old one. An edit goes from quickTableDidClickEditableCell through
 * validateEditing to commitEditing, sharing field_, quickTableCellRect and infoPopover. An open
 * infoPopover also serves as the mark that the text was refused, so it must be read before the
 * field is taken away.
 */
#include "messages/news/RssPropertiesViewController.h"

#include "controls/buttons/KXAddButton.h"
#include "controls/views/Font.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/news/RssEditableField.h"
#include "messages/news/RssNotification.h"
#include "messages/news/RssPropertiesTableAdapter.h"
#include "messages/news/RssPropertyRowItem.h"
#include "messages/news/RssTextFieldCell.h"
#include "platform/QueueAffinity.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "theme/Colors.h"
#include "theme/KXColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

QString rssPageText(std::string_view key) { return QString::fromStdString(localized(key)); }

// A rect without a column gives an empty identifier, which matches neither the name nor the
// address column, so callers take their fallback branch.
std::string rssColumnOf(const QuickTableCellRect& rect) {
    return rect.column ? rect.column->identifier : std::string();
}

} // namespace

// The page is complete when this returns. Because loadFeeds runs from here, an override in a
// derived class isn't reached by that first load.
RssPropertiesViewController::RssPropertiesViewController(std::shared_ptr<NotificationCenter> notifications,
                                                         std::string folder, QWidget* parent)
    : QWidget(parent), notifications_(std::move(notifications)), folder_(std::move(folder)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("RssPropertiesViewController"));
    viewDidLoad();
}

// The edit field is a child widget, destroyed only later by QWidget's destructor. Its delegate and
// signals are cut here so that losing focus then can't call back into a page whose members are
// already gone.
RssPropertiesViewController::~RssPropertiesViewController() {
    closeRefusal();
    if (field_) {
        field_->setRssEditableFieldDelegate(nullptr);
        field_->blockSignals(true);
    }
}

// The order matters: the adapter is set up before the table takes it and before its columns are
// read for the header menu, and loadFeeds comes last because it needs both the columns and
// quickTable.
void RssPropertiesViewController::viewDidLoad() {
    adapter_ = std::make_shared<RssPropertiesTableAdapter>();
    adapter_->setUp(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    addButtonView = new QWidget(this);
    addButtonView->setObjectName(QStringLiteral("RssAddButtonView"));
    auto* buttons = new QHBoxLayout(addButtonView);
    buttons->setContentsMargins(0, 0, 0, 0);
    addButton = new KXAddButton(addButtonView);
    addButton->setObjectName(QStringLiteral("addRssBtn_btn"));
    addButton->setFixedSize(KXAddButton::side, KXAddButton::side);
    addButton->cornerRadius = 4;
    addButton->borderColor = Colors::shared().color(ColorEntry::ecStrokeDefaultColor);
    connect(addButton, &QAbstractButton::clicked, this, [this] { addRss(); });
    buttons->addWidget(addButton);
    buttons->addStretch(1);
    layout->addWidget(addButtonView);

    quickTable = new QuickTable(this);
    quickTable->setObjectName(QStringLiteral("RssPropertiesTable"));
    quickTable->setAccessibleName(QStringLiteral("RssPropertiesViewController_tableID"));
    quickTable->setAdapter(adapter_);
    quickTable->setDelegate(this, this);
    layout->addWidget(quickTable, 1);
    // A widget accepts only one layout, so the label is added only where the empty view has none
    // yet; otherwise emptyLabel() stays null.
    if (QWidget* empty = quickTable->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* emptyLayout = new QVBoxLayout(empty);
        emptyLabel_ = new QLabel(rssPageText("panel.rss.empty"), empty);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setObjectName(QStringLiteral("RssEmptyLabel"));
        emptyLayout->addWidget(emptyLabel_);
    }
    std::vector<std::string> titles;
    for (const auto& column : adapter_->columnsDictionary.orderedColumns()) {
        titles.push_back(column->identifier);
    }
    quickTable->buildHeaderMenu(titles);
    quickTable->gridType = GridType::vertical;
    quickTable->gridRenderer().gridType = GridType::vertical;
    quickTable->setShowTotal(false);
    quickTable->backgroundColor = KXColor(Colors::shared().color(ColorEntry::darkBackgroundColor));
    quickTable->applyAppearance();
    loadFeeds();
}

RssEditableField* RssPropertiesViewController::editingField() const { return field_.data(); }

// Returns copies, so callers may change or move from them without touching the table. Null rows
// and rows without a feed are left out.
RssPropertyItems RssPropertiesViewController::feeds() const {
    RssPropertyItems items;
    for (const RowItemPtr& row : adapter_->arrayRowItems) {
        if (const RssPropertyItem* feed = row ? RssPropertyRowItem::itemOf(*row) : nullptr) {
            items.push_back(*feed);
        }
    }
    return items;
}

// ---- The stored list

void RssPropertiesViewController::loadFeeds() {
    const std::optional<RssPropertyItems> stored = loadRssPropertiesFile(folder_);
    // No value means no list could be read; the table then simply starts empty, with the empty
    // view showing.
    if (stored) {
        for (const RssPropertyItem& feed : *stored) {
            adapter_->arrayRowItems.push_back(RssPropertyRowItem::make(
                std::make_shared<const RssPropertyItem>(feed), adapter_->columnsDictionary));
        }
        adapter_->applyFilter();
    }
    quickTable->setEmptyContentIsHidden(!adapter_->arrayRowItems.empty());
}

// A feed without an address is dropped from the file but keeps its row, so it can still be
// completed while the page lives. The move takes from the copies feeds() made, not from the rows.
void RssPropertiesViewController::saveFeeds() {
    RssPropertyItems kept;
    for (RssPropertyItem& feed : feeds()) {
        if (!feed.url.empty()) {
            kept.push_back(std::move(feed));
        }
    }
    saveRssPropertiesFile(kept, folder_);
}

// Until this point changes live only in the rows. Edit fields go first, so text still being typed
// is discarded and not saved.
void RssPropertiesViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    removeEditingFields();
    saveFeeds();
}

// ---- Adding

void RssPropertiesViewController::addRss() {
    removeEditingFields();
    // Starts the number search at the row count, taken before the new row is inserted.
    nameIndex = static_cast<int>(adapter_->arrayRowItems.size());
    auto feed = std::make_shared<const RssPropertyItem>(nextDefaultName());
    adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(),
                                   RssPropertyRowItem::make(std::move(feed), adapter_->columnsDictionary));
    adapter_->applyFilter();
    quickTable->setEmptyContentIsHidden(true);
}

// Counts up from nameIndex until no row has the name. An empty table gives "RSS1"; with two rows
// named "RSS1" and "RSS3" the count starts at 2, finds "RSS3" taken and returns "RSS4". Lower
// gaps, here "RSS2", aren't filled.
std::string RssPropertiesViewController::nextDefaultName() {
    const auto taken = [this](const std::string& name) {
        return std::any_of(adapter_->arrayRowItems.begin(), adapter_->arrayRowItems.end(),
                           [&name](const auto& row) {
                               const RssPropertyItem* feed = row ? RssPropertyRowItem::itemOf(*row) : nullptr;
                               return feed != nullptr && feed->name == name;
                           });
    };
    std::string candidate;
    do {
        nameIndex += 1;
        candidate = "RSS" + std::to_string(nameIndex);
    } while (taken(candidate));
    return candidate;
}

// ---- Editing

void RssPropertiesViewController::quickTableDidClickEditableCell(const QInputEvent* /*event*/,
                                                                 const QuickTableCellRect& rect) {
    // At most one field is open at a time; an earlier one still there goes without its text being
    // stored.
    removeEditingFields();
    quickTableCellRect = rect;
    auto* field = new RssEditableField(quickTable);
    field->setObjectName(QStringLiteral("RssEditableField"));
    field->setGeometry(rect.rect.toAlignedRect());
    field->setFont(Font::face(Font::regularFaceName(), 12));
    RssTextFieldCell::apply(*field);
    if (rect.row) {
        if (const RssPropertyItem* feed = RssPropertyRowItem::itemOf(*rect.row)) {
            const std::string column = rssColumnOf(rect);
            if (column == RssPropertiesTableAdapter::nameColumn) {
                field->setText(QString::fromStdString(feed->name));
            } else if (column == RssPropertiesTableAdapter::urlColumn) {
                field->setText(QString::fromStdString(feed->url));
            }
        }
    }
    // The signals are connected only after setText. Otherwise filling in the current name would
    // run validateEditing, which would find that name in the feed's own row and refuse it.
    field->setRssEditableFieldDelegate(this);
    connect(field, &QLineEdit::textChanged, this, [this] { validateEditing(); });
    connect(field, &QLineEdit::editingFinished, this, [this] { commitEditing(); });
    field_ = field;
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// Closes the previous refusal first, so typing on never stacks popovers. Without a field to attach
// to, nothing is shown.
void RssPropertiesViewController::showRefusal(const QString& text) {
    closeRefusal();
    if (field_) {
        infoPopover =
            InfoPopoverViewController::showPopover(*field_, field_->rect(), text, PopoverEdge::maxX);
        field_->focusRingColor = Colors::shared().color(ColorEntry::ecStrokeErrorColor);
        field_->update();
    }
}

void RssPropertiesViewController::closeRefusal() {
    if (infoPopover) {
        infoPopover->close();
        infoPopover->deleteLater();
    }
    // Cleared at once because deleteLater leaves the object alive until the event loop runs; a
    // QPointer still set would make commitEditing treat corrected text as refused.
    infoPopover = nullptr;
}

// Runs on each change of the text and only shows the verdict; nothing is stored here. Leaving the
// text untouched never gets here, so an unchanged name isn't refused on commit.
void RssPropertiesViewController::validateEditing() {
    if (!field_ || !quickTableCellRect || !quickTableCellRect->cellItem) {
        return;
    }
    const std::string column = rssColumnOf(*quickTableCellRect);
    const std::string text = field_->text().toStdString();
    if (text.empty()) {
        if (column == RssPropertiesTableAdapter::nameColumn) {
            showRefusal(rssPageText("panel.rss.error.noName"));
        } else if (column == RssPropertiesTableAdapter::urlColumn) {
            showRefusal(rssPageText("panel.rss.error.noUrl"));
        } else {
            closeRefusal();
            field_->focusRingColor = Colors::shared().color(ColorEntry::ecStrokeErrorColor);
            field_->update();
        }
        return;
    }
    // Only names must be unique, compared exactly, so "News" and "news" may coexist. The edited
    // row is compared too: typing its present name again counts as in use. Addresses may repeat.
    if (column == RssPropertiesTableAdapter::nameColumn) {
        for (const RowItemPtr& row : adapter_->arrayRowItems) {
            const RssPropertyItem* feed = row ? RssPropertyRowItem::itemOf(*row) : nullptr;
            if (feed != nullptr && feed->name == text) {
                showRefusal(rssPageText("panel.rss.error.nameExist")
                                .replace(QStringLiteral("%@"), QString::fromStdString(feed->name)));
                return;
            }
        }
    }
    closeRefusal();
    field_->focusRingColor = Colors::shared().color(ColorEntry::ecStrokeSelectColor);
    field_->update();
}

// Stores the text in a new row that replaces the edited one, then posts requestRss, even when the
// text is the same as before. A refused text, a vanished row or another column leaves the feed as
// it was.
void RssPropertiesViewController::commitEditing() {
    const QPointer<RssEditableField> field = field_;
    // Read before removeEditingFields, which closes the popover and would erase the refusal.
    const bool refused = !infoPopover.isNull();
    const QString text = field ? field->text() : QString();
    removeEditingFields();
    if (!field || !quickTableCellRect || !quickTableCellRect->row || refused) {
        return;
    }
    const RowItemPtr row = quickTableCellRect->row;
    const RssPropertyItem* feed = RssPropertyRowItem::itemOf(*row);
    auto& rows = adapter_->arrayRowItems;
    // The row may have been removed since the edit began; it is looked up by pointer identity, not
    // by content.
    const auto at = std::find(rows.begin(), rows.end(), row);
    if (feed == nullptr || at == rows.end()) {
        return;
    }
    RssPropertyItem changed = *feed;
    const std::string column = rssColumnOf(*quickTableCellRect);
    if (column == RssPropertiesTableAdapter::nameColumn) {
        changed.name = text.toStdString();
    } else if (column == RssPropertiesTableAdapter::urlColumn) {
        changed.url = text.toStdString();
    } else {
        return;
    }
    // The local `row` keeps the old row alive for replaceRow after the cell is let go.
    quickTableCellRect.reset();
    adapter_->replaceRow(row,
                         RssPropertyRowItem::make(std::make_shared<const RssPropertyItem>(std::move(changed)),
                                                  adapter_->columnsDictionary));
    adapter_->applyFilter();
    reloadAndNotify(true);
}

// Finds the fields by searching the table's children, so it also clears one that field_ no longer
// points to. Calling it with none open is harmless, and reloadAndNotify relies on that after a
// commit.
void RssPropertiesViewController::removeEditingFields() {
    closeRefusal();
    const QList<RssEditableField*> fields = quickTable->findChildren<RssEditableField*>();
    for (RssEditableField* field : fields) {
        // Taken away, not ended: its text is not stored.
        field->setRssEditableFieldDelegate(nullptr);
        // Blocked before hiding, since a line edit that loses focus emits editingFinished and
        // would re-enter commitEditing. Deletion is deferred because this can run inside the
        // field's own signal.
        field->blockSignals(true);
        field->hide();
        field->deleteLater();
    }
    field_ = nullptr;
}

// ---- Buttons

void RssPropertiesViewController::quickTableDidToggleCheckBox(const QInputEvent* /*event*/, CellItem& cell) {
    buttonCellClicked(cell);
}

void RssPropertiesViewController::quickTableDidPressButtonCell(RowItem& /*row*/,
                                                               const ColumnItem* /*column*/) {}

void RssPropertiesViewController::buttonCellClicked(CellItem& cell) {
    // The cell refers to its row and column weakly; a click on a row already gone from the list is
    // ignored.
    const RowItemPtr row = cell.rowItem.lock();
    auto& rows = adapter_->arrayRowItems;
    const auto at = row ? std::find(rows.begin(), rows.end(), row) : rows.end();
    if (at == rows.end()) {
        return;
    }
    const std::shared_ptr<ColumnItem> column = cell.columnItem.lock();
    const std::string identifier = column ? column->identifier : std::string();
    const RssPropertyItem* feed = RssPropertyRowItem::itemOf(*row);
    if (identifier == RssPropertiesTableAdapter::activeColumn && feed != nullptr) {
        // The switch changes the row in place, unlike an edit, which replaces it. isChecked and
        // the feed's `active` must change together, or the box and the stored state would
        // disagree.
        RssPropertyItem changed = *feed;
        changed.active = !changed.active;
        row->isChecked = changed.active;
        row->object = std::make_shared<const RssPropertyItem>(std::move(changed));
        reloadAndNotify(false);
    } else if (identifier == RssPropertiesTableAdapter::removeColumn) {
        removeEditingFields();
        adapter_->eraseRow(row);
        adapter_->applyFilter();
        reloadAndNotify(false);
    } else {
        reloadAndNotify(false);
    }
}

// True, used after a stored edit, posts requestRss; false, used after a switch or removal, posts
// rssArrayChanged. The rows must already be final, as the notification carries the adapter itself.
void RssPropertiesViewController::reloadAndNotify(bool requestRss) {
    removeEditingFields();
    quickTable->setEmptyContentIsHidden(!adapter_->arrayRowItems.empty());
    quickTable->update();
    post(requestRss ? RssNotification::requestRss() : RssNotification::rssArrayChanged());
}

void RssPropertiesViewController::post(const std::string& name) {
    if (notifications_) {
        // The conversion to a pointer to const matters: it gives the notification's object the
        // exact type that RssNotification promises. Without a centre nothing is posted.
        notifications_->post(Notification(name, std::shared_ptr<const RssPropertiesTableAdapter>(adapter_)));
    }
}

} // namespace quantelo
