#include "tables/engine/view/QuickTable.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTableBackRenderer.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "tables/engine/view/QuickTableHeaderRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/engine/view/QuickTableScrollRenderer.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/ThemedColor.h"
#include "trading/MarketOperation.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

// Both themes' colours of the entry, so that stored defaults keep both.
KXColor paletteColor(ColorEntry entry) { return themedColor(entry); }

// Each colour field of a table with the palette entry it starts from.
struct QuickTableColourField {
    KXColor QuickTable::*field;
    ColorEntry entry;
};

const std::array<QuickTableColourField, 13>& quickTableColourFields() {
    static const std::array<QuickTableColourField, 13> fields = {{
        {&QuickTable::backgroundColor, ColorEntry::lightBackgroundColor},
        {&QuickTable::gridColor, ColorEntry::tableGridColor},
        {&QuickTable::rowTextColor, ColorEntry::columnTextColor},
        {&QuickTable::rowBackgroundColor, ColorEntry::tableCellBackgroundColor},
        {&QuickTable::rowAlternativeBackgroundColor, ColorEntry::tableCellAlternativeBackgroundColor},
        {&QuickTable::rowAlternativeTextColor, ColorEntry::columnTextColor},
        {&QuickTable::selectedRowBackgroundColor, ColorEntry::tableSelectedRowBackgroundColor},
        {&QuickTable::rightClickSelectedRowBackgroundColor,
         ColorEntry::tableRightClickSelectedRowBackgroundColor},
        {&QuickTable::selectedRowTextColor, ColorEntry::textFieldTextColor},
        {&QuickTable::totalBackgroundColor, ColorEntry::tableHeaderColor},
        {&QuickTable::totalTextColor, ColorEntry::tableBlackTextColor},
        {&QuickTable::headerBackgroundColor, ColorEntry::tableHeaderColor},
        {&QuickTable::headerTextColor, ColorEntry::textFieldTextColor},
    }};
    return fields;
}

// The palette entry a colour field starts from.
ColorEntry entryOf(KXColor QuickTable::*field) {
    for (const QuickTableColourField& known : quickTableColourFields()) {
        if (known.field == field) {
            return known.entry;
        }
    }
    return ColorEntry::lightBackgroundColor;
}

bool sameRowObject(const RowItem& row, const std::shared_ptr<const void>& object) {
    return row.object == object;
}

bool onMainThread(const QObject& object) { return QThread::currentThread() == object.thread(); }

const std::string& emptyGroupKey() {
    static const std::string empty;
    return empty;
}

// Group names in the order of their Unicode scalar values after canonical
// normalisation: case-sensitive, upper-case before lower-case.
bool groupNameBefore(const TableGroup& first, const TableGroup& second) {
    const auto a = first.name.normalized(QString::NormalizationForm_C).toUcs4();
    const auto b = second.name.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

QuickTable::QuickTable(QWidget* parent)
    : QWidget(parent), backgroundColor(paletteColor(ColorEntry::lightBackgroundColor)),
      gridColor(paletteColor(ColorEntry::tableGridColor)),
      rowTextColor(paletteColor(ColorEntry::columnTextColor)),
      rowBackgroundColor(paletteColor(ColorEntry::tableCellBackgroundColor)),
      rowAlternativeBackgroundColor(paletteColor(ColorEntry::tableCellAlternativeBackgroundColor)),
      rowAlternativeTextColor(paletteColor(ColorEntry::columnTextColor)),
      selectedRowBackgroundColor(paletteColor(ColorEntry::tableSelectedRowBackgroundColor)),
      rightClickSelectedRowBackgroundColor(
          paletteColor(ColorEntry::tableRightClickSelectedRowBackgroundColor)),
      selectedRowTextColor(paletteColor(ColorEntry::textFieldTextColor)),
      totalBackgroundColor(paletteColor(ColorEntry::tableHeaderColor)),
      totalTextColor(paletteColor(ColorEntry::tableBlackTextColor)),
      headerBackgroundColor(paletteColor(ColorEntry::tableHeaderColor)),
      headerTextColor(paletteColor(ColorEntry::textFieldTextColor)), emptyContentView_(new QWidget(this)),
      headerMenu_(new QMenu(this)) {
    renderer_ = new QuickTableRenderer(*this);
    backRenderer_ = std::make_unique<QuickTableBackRenderer>(*this);
    scrollRenderer_ = std::make_unique<QuickTableScrollRenderer>(*this);
    headerRenderer_ = std::make_unique<QuickTableHeaderRenderer>(*this);
    buttonRenderer_ = std::make_unique<QuickTableButtonRenderer>(*this);
    gridRenderer_ = std::make_unique<QuickTableGridRenderer>(*this);
    gridRenderer_->rowHeight = rowHeight_;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    emptyContentView_->setHidden(emptyContentIsHidden_);
    emptyContentView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    autoresortingTimer_.setTimerType(Qt::CoarseTimer);
    connect(&autoresortingTimer_, &QTimer::timeout, this, [this] {
        assertOnMainThread();
        // The first run comes at once, the next ones every period.
        autoresortingTimer_.setInterval(autoresortingPeriod);
        reloadData(true, false, true);
    });
    for (std::size_t at = 0; at < paletteColours_.size(); ++at) {
        paletteColours_[at] = Colors::shared().color(quickTableColourFields()[at].entry);
    }
    setupColorProperties();
    observeNotifications();
    connectHeaderMenu();
    layoutColumns();
}

NotificationBlock QuickTable::hopToMainThread(std::function<void(QuickTable&)> work) {
    const QPointer<QuickTable> weak(this);
    // A notification may be posted off the main thread: the work hops to it.
    return [weak, work = std::move(work)](const Notification&) {
        if (weak) {
            QMetaObject::invokeMethod(
                weak.data(),
                [weak, work] {
                    assertOnMainThread();
                    if (weak) {
                        work(*weak);
                    }
                },
                Qt::QueuedConnection);
        }
    };
}

void QuickTable::observeNotifications() {
    themeObserver_ = observeColorTheme(hopToMainThread([](QuickTable& table) { table.applyAppearance(); }));
}

void QuickTable::setNotifications(const std::shared_ptr<NotificationCenter>& center) {
    tradingLockObserver_ = center ? observe(center, SessionNotification::tradingLockStatusChanged(),
                                            hopToMainThread([](QuickTable& table) { table.update(); }))
                                  : ObserverRegistration();
}

void QuickTable::applyAppearance() {
    const auto& fields = quickTableColourFields();
    for (std::size_t at = 0; at < fields.size(); ++at) {
        KXColor& colour = this->*fields[at].field;
        const QColor& now = Colors::shared().color(fields[at].entry);
        // A colour that followed the palette keeps following it.
        if (colour.light == paletteColours_[at] && colour.dark == paletteColours_[at]) {
            colour = themedColor(fields[at].entry);
        }
        paletteColours_[at] = now;
    }
    // The settings show the colours in force.
    const auto show = [](ColorDoubleDynProperty& property, const KXColor& first, const KXColor& second) {
        property.setValue1(first);
        property.setValue2(second);
    };
    show(*columnsHeaderColorsDynProperty, headerBackgroundColor, headerTextColor);
    show(*totalColorsDynProperty, totalBackgroundColor, totalTextColor);
    show(*alternativeRowDynProperty, rowAlternativeBackgroundColor, rowAlternativeTextColor);
    show(*selectedRowDynProperty, selectedRowBackgroundColor, selectedRowTextColor);
    rightClickColorsDynProperty->setValue(rightClickSelectedRowBackgroundColor);
    // The groups take the new theme's colours (and their drawn titles with them).
    for (TableGroup& group : tableGroups_) {
        group.updateColors();
        if (group.attributedStringValue) {
            group.updateAttributedTitle();
        }
    }
    renderer_->applyAppearance();
    backRenderer_->applyAppearance();
    scrollRenderer_->applyAppearance();
    update();
}

void QuickTable::resetTrackingArea() {
    setMouseTracking(needCellDashBorder);
    setAttribute(Qt::WA_Hover, needCellDashBorder);
}

QuickTable::~QuickTable() {
    autoresortingTimer_.stop();
    if (adapter_ && adapter_->delegate == this) {
        adapter_->delegate = nullptr;
    }
}

void QuickTable::setDelegate(const std::shared_ptr<QuickTableDelegate>& delegate) {
    sharedDelegate_ = delegate;
    objectDelegate_ = nullptr;
    objectDelegateLifetime_.clear();
}

void QuickTable::setDelegate(QuickTableDelegate* delegate, QObject* lifetime) {
    sharedDelegate_.reset();
    objectDelegate_ = lifetime != nullptr ? delegate : nullptr;
    objectDelegateLifetime_ = lifetime;
}

std::shared_ptr<QuickTableDelegate> QuickTable::delegate() const {
    if (auto shared = sharedDelegate_.lock()) {
        return shared;
    }
    if (objectDelegate_ != nullptr && !objectDelegateLifetime_.isNull()) {
        // Not owned: the QObject that holds the delegate keeps it alive.
        return std::shared_ptr<QuickTableDelegate>(std::shared_ptr<void>(), objectDelegate_);
    }
    return nullptr;
}

void QuickTable::setIsSecondary(bool secondary) {
    isSecondary_ = secondary;
    setupColorProperties();
}

void QuickTable::setupColorProperties() {
    const std::string secondaryString = isSecondary_ ? ".secondary" : "";
    const QPointer<QuickTable> weak(this);
    // Each edit writes the colour back into its field and redraws.
    auto writer = [weak](KXColor QuickTable::*field) {
        return [weak, field](const std::optional<KXColor>& color) {
            if (weak && color) {
                (*weak).*field = followingPalette(*color, entryOf(field));
                weak->update();
            }
        };
    };
    auto pair = [&](const std::string& key, KXColor QuickTable::*first, KXColor QuickTable::*second,
                    int priority) {
        auto property = std::make_shared<ColorDoubleDynProperty>(
            this->*first, this->*second, key, "property.backColor", "property.textColor", std::nullopt,
            EPropertyGroupID::colors, EPropertySubGroupID::colors, writer(first), writer(second));
        property->priority = priority;
        return property;
    };
    columnsHeaderColorsDynProperty =
        pair("property.columnsHeaderColors" + secondaryString, &QuickTable::headerBackgroundColor,
             &QuickTable::headerTextColor, 800);
    const auto rightClickWriter = writer(&QuickTable::rightClickSelectedRowBackgroundColor);
    rightClickColorsDynProperty = std::make_shared<ColorDynProperty>(
        rightClickSelectedRowBackgroundColor, "property.rightSelectedColors", "property.backColor",
        std::nullopt, EPropertyGroupID::colors, EPropertySubGroupID::colors,
        [rightClickWriter](const KXColor& color) { rightClickWriter(color); });
    rightClickColorsDynProperty->priority = 800;
    totalColorsDynProperty =
        pair("property.totalColors", &QuickTable::totalBackgroundColor, &QuickTable::totalTextColor, 799);
    alternativeRowDynProperty =
        pair("property.alternativeBackColors", &QuickTable::rowAlternativeBackgroundColor,
             &QuickTable::rowAlternativeTextColor, 800);
    selectedRowDynProperty =
        pair("property.selectedColors" + secondaryString, &QuickTable::selectedRowBackgroundColor,
             &QuickTable::selectedRowTextColor, 800);
}

void QuickTable::setAdapter(std::shared_ptr<QuickTableAdapter> adapter) {
    if (adapter_ && adapter_->delegate == this) {
        adapter_->delegate = nullptr;
    }
    {
        MutexLock locker(adapterLock_);
        adapter_.swap(adapter);
    }
    // The replaced adapter goes after the lock.
    adapter.reset();
    if (adapter_) {
        adapter_->delegate = this;
        for (const auto& entry : adapter_->columnsDictionary.dictionary.entries) {
            entry->value->setColumnItemDelegate(this, this);
            if (entry->value->available) {
                menuItemTitles.push_back(entry->value->identifier);
            }
        }
        layoutColumns();
        adapter_->applyFilter();
    }
    layoutColumns();
    reloadData(true, true, true);
}

std::shared_ptr<QuickTableAdapter> QuickTable::adapter() const { return adapter_; }

std::weak_ptr<QuickTableAdapter> QuickTable::adapterAtCall() const {
    MutexLock locker(adapterLock_);
    return adapter_;
}

void QuickTable::setShowHeader(bool show) {
    showHeader_ = show;
    layoutColumns();
    update();
}

void QuickTable::setShowTotal(bool show) {
    showTotal_ = show;
    layoutColumns();
    update();
}

void QuickTable::setUsesLegacyScrollers(bool legacy) {
    legacyScrollers_ = legacy;
    layoutColumns();
}

bool QuickTable::usesLegacyScrollers() const {
    if (legacyScrollers_) {
        return *legacyScrollers_;
    }
    return style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this) == 0;
}

double QuickTable::scrollerWidth() const {
    return usesLegacyScrollers() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                                 : kScrollerWidth;
}

double QuickTable::contentWidth() const {
    const double width = this->width();
    return usesLegacyScrollers() ? std::max(0.0, width - scrollerWidth()) : width;
}

double QuickTable::contentWidthForWholeTexts() const {
    const double content = contentWidth();
    double total = 0;
    for (const VisibleColumn& visible : columns_) {
        total += std::max(0.0, visible.column->width);
    }
    if (total <= 0 || content <= 0) {
        return content;
    }
    // The title's insets, its sort arrow and a pixel of rounding.
    constexpr double titleRoom = 6 + 6 + 12 + 1;
    const QFontMetricsF headerMetrics(headerFont);
    const QFontMetricsF rowMetrics(font());
    const std::vector<RowItemPtr> rows = displayRows(static_cast<int>(startPoint()), visibleRowCount() + 1);
    double needed = content;
    for (const VisibleColumn& visible : columns_) {
        const ColumnItem& column = *visible.column;
        if (column.width <= 0) {
            continue;
        }
        double width = visible.width;
        if (showHeader_ && !column.title.empty()) {
            width = std::max(width, headerMetrics.horizontalAdvance(QString::fromStdString(column.title)) +
                                        titleRoom);
        }
        for (const RowItemPtr& row : rows) {
            const CellItem* cell = row ? row->cellFor(column) : nullptr;
            // Only a cell drawn since its text last changed knows its room.
            if (cell == nullptr || !cell->attrString || cell->elidedWidth < 0) {
                continue;
            }
            const double padding = std::max(0.0, visible.width - cell->elidedWidth);
            width = std::max(width, rowMetrics.horizontalAdvance(*cell->attrString) + padding + 1);
        }
        needed = std::max(needed, width * total / column.width);
    }
    return needed;
}

double QuickTable::widthShortOfWholeTexts(QWidget& view) {
    double lacking = 0;
    for (QuickTable* table : view.findChildren<QuickTable*>()) {
        if (!table->isVisible() || table->width() <= 0) {
            continue;
        }
        table->layoutColumns();
        table->grab();
        lacking = std::max(lacking, table->contentWidthForWholeTexts() - table->contentWidth());
    }
    return lacking;
}

void QuickTable::sortColumnsByOrder() {
    if (adapter_) {
        adapter_->columnsDictionary.sortByColumnOrder();
    }
    layoutColumns();
}

void QuickTable::layoutColumns() {
    const double header = showHeader_ ? headerHeight_ : 0;
    const double fullWidth = width();
    const double fullHeight = height();
    const double content = contentWidth();
    headerRect_ = QRectF(0, 0, content, header);
    rowsRect_ = QRectF(0, header, content, std::max(0.0, fullHeight - header));
    const double scroller = scrollerWidth();
    if (usesLegacyScrollers()) {
        scrollRect_ = QRectF(fullWidth - scroller, 0, scroller, fullHeight);
    } else {
        // Overlay scrollers run between the header and the totals row.
        const double reserve = showTotal_ ? 2 * header : header;
        const double bottom = showTotal_ ? rowHeight_ : 0;
        scrollRect_ =
            QRectF(fullWidth - scroller, reserve - bottom, scroller, std::max(0.0, fullHeight - reserve));
    }
    scrollPaddingRect_ = scrollRect_.adjusted(scrollPadding, scrollPadding, -scrollPadding, -scrollPadding);
    scrollRenderer_->rectangle = scrollRect_;
    scrollRenderer_->paddingRect = scrollPaddingRect_;
    headerRenderer_->rectangle = headerRect_;
    for (QuickTableBaseRenderer* rows : std::initializer_list<QuickTableBaseRenderer*>{
             buttonRenderer_.get(), backRenderer_.get(), gridRenderer_.get(), renderer_}) {
        rows->rectangle = rowsRect_;
    }
    emptyContentView_->setGeometry(
        QRectF(0, headerHeight_, fullWidth,
               std::max(0.0, fullHeight - headerHeight_ - (showTotal_ ? headerHeight_ : 0)))
            .toRect());

    columns_.clear();
    if (!adapter_) {
        return;
    }
    const auto& entries = adapter_->columnsDictionary.dictionary.entries;
    // The shares of the columns drawn: a separator (of the header menu) takes
    // none, or the columns leave its part of the width empty at the right.
    const auto drawn = [](const ColumnItem& column) {
        return !column.hidden && column.available && column.identifier != "SEPARATOR_ITEM_IDENTIFIER";
    };
    double total = 0;
    for (const auto& entry : entries) {
        if (drawn(*entry->value)) {
            total += std::max(0.0, entry->value->width);
        }
    }
    const double scale = total > 0 && content > 0 ? content / total : 1.0;
    double x = 0;
    for (const auto& entry : entries) {
        const auto& column = entry->value;
        if (!drawn(*column)) {
            continue;
        }
        const double columnWidth = std::max(0.0, column->width) * scale;
        columns_.push_back({column, x, columnWidth});
        x += columnWidth;
    }
}

std::vector<RowItemPtr> QuickTable::displayRows() const {
    if (!adapter_) {
        return {};
    }
    if (displayTrades && adapter_->showsTradeSubRows()) {
        return withSubRows(adapter_->filteredArrayRowItems);
    }
    return adapter_->filteredArrayRowItems.toVector();
}

std::vector<RowItemPtr> QuickTable::displayRows(int first, int count) const {
    std::vector<RowItemPtr> shown;
    if (!adapter_ || count <= 0) {
        return shown;
    }
    first = std::max(first, 0);
    const auto& rows = adapter_->filteredArrayRowItems;
    if (!(displayTrades && adapter_->showsTradeSubRows())) {
        const std::size_t from = std::min(static_cast<std::size_t>(first), rows.size());
        const std::size_t to = std::min(from + static_cast<std::size_t>(count), rows.size());
        shown.assign(rows.begin() + static_cast<std::ptrdiff_t>(from),
                     rows.begin() + static_cast<std::ptrdiff_t>(to));
        return shown;
    }
    const auto wanted = static_cast<std::size_t>(count);
    shown.reserve(wanted);
    int index = 0;
    for (const auto& row : rows) {
        if (shown.size() == wanted) {
            break;
        }
        const int subCount = row->isExpanded() ? static_cast<int>(row->subRows.size()) : 0;
        if (index + 1 + subCount <= first) {
            index += 1 + subCount;
            continue;
        }
        if (index >= first) {
            shown.push_back(row);
        }
        index += 1;
        if (subCount == 0) {
            continue;
        }
        // Only a row whose trades reach the band has them sorted.
        const std::vector<RowItemPtr> subRows = withSubRows(std::span(&row, 1));
        for (auto at = subRows.begin() + 1; at != subRows.end() && shown.size() < wanted; ++at, ++index) {
            if (index >= first) {
                shown.push_back(*at);
            }
        }
    }
    return shown;
}

int QuickTable::displayRowCount() const {
    if (!adapter_) {
        return 0;
    }
    const auto& rows = adapter_->filteredArrayRowItems;
    if (!(displayTrades && adapter_->showsTradeSubRows())) {
        return static_cast<int>(rows.size());
    }
    std::size_t count = rows.size();
    for (const auto& row : rows) {
        count += row->isExpanded() ? row->subRows.size() : 0;
    }
    return static_cast<int>(count);
}

std::vector<RowItemPtr> QuickTable::withSubRows(std::span<const RowItemPtr> rows) {
    std::vector<RowItemPtr> shown;
    shown.reserve(rows.size());
    for (const auto& row : rows) {
        shown.push_back(row);
        if (row->isExpanded()) {
            auto subRows = row->subRows;
            std::stable_sort(subRows.begin(), subRows.end(), [](const RowItemPtr& a, const RowItemPtr& b) {
                return a->sortTime() > b->sortTime();
            });
            shown.insert(shown.end(), subRows.begin(), subRows.end());
        }
    }
    return shown;
}

void QuickTable::recountRows() {
    const int old = rowsCount_;
    if (!isGrouped_) {
        rowsCount_ = displayRowCount();
    } else {
        const bool trades = displayTrades && adapter_ && adapter_->showsTradeSubRows();
        int count = 0;
        for (const auto& group : tableGroups_) {
            count += 1;
            if (!group.isOpen) {
                continue;
            }
            count += static_cast<int>(group.objects.size());
            if (trades) {
                for (const auto& row : group.objects) {
                    count += row->isExpanded() ? static_cast<int>(row->subRows.size()) : 0;
                }
            }
        }
        rowsCount_ = count;
    }
    if (old != rowsCount_) {
        renderer_->needRecalcSelectedItems = true;
    }
}

void QuickTable::selectRow(int index) {
    if (!adapter_) {
        return;
    }
    renderer_->clearSelection();
    renderer_->clearRightSelection();
    for (const auto& row : adapter_->arrayRowItems) {
        row->isSelected = false;
    }
    const auto& shown = adapter_->filteredArrayRowItems;
    if (index >= 1 && static_cast<std::size_t>(index) <= shown.size()) {
        shown[static_cast<std::size_t>(index - 1)]->isSelected = true;
    }
    update();
}

double QuickTable::startPoint() const { return renderer_->startPoint(); }

void QuickTable::setStartPoint(double row) {
    renderer_->setStartPoint(row);
    update();
}

int QuickTable::visibleRowCount() const {
    double rowsHeight = height() - (showHeader_ ? rowHeight_ : 0) - (showTotal_ ? rowHeight_ : 0);
    return std::max(0, static_cast<int>(std::ceil(rowsHeight / rowHeight_)));
}

void QuickTable::setFilterString(const std::optional<QString>& text) {
    if (adapter_) {
        adapter_->setFilterString(text ? text->toLower().toStdString() : std::string());
        adapter_->applyFilter();
    }
    layoutColumns();
    update();
}

void QuickTable::setIsGrouped(bool grouped) {
    if (grouped != isGrouped_) {
        renderer_->clearSelection();
        renderer_->clearRightSelection();
    }
    isGrouped_ = grouped;
    if (!isGrouped_) {
        isGroupAscending = false;
    }
}

void QuickTable::groupRows(const QString& identifier) {
    if (!adapter_) {
        return;
    }
    const auto column = adapter_->columnsDictionary.column(identifier.toStdString());
    if (!column) {
        return;
    }
    groupByIdentifier_ = identifier;
    std::vector<TableGroup> groups;
    // Keyed by the grouping text as the cells give it: no conversion per row.
    std::unordered_map<std::string, std::size_t> byKey;
    for (const auto& row : adapter_->filteredArrayRowItems) {
        std::optional<std::string> value;
        if (const auto cell = row->cellItem(*column)) {
            value = cell->groupingValue();
        }
        const std::string& text = value ? *value : emptyGroupKey();
        if (const auto found = byKey.find(text); found != byKey.end()) {
            groups[found->second].objects.push_back(row);
            continue;
        }
        const QString key = QString::fromStdString(text);
        TableGroup group;
        group.isOpen = false;
        group.identity = nextTableGroupIdentity();
        const auto previous = std::find_if(tableGroups_.begin(), tableGroups_.end(),
                                           [&key](const TableGroup& old) { return old.name == key; });
        if (previous != tableGroups_.end()) {
            // Open groups stay open and keep their totals row from pass to
            // pass while their first row is the one it took its labels from.
            group.isOpen = previous->isOpen;
            if (previous->totalSample.lock() == row) {
                group.totalRowItem = previous->totalRowItem;
                group.totalSample = previous->totalSample;
            }
        }
        if (!group.totalRowItem) {
            group.totalRowItem = adapter_->makeTotalRow(row);
            group.totalSample = row;
        }
        group.name = key;
        group.objects.push_back(row);
        byKey.emplace(text, groups.size());
        groups.push_back(std::move(group));
    }
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&groups](std::size_t first, std::size_t second) {
        return groupNameBefore(groups[first], groups[second]);
    });
    std::vector<const std::string*> keys(groups.size());
    for (const auto& [text, index] : byKey) {
        keys[index] = &text;
    }
    std::vector<TableGroup> sorted;
    sorted.reserve(groups.size());
    groupIndexByKey_.clear();
    for (const auto index : order) {
        groupIndexByKey_.emplace(*keys[index], sorted.size());
        sorted.push_back(std::move(groups[index]));
    }
    tableGroups_ = std::move(sorted);
    groupsFollowFilter_ = true;
    setEmptyContentIsHidden(!tableGroups_.empty());
    recountRows();
    setIsGrouped(true);
}

void QuickTable::clearGrouping() {
    setIsGrouped(false);
    groupByIdentifier_.clear();
    reloadData(false, false, true);
    recountRows();
}

void QuickTable::applySortDescriptor(const std::optional<QuickTableSortDescriptor>& descriptor) {
    if (!descriptor || !adapter_) {
        return;
    }
    for (const auto& entry : adapter_->columnsDictionary.dictionary.entries) {
        if (entry->key == descriptor->key) {
            adapter_->sort(*entry->value, descriptor->ascending);
            return;
        }
    }
}

void QuickTable::prepareRows(bool sort, bool regroup) {
    if (!onMainThread(*this)) {
        QMetaObject::invokeMethod(
            this, [this, sort, regroup] { prepareRows(sort, regroup); }, Qt::QueuedConnection);
        return;
    }
    if (sort) {
        applySortDescriptor(descriptor_);
    }
    if (isGrouped_ && !groupByIdentifier_.isEmpty() && regroup) {
        groupRows(groupByIdentifier_);
    }
}

void QuickTable::sortByColumn(const std::string& identifier, bool ascending) {
    if (!onMainThread(*this)) {
        QMetaObject::invokeMethod(
            this, [this, identifier, ascending] { sortByColumn(identifier, ascending); },
            Qt::QueuedConnection);
        return;
    }
    for (const auto& visible : columns_) {
        if (visible.column->identifier != identifier) {
            continue;
        }
        descriptor_ = {identifier, ascending};
        const bool outer = isReloading_;
        isReloading_ = true;
        prepareRows(true, true);
        finishPass(false);
        isReloading_ = outer;
        // The pass lays the columns out again: the loop must not go on over them.
        return;
    }
}

void QuickTable::scheduleReload(bool redrawAll) {
    if (timerScheduled_) {
        return;
    }
    timerScheduled_ = true;
    // The timer goes with the table.
    QTimer::singleShot(200, this, [this, redrawAll] {
        assertOnMainThread();
        timerScheduled_ = false;
        reloadData(false, redrawAll, true);
    });
}

void QuickTable::setSortDescriptor(QuickTableSortDescriptor descriptor) {
    descriptor_ = std::move(descriptor);
    reloadData(true, true, true);
}

void QuickTable::setEmptyContentIsHidden(bool hidden) {
    if (hidden == emptyContentIsHidden_) {
        return;
    }
    emptyContentIsHidden_ = hidden;
    QMetaObject::invokeMethod(
        this,
        [view = QPointer<QWidget>(emptyContentView_), hidden] {
            if (view) {
                view->setHidden(hidden);
            }
        },
        Qt::QueuedConnection);
}

void QuickTable::setTableGroups(std::vector<TableGroup> groups) {
    tableGroups_ = std::move(groups);
    groupIndexByKey_.clear();
    groupsFollowFilter_ = false;
    recountRows();
}

void QuickTable::stopAutoresortingTimer() { autoresortingTimer_.stop(); }

void QuickTable::startAutoresortingTimer() {
    autoresortingTimer_.stop();
    autoresortingTimer_.setInterval(0);
    autoresortingTimer_.start();
}

template <typename Work>
void QuickTable::onMainQueue(Work work) {
    // Queued on the table's thread even from the main thread, so changes apply in
    // call order; the event goes with the table when it is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [work = std::move(work)]() mutable {
            assertOnMainThread();
            work();
        },
        Qt::QueuedConnection);
}

void QuickTable::removeAllRows() {
    onMainQueue([this, weakAdapter = adapterAtCall()] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        adapter->arrayRowItems.clear();
        adapter->applyFilter();
        reloadData(false, false, true);
    });
}

namespace {

bool ofOrder(const RowItemPtr& row, std::int64_t orderID) {
    const auto& operation = row ? row->marketOperation() : nullptr;
    return operation && operation->orderID == orderID;
}

} // namespace

void QuickTable::removeRowsForOrderID(std::int64_t orderID) {
    onMainQueue([this, weakAdapter = adapterAtCall(), orderID] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        if (adapter != adapter_) {
            erase_if(adapter->arrayRowItems,
                     [orderID](const RowItemPtr& row) { return ofOrder(row, orderID); });
            adapter->applyFilter();
            reloadData(false, false, true);
            return;
        }
        std::vector<RowItemPtr> rows;
        for (const auto& row : adapter->arrayRowItems) {
            if (ofOrder(row, orderID)) {
                rows.push_back(row);
            }
        }
        takeOutRows(rows);
    });
}

void QuickTable::removeRowsOfOrder(std::int64_t orderID, std::vector<RowItemPtr> rows) {
    if (rows.empty()) {
        return;
    }
    onMainQueue([this, weakAdapter = adapterAtCall(), orderID, rows = std::move(rows)]() mutable {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        // Read here: the main thread alone changes a row's operation.
        std::erase_if(rows, [orderID](const RowItemPtr& row) { return !ofOrder(row, orderID); });
        if (adapter != adapter_) {
            for (const auto& row : rows) {
                erase(adapter->arrayRowItems, row);
            }
            adapter->applyFilter();
            reloadData(false, false, true);
            return;
        }
        takeOutRows(rows);
    });
}

void QuickTable::takeOutRows(const std::vector<RowItemPtr>& rows) {
    const bool grouped = isGrouped_ && !groupByIdentifier_.isEmpty();
    // As insertRow: a pass running takes the change in with the others, and
    // groups made before the last filter pass are made again.
    const bool wholePass = isReloading_ || (!timerScheduled_ && grouped && !groupsFollowFilter_);
    std::optional<std::vector<RowItemPtr>> shown;
    if (wholePass) {
        for (const auto& row : rows) {
            erase(adapter_->arrayRowItems, row);
        }
    } else {
        shown = adapter_->takeOutRows(rows);
    }
    if (!shown || (!timerScheduled_ && grouped && !takeOutOfGroups(*shown))) {
        adapter_->applyFilter();
        reloadData(false, false, true);
        return;
    }
    if (timerScheduled_) {
        showAsFilterPassLeaves();
        return;
    }
    if (showTotal_) {
        adapter_->takeOutOfTotals(*shown);
    }
    if (!grouped) {
        groupsFollowFilter_ = false;
    }
    setEmptyContentIsHidden(grouped ? !tableGroups_.empty() : !adapter_->filteredArrayRowItems.empty());
    tellRowsChanged(*adapter_);
    // Bound again to the rows shown, as a filter pass binds it; nothing to
    // do without a selection.
    renderer_->recalcSelectedItems();
    finishRowsChange(false);
}

bool QuickTable::takeOutOfGroups(const std::vector<RowItemPtr>& rows) {
    const auto column = adapter_->columnsDictionary.column(groupByIdentifier_.toStdString());
    if (!column) {
        return false;
    }
    // Where each row stands, all found before anything changes.
    struct Place {
        std::size_t group;
        std::size_t at;
    };
    std::vector<Place> places;
    places.reserve(rows.size());
    for (const auto& row : rows) {
        const auto found = groupIndexByKey_.find(*groupKeyOf(*row, column.get()));
        if (found == groupIndexByKey_.end() || found->second >= tableGroups_.size()) {
            return false;
        }
        const auto& objects = tableGroups_[found->second].objects;
        const auto at = std::find(objects.begin(), objects.end(), row);
        if (at == objects.end()) {
            return false;
        }
        places.push_back({found->second, static_cast<std::size_t>(at - objects.begin())});
    }
    // Groups of names equal in order sit by the order of their first rows:
    // a group whose first row leaves may move among them.
    const auto sameName = [this](std::size_t index, std::size_t other) {
        return other < tableGroups_.size() && !groupNameBefore(tableGroups_[index], tableGroups_[other]) &&
               !groupNameBefore(tableGroups_[other], tableGroups_[index]);
    };
    for (const Place& place : places) {
        if (place.at == 0 && ((place.group > 0 && sameName(place.group, place.group - 1)) ||
                              sameName(place.group, place.group + 1))) {
            return false;
        }
    }
    // From the last group back, each group's rows from the last back: the
    // places found stay right.
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return a.group != b.group ? a.group > b.group : a.at > b.at;
    });
    const bool follow = showTotal_ && adapter_->totalsAddUp();
    for (std::size_t first = 0; first < places.size();) {
        const std::size_t index = places[first].group;
        std::size_t last = first;
        TableGroup& group = tableGroups_[index];
        std::vector<RowItemPtr> left;
        for (; last < places.size() && places[last].group == index; ++last) {
            const auto at = group.objects.begin() + static_cast<std::ptrdiff_t>(places[last].at);
            left.push_back(std::move(*at));
            group.objects.erase(at);
        }
        first = last;
        if (group.objects.empty()) {
            // A grouping pass makes no group without rows.
            tableGroups_.erase(tableGroups_.begin() + static_cast<std::ptrdiff_t>(index));
            for (auto entry = groupIndexByKey_.begin(); entry != groupIndexByKey_.end();) {
                if (entry->second == index) {
                    entry = groupIndexByKey_.erase(entry);
                    continue;
                }
                if (entry->second > index) {
                    --entry->second;
                }
                ++entry;
            }
            continue;
        }
        const RowItemPtr& front = group.objects.front();
        if (group.totalSample.lock() != front) {
            // As a grouping pass: a totals row takes its labels from the group's first row.
            group.totalRowItem = adapter_->makeTotalRow(front);
            group.totalSample = front;
            if (showTotal_ && group.totalRowItem) {
                adapter_->calculateTotals(group.objects, *group.totalRowItem);
            }
        } else if (showTotal_ && group.totalRowItem) {
            if (follow) {
                for (const auto& row : left) {
                    adapter_->addToTotals(*row, *group.totalRowItem, -1);
                }
            } else {
                adapter_->calculateTotals(group.objects, *group.totalRowItem);
            }
        }
    }
    return true;
}

void QuickTable::removeRowsWithObjects(std::vector<std::shared_ptr<const void>> objects) {
    onMainQueue([this, weakAdapter = adapterAtCall(), objects = std::move(objects)] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        for (const auto& object : objects) {
            auto& rows = adapter->arrayRowItems;
            const auto found = std::find_if(rows.begin(), rows.end(), [&object](const RowItemPtr& row) {
                return row->object && object && sameRowObject(*row, object);
            });
            if (found != rows.end()) {
                rows.erase(found);
                adapter->applyFilter();
            }
        }
        reloadData(false, false, true);
    });
}

void QuickTable::removeRows(std::vector<RowItemPtr> given) {
    onMainQueue([this, weakAdapter = adapterAtCall(), given = std::move(given)] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        for (const auto& item : given) {
            auto& rows = adapter->arrayRowItems;
            const auto found = std::find_if(rows.begin(), rows.end(), [&item](const RowItemPtr& row) {
                return sameRowObject(*row, item->object);
            });
            // A row no longer in the table changes nothing.
            if (found != rows.end()) {
                rows.erase(found);
                adapter->applyFilter();
            }
        }
        reloadData(false, false, true);
    });
}

void QuickTable::setRows(std::vector<RowItemPtr> rows, bool resort) {
    onMainQueue([this, weakAdapter = adapterAtCall(), rows = std::move(rows), resort]() mutable {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        adapter->arrayRowItems = std::move(rows);
        adapter->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::scheduleRowsChange(std::vector<RowItemPtr> rows, bool resort) {
    onMainQueue([this, weakAdapter = adapterAtCall(), rows = std::move(rows), resort] {
        const auto adapter = weakAdapter.lock();
        if (!adapter) {
            return;
        }
        adapter->arrayRowItems.clear();
        adapter->applyFilter();
        adapter->arrayRowItems.insert(adapter->arrayRowItems.end(), rows.begin(), rows.end());
        adapter->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::addRows(std::vector<RowItemPtr> rows, bool resort) {
    onMainQueue([this, rows = std::move(rows), resort] {
        if (!adapter_) {
            return;
        }
        adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(), rows.begin(), rows.end());
        adapter_->applyFilter();
        reloadData(resort, false, true);
    });
}

void QuickTable::reloadIfNeeded() { requestRefresh({}, true); }

void QuickTable::reloadRowsIfNeeded(std::vector<RowItemPtr> rows) {
    if (!rows.empty()) {
        requestRefresh(std::move(rows), false);
    }
}

void QuickTable::requestRefresh(std::vector<RowItemPtr> rows, bool allRows) {
    bool post = false;
    {
        MutexLock locker(refreshLock_);
        // Rows asked for while every row is due are dropped on the main thread.
        refreshAllRows_ = refreshAllRows_ || allRows;
        refreshRows_.insert(refreshRows_.end(), std::make_move_iterator(rows.begin()),
                            std::make_move_iterator(rows.end()));
        post = !std::exchange(refreshPosted_, true);
    }
    // One pass for every refresh asked until it runs: a worker's burst of
    // changes costs the main thread one pass, not one each.
    if (post) {
        onMainQueue([this] { refreshPendingRows(); });
    }
}

std::optional<std::string> QuickTable::groupKeyOf(const RowItem& row, const ColumnItem* column) const {
    if (column == nullptr) {
        return std::nullopt;
    }
    // The text groupRows files the row under.
    const auto cell = row.cellItem(*column);
    auto value = cell ? cell->groupingValue() : std::nullopt;
    return value ? std::move(value) : std::optional<std::string>(emptyGroupKey());
}

void QuickTable::refreshPendingRows() {
    std::vector<RowItemPtr> rows;
    bool allRows = false;
    {
        MutexLock locker(refreshLock_);
        rows.swap(refreshRows_);
        allRows = std::exchange(refreshAllRows_, false);
        refreshPosted_ = false;
    }
    if (!adapter_) {
        return;
    }
    if (allRows) {
        rows = adapter_->arrayRowItems.toVector();
    } else {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    // Grouping texts are compared only for the rows asked for one by one.
    const auto column = isGrouped_ && !groupByIdentifier_.isEmpty() && !allRows
                            ? adapter_->columnsDictionary.column(groupByIdentifier_.toStdString())
                            : nullptr;
    // Totals that add up follow each row; a pass running or pending totals
    // everything itself.
    const bool rowByRow = (!column || groupsFollowFilter_) && !allRows && showTotal_ &&
                          adapter_->totalsAddUp() && adapter_->totalRowItem && !isReloading_ &&
                          !timerScheduled_;
    bool changed = false;
    // Groups made before the last filter pass are made again, as a whole pass would.
    bool regroup = allRows || (column && !groupsFollowFilter_);
    bool totalTable = false;
    std::vector<std::size_t> touched;
    // The rows shown, gathered once rather than searched for each row.
    std::unordered_set<const RowItem*> shownRows;
    if (rowByRow && !column) {
        shownRows.reserve(adapter_->filteredArrayRowItems.size());
        for (const auto& shown : adapter_->filteredArrayRowItems) {
            shownRows.insert(shown.get());
        }
    }
    // A table without groups or totals refreshes only the rows it shows
    // now; the rest refresh when next read (drawn on a scroll, sorted,
    // filtered, searched). Nothing is totalled, grouped or moved by the
    // pass, so nothing else reads them.
    const bool showsBandOnly = !allRows && !column && !rowByRow && !(showTotal_ && adapter_->totalRowItem);
    std::unordered_set<const RowItem*> bandRows;
    if (showsBandOnly) {
        const int first = static_cast<int>(std::floor(std::max(0.0, renderer_->startPoint())));
        for (const auto& shown : displayRows(first, visibleRowCount() + 2)) {
            bandRows.insert(shown.get());
        }
    }
    for (const auto& row : rows) {
        if (!row) {
            continue;
        }
        if (showsBandOnly && !bandRows.contains(row.get())) {
            row->deferCellUpdate();
            for (const auto& sub : row->subRows) {
                sub->deferCellUpdate();
            }
            // It may have changed: the pass ends as for a changed row.
            changed = true;
            continue;
        }
        const auto before = groupKeyOf(*row, column.get());
        // The group of the row's grouping text, and whether the row is one of its rows.
        std::optional<std::size_t> keyGroup;
        bool member = false;
        if (column) {
            const auto found = groupIndexByKey_.find(*before);
            if (found != groupIndexByKey_.end() && found->second < tableGroups_.size()) {
                keyGroup = found->second;
                const auto& objects = tableGroups_[found->second].objects;
                member = std::find(objects.begin(), objects.end(), row) != objects.end();
            }
        } else if (rowByRow) {
            member = shownRows.contains(row.get());
        }
        RowItem* groupTotal = member && keyGroup ? tableGroups_[*keyGroup].totalRowItem.get() : nullptr;
        const bool follow = rowByRow && member && (!column || groupTotal != nullptr);
        if (follow) {
            if (groupTotal != nullptr) {
                adapter_->addToTotals(*row, *groupTotal, -1);
            }
            adapter_->addToTotals(*row, *adapter_->totalRowItem, -1);
        }
        bool rowChanged = row->updateCells();
        for (const auto& sub : row->subRows) {
            rowChanged = sub->updateCells() || rowChanged;
        }
        if (follow) {
            if (groupTotal != nullptr) {
                adapter_->addToTotals(*row, *groupTotal, 1);
            }
            adapter_->addToTotals(*row, *adapter_->totalRowItem, 1);
        }
        if (!rowChanged) {
            continue;
        }
        changed = true;
        if (!column) {
            totalTable = totalTable || !follow;
        } else if (groupKeyOf(*row, column.get()) != before) {
            // The row moves to another group, maybe one not made yet.
            regroup = true;
        } else if (keyGroup && !follow) {
            // Totalled again, as a whole pass would; a row outside its group
            // (a sub-row, or one no longer shown) may count in the adapter's totals.
            touched.push_back(*keyGroup);
            totalTable = true;
        } else if (!keyGroup) {
            // A group the last grouping did not make.
            regroup = true;
        }
    }
    if (!changed) {
        return;
    }
    if (regroup || isReloading_ || timerScheduled_) {
        // Through the guards: a pass already running or pending takes it in.
        reloadData(false, false, true);
        return;
    }
    // Every row stays in its group and place: only the totals of the groups
    // whose rows changed and of the table are computed again.
    if (showTotal_) {
        std::sort(touched.begin(), touched.end());
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const auto index : touched) {
            const auto& group = tableGroups_[index];
            if (group.totalRowItem) {
                adapter_->calculateTotals(group.objects, *group.totalRowItem);
            }
        }
        if (totalTable) {
            adapter_->updateTotals();
        }
    }
    // Expanded rows may have gained or lost sub-rows.
    recountRows();
    renderer_->setStartPoint(renderer_->startPoint());
    update();
    Q_EMIT reloaded(false);
}

void QuickTable::insertRow(RowItemPtr row) {
    if (!adapter_ || !row) {
        return;
    }
    const bool grouped = isGrouped_ && !groupByIdentifier_.isEmpty();
    // A pass running takes the row in with the others; groups made before
    // the last filter pass are made again, as a whole pass would.
    const bool wholePass = isReloading_ || (!timerScheduled_ && grouped && !groupsFollowFilter_);
    const std::optional<bool> shown = wholePass ? std::nullopt : adapter_->insertOnTop(row);
    if (!shown) {
        if (wholePass) {
            adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(), std::move(row));
        }
        adapter_->applyFilter();
        reloadData(false, false, true);
        return;
    }
    if (timerScheduled_) {
        showAsFilterPassLeaves();
        return;
    }
    // One row on top of the rows shown: it joins the view as the filter,
    // grouping and totals passes would place it, without going over the rest.
    if (*shown) {
        placeInsertedRow(row);
    }
    if (!grouped) {
        groupsFollowFilter_ = false;
    }
    setEmptyContentIsHidden(grouped ? !tableGroups_.empty() : !adapter_->filteredArrayRowItems.empty());
    tellRowsChanged(*adapter_);
    if (*shown) {
        if (renderer_->needRecalcSelectedItems) {
            renderer_->recalcSelectedItems();
        } else {
            renderer_->adoptSelection(row);
        }
    }
    finishRowsChange(true);
}

void QuickTable::showAsFilterPassLeaves() {
    // The pass due groups and totals every row: until it runs the rows
    // shown are as a filter pass leaves them.
    groupsFollowFilter_ = false;
    recountRows();
    setEmptyContentIsHidden(!adapter_->filteredArrayRowItems.empty());
    tellRowsChanged(*adapter_);
    renderer_->recalcSelectedItems();
}

void QuickTable::tellRowsChanged(const QuickTableAdapter& adapter) {
    if (const auto delegate = this->delegate()) {
        delegate->quickTableRowsDidChange(*this);
        if (adapter.isFiltered) {
            delegate->quickTableDidFilterRows(*this, adapter.filteredArrayRowItems);
        } else {
            delegate->quickTableDidResetFilter(*this);
        }
    }
}

void QuickTable::placeInsertedRow(const RowItemPtr& row) {
    // Grouped only while the groups follow the rows shown (see insertRow).
    const bool grouped = isGrouped_ && !groupByIdentifier_.isEmpty();
    const auto column =
        grouped ? adapter_->columnsDictionary.column(groupByIdentifier_.toStdString()) : nullptr;
    TableGroup* group = nullptr;
    if (column) {
        const std::string key = *groupKeyOf(*row, column.get());
        if (const auto found = groupIndexByKey_.find(key);
            found != groupIndexByKey_.end() && found->second < tableGroups_.size()) {
            group = &tableGroups_[found->second];
            // The row comes first among the rows shown, so first in its group.
            group->objects.insert(group->objects.begin(), row);
        } else {
            TableGroup made;
            made.isOpen = false;
            made.identity = nextTableGroupIdentity();
            made.name = QString::fromStdString(key);
            made.totalRowItem = adapter_->makeTotalRow(row);
            made.totalSample = row;
            made.objects.push_back(row);
            // The groups are in name order, and a group met first goes before
            // those of equal names (a stable sort of the groups by their first row).
            const auto place =
                std::find_if(tableGroups_.begin(), tableGroups_.end(),
                             [&made](const TableGroup& old) { return !groupNameBefore(old, made); });
            const auto index = static_cast<std::size_t>(place - tableGroups_.begin());
            for (auto& [text, at] : groupIndexByKey_) {
                if (at >= index) {
                    ++at;
                }
            }
            groupIndexByKey_.emplace(key, index);
            group = &*tableGroups_.insert(place, std::move(made));
        }
    }
    if (!showTotal_) {
        return;
    }
    const bool follow =
        adapter_->totalsAddUp() && adapter_->totalRowItem && adapter_->filteredArrayRowItems.size() > 1;
    if (follow) {
        adapter_->addToTotals(*row, *adapter_->totalRowItem, 1);
    } else {
        adapter_->updateTotals();
    }
    if (group && group->totalRowItem) {
        if (follow && group->objects.size() > 1) {
            adapter_->addToTotals(*row, *group->totalRowItem, 1);
        } else {
            adapter_->calculateTotals(group->objects, *group->totalRowItem);
        }
    }
}

void QuickTable::reloadData(bool resort, bool redrawAll, bool regroup) {
    if (!onMainThread(*this)) {
        // A worker never waits for the main thread: the pass is posted, and a
        // resort still runs whatever the guards say when it arrives.
        QMetaObject::invokeMethod(
            this, [this, resort, redrawAll, regroup] { reloadData(resort, redrawAll, regroup); },
            Qt::QueuedConnection);
        return;
    }
    if (!resort) {
        if (isReloading_) {
            scheduleReload(redrawAll);
            return;
        }
        if (timerScheduled_) {
            return;
        }
    }
    // A nested resort pass gives the guard back to the pass around it.
    const bool outer = isReloading_;
    isReloading_ = true;
    prepareRows(resort, regroup);
    finishPass(redrawAll);
    isReloading_ = outer;
}

void QuickTable::finishPass(bool redrawAll) {
    if (showTotal_ && adapter_) {
        adapter_->updateTotals();
        for (const auto& group : tableGroups_) {
            if (group.totalRowItem) {
                adapter_->calculateTotals(group.objects, *group.totalRowItem);
            }
        }
    }
    finishRowsChange(redrawAll);
}

void QuickTable::finishRowsChange(bool redrawAll) {
    layoutColumns();
    // A change may have remade rows for the selected objects, or dropped
    // them: the selection is bound to the rows shown before it is read.
    renderer_->needRecalcSelectedItems = true;
    recountRows();
    renderer_->setStartPoint(renderer_->startPoint());
    update();
    if (adapter_) {
        adapter_->isSorted = false;
    }
    Q_EMIT reloaded(redrawAll);
}

void QuickTable::didApplyFilter(QuickTableAdapter& adapter) {
    groupsFollowFilter_ = false;
    recountRows();
    setEmptyContentIsHidden(!adapter.filteredArrayRowItems.empty());
    tellRowsChanged(adapter);
    reloadData(false, true, false);
    renderer_->recalcSelectedItems();
}

nlohmann::ordered_json QuickTable::encodeState() {
    nlohmann::ordered_json state;
    state["isGrouped"] = isGrouped_;
    auto groups = nlohmann::ordered_json::object();
    for (const auto& group : tableGroups_) {
        // A later group of the same name overwrites an earlier one.
        groups[group.name.toStdString()] = group.isOpen;
    }
    state["opendGroups"] = std::move(groups);
    state["groupByIdentifier"] = groupByIdentifier_.toStdString();
    state["showTotal"] = showTotal_;
    if (adapter_) {
        state["filteringManager"] = adapter_->filteringManager.encode();
    }
    state["sortingDescriptor"] = descriptor_.encode();
    auto columns = nlohmann::ordered_json::array();
    if (adapter_) {
        adapter_->columnsDictionary.sortByColumnOrder();
        for (const auto& entry : adapter_->columnsDictionary.dictionary.entries) {
            columns.push_back(entry->key);
        }
    }
    state["columnsList"] = std::move(columns);
    return state;
}

bool QuickTable::decodeState(const nlohmann::ordered_json& state) {
    if (!state.is_object()) {
        return false;
    }
    const auto member = [&state](const char* key) -> const nlohmann::ordered_json* {
        const auto found = state.find(key);
        return found == state.end() ? nullptr : &*found;
    };
    const auto* grouped = member("isGrouped");
    if (grouped == nullptr || !grouped->is_boolean()) {
        return false;
    }
    QuickTableSortDescriptor descriptor;
    if (const auto* sorting = member("sortingDescriptor")) {
        const auto decoded = QuickTableSortDescriptor::decode(*sorting);
        if (!decoded) {
            return false;
        }
        descriptor = *decoded;
    }
    const auto* groups = member("opendGroups");
    if (groups == nullptr || !groups->is_object()) {
        return false;
    }
    std::vector<TableGroup> tableGroups;
    for (auto it = groups->begin(); it != groups->end(); ++it) {
        if (!it.value().is_boolean()) {
            return false;
        }
        if (grouped->get<bool>()) {
            TableGroup group;
            group.name = QString::fromStdString(it.key());
            group.isOpen = it.value().get<bool>();
            tableGroups.push_back(std::move(group));
        }
    }
    const auto* groupBy = member("groupByIdentifier");
    const auto* total = member("showTotal");
    if (groupBy == nullptr || !groupBy->is_string() || total == nullptr || !total->is_boolean()) {
        return false;
    }
    TableFilteringManager filtering;
    if (const auto* manager = member("filteringManager")) {
        auto decoded = TableFilteringManager::decode(*manager);
        if (!decoded) {
            return false;
        }
        filtering = std::move(*decoded);
    }
    std::optional<std::vector<std::string>> columnsList;
    if (const auto* columns = member("columnsList")) {
        if (!columns->is_array()) {
            return false;
        }
        columnsList.emplace();
        for (const auto& identifier : *columns) {
            if (!identifier.is_string()) {
                return false;
            }
            columnsList->push_back(identifier.get<std::string>());
        }
    }
    isGrouped_ = grouped->get<bool>();
    descriptor_ = std::move(descriptor);
    tableGroups_ = std::move(tableGroups);
    groupIndexByKey_.clear();
    groupsFollowFilter_ = false;
    groupByIdentifier_ = QString::fromStdString(groupBy->get<std::string>());
    showTotal_ = total->get<bool>();
    filteringManagerRestored_ = std::move(filtering);
    columnsListRestored_ = std::move(columnsList);
    layoutColumns();
    update();
    return true;
}

void QuickTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pointer is followed again over the new bounds.
    setMouseTracking(true);
    if (width() > 0 && height() > 0) {
        layoutColumns();
    }
}

void QuickTable::wheelEvent(QWheelEvent* event) {
    lastScrollEventTime = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    auto made = makeMouseEvent(*event);
    dispatchScrollWheel(made);
    event->accept();
    if (made.needRedraw) {
        update();
    }
    if (const auto delegate = this->delegate()) {
        delegate->quickTableDidScroll(*this);
    }
}

void QuickTable::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    try {
        paintTable(painter);
    } catch (...) {
        // A failing cell must not take the window down: the frame stays as drawn.
    }
}

void QuickTable::paintTable(QPainter& painter) {
    painter.fillRect(rect(), backgroundColor.currentColor());
    if (!adapter_) {
        return;
    }
    const double bottom = rowsRect_.bottom() - (showTotal_ ? rowHeight_ : 0);
    backRenderer_->draw(painter);
    renderer_->draw(painter, rowsRect_);
    gridRenderer_->draw(painter);
    if (showTotal_) {
        painter.setPen(gridColor.currentColor());
        painter.drawLine(QPointF(0, bottom), QPointF(width(), bottom));
    }
    // The scroll bar lies over the rows; the header and the button layer on top.
    scrollRenderer_->draw(painter);
    headerRenderer_->draw(painter);
    buttonRenderer_->draw(painter);
}

ChartMouseEvent QuickTable::makeMouseEvent(const QSinglePointEvent& event) {
    ChartMouseEvent made;
    made.location = QPointF(std::abs(event.position().x()), event.position().y());
    made.baseEvent = &event;
    cursorPosition = made.location;
    return made;
}

std::array<QuickTableBaseRenderer*, 6> QuickTable::renderers() const {
    return {scrollRenderer_.get(), headerRenderer_.get(), buttonRenderer_.get(),
            backRenderer_.get(),   gridRenderer_.get(),   renderer_};
}

namespace {

bool quickTableOffer(const std::array<QuickTableBaseRenderer*, 6>& renderers,
                     bool (QuickTableBaseRenderer::*process)(ChartMouseEvent&), ChartMouseEvent& event) {
    for (QuickTableBaseRenderer* renderer : renderers) {
        if ((renderer->*process)(event)) {
            event.handled = true;
            return true;
        }
    }
    return false;
}

} // namespace

bool QuickTable::dispatchMouseDown(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processMouseDown, event);
}

bool QuickTable::dispatchRightMouseDown(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processRightMouseDown, event);
}

bool QuickTable::dispatchMouseUp(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processMouseUp, event);
}

bool QuickTable::dispatchMouseMoved(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processMouseMove, event);
}

bool QuickTable::dispatchMouseDragged(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processMouseDragged, event);
}

bool QuickTable::dispatchScrollWheel(ChartMouseEvent& event) {
    return quickTableOffer(renderers(), &QuickTableBaseRenderer::processScrollWheel, event);
}

void QuickTable::mousePressEvent(QMouseEvent* event) {
    auto made = makeMouseEvent(*event);
    bool handled = false;
    if (event->button() == Qt::LeftButton) {
        made.button = Qt::LeftButton;
        handled = dispatchMouseDown(made);
    } else if (event->button() == Qt::RightButton) {
        handled = dispatchRightMouseDown(made);
    }
    if (!handled) {
        // Nobody wanted it: it goes on as an unhandled press.
        QWidget::mousePressEvent(event);
        return;
    }
    update();
    event->accept();
}

void QuickTable::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The second press of a double click, offered as a press.
        auto made = makeMouseEvent(*event);
        made.button = Qt::LeftButton;
        if (dispatchMouseDown(made)) {
            update();
        }
        // The release that ends the double click goes to no renderer.
        doubleClickUpPending_ = true;
    }
    event->accept();
}

void QuickTable::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (doubleClickUpPending_) {
        doubleClickUpPending_ = false;
        return;
    }
    auto made = makeMouseEvent(*event);
    made.button = Qt::LeftButton;
    dispatchMouseUp(made);
    update();
}

void QuickTable::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    auto made = makeMouseEvent(*event);
    if (event->buttons().testFlag(Qt::LeftButton)) {
        made.button = Qt::LeftButton;
        dispatchMouseDragged(made);
        update();
        return;
    }
    if (dispatchMouseMoved(made)) {
        needRedraw = true;
        refreshAfterMove();
    } else if (needRedraw) {
        // The pointer left a hot spot: one last refresh clears its hover effects.
        refreshAfterMove();
        needRedraw = false;
    }
}

void QuickTable::refreshAfterMove() {
    layoutColumns();
    update();
    updateCursorShape();
}

void QuickTable::updateCursorShape() {
    for (const QuickTableBaseRenderer* renderer : renderers()) {
        for (const auto& [area, cursor] : renderer->cursorRects()) {
            if (area.contains(cursorPosition)) {
                setCursor(cursor);
                return;
            }
        }
    }
    unsetCursor();
}

void QuickTable::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        // The scroller's width follows the style.
        layoutColumns();
    }
}

} // namespace quantelo
