#include "chart/indicators/lookup/IndicatorLookupViewController.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorsBox.h"
#include "chart/view/Chart.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/highlight/SearchTextHighlight.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "tables/small/KXOutlineView.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace quantelo {

namespace {

QString text(const char* key) { return QString::fromStdString(localized(key)); }

std::string upper(const std::string& value) { return QString::fromStdString(value).toUpper().toStdString(); }

} // namespace

IndicatorLookupViewController::IndicatorLookupViewController(Chart* chart, PropertyManager* manager,
                                                             std::vector<std::string> forbidden,
                                                             QWidget* parent, Scheduler scheduler)
    : QDialog(parent), chart(chart), manager_(manager),
      queue_(std::make_shared<SerialQueue>("com.indicatorsLookup.queue")), scheduler_(std::move(scheduler)) {
    assertOnMainThread();
    if (!scheduler_) {
        const std::weak_ptr<SerialQueue> queue = queue_;
        scheduler_ = [queue](std::chrono::milliseconds delay, Task task) {
            if (const auto target = queue.lock()) {
                target->after(delay, std::move(task));
            }
        };
    }
    // The texts the jobs match, read here on the main thread.
    auto entries = std::make_shared<std::vector<Entry>>();
    for (const std::string& key : IndicatorsBox::availableIndicatorKeys(forbidden)) {
        const std::optional<EIndicatorType> group = IndicatorsBox::groupOfKey(key);
        if (!group || !IndicatorsBox::canCreate(key)) {
            continue;
        }
        entries->push_back(
            {key, *group, upper(localized(key)), upper(localized(IndicatorsBox::descriptionKeyOf(key)))});
    }
    entries_ = std::move(entries);

    setModal(true);
    setWindowTitle(text("chart.indicators"));
    setAccessibleName(windowTitle() + QStringLiteral("_windowID"));
    setObjectName(QStringLiteral("IndicatorLookup"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    filterView = new FilterView(this);
    filterView->setDelegate(this);
    filterView->buttonsView()->hide();
    filterView->searchField()->setObjectName(QStringLiteral("IndicatorsFilterField"));
    filterView->searchField()->setAccessibleName(QStringLiteral("IndicatorsFilterField"));
    layout->addWidget(filterView);

    outlineView = new KXOutlineView(this);
    outlineView->useNativeFont = true;
    outlineView->outlineView()->setHeaderHidden(true);
    outlineView->outlineView()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (EmptyContentView* cover = outlineView->emptyContentView()) {
        cover->emptyLabel()->setText(text("indicators.NoAccountsToDisplay"));
    }
    layout->addWidget(outlineView, 1);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    addButton = new QPushButton(this);
    addButton->setObjectName(QStringLiteral("IndicatorsAddBtn"));
    addButton->setAccessibleName(QStringLiteral("IndicatorsAddBtn"));
    addButton->setMinimumWidth(70);
    bottom->addWidget(addButton);
    layout->addLayout(bottom);
    resize(360, 440);

    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.darkBackgroundColor());
    setPalette(palette);
    setAutoFillBackground(true);

    connect(filterView->searchField(), &QLineEdit::textChanged, this, [this] { filterTextChanged(); });
    connect(addButton, &QPushButton::clicked, this, [this] { addButtonAction(); });
    outlineView->setDelegate(this, this);
    updateAddButton();
    filterTextChanged();
}

IndicatorLookupViewController::~IndicatorLookupViewController() {
    if (outlineView) {
        outlineView->setDelegate(nullptr, nullptr);
    }
}

std::string IndicatorLookupViewController::filterString() const {
    MutexLock lock(filter_->mutex);
    return filter_->text;
}

void IndicatorLookupViewController::filterTextChanged() {
    assertOnMainThread();
    const std::string carried = filterView->searchField()->text().toUpper().toStdString();
    {
        MutexLock lock(filter_->mutex);
        filter_->text = carried;
    }
    scheduleFiltering();
}

void IndicatorLookupViewController::scheduleFiltering() {
    const std::string carried = filterString();
    const std::weak_ptr<FilterState> state = filter_;
    const std::shared_ptr<const std::vector<Entry>> entries = entries_;
    const QPointer<IndicatorLookupViewController> self(this);
    scheduler_(filterDelay, [state, entries, carried, self] {
        const std::shared_ptr<FilterState> filter = state.lock();
        if (!filter) {
            return;
        }
        {
            MutexLock lock(filter->mutex);
            if (filter->text != carried) {
                return;
            }
        }
        auto matches = match(*entries, carried);
        MainQueue::async([self, matches = std::move(matches)] {
            if (self) {
                self->showMatches(matches);
            }
        });
    });
}

std::vector<std::pair<EIndicatorType, std::vector<std::string>>>
IndicatorLookupViewController::match(const std::vector<Entry>& entries, const std::string& text) {
    std::map<EIndicatorType, std::vector<std::string>> groups;
    std::vector<EIndicatorType> order;
    for (const Entry& entry : entries) {
        if (!text.empty() && entry.name.find(text) == std::string::npos &&
            entry.description.find(text) == std::string::npos) {
            continue;
        }
        if (groups.count(entry.group) == 0) {
            order.push_back(entry.group);
        }
        groups[entry.group].push_back(entry.key);
    }
    std::vector<std::pair<EIndicatorType, std::vector<std::string>>> sorted;
    for (const EIndicatorType group : order) {
        sorted.emplace_back(group, std::move(groups[group]));
    }
    return sorted;
}

void IndicatorLookupViewController::showMatches(
    const std::vector<std::pair<EIndicatorType, std::vector<std::string>>>& matches) {
    assertOnMainThread();
    ++filteringsRun_;
    std::vector<std::shared_ptr<FilteredIndicatorsGroup>> groups;
    for (const auto& [type, keys] : matches) {
        auto group = std::make_shared<FilteredIndicatorsGroup>();
        group->indicatorType = type;
        for (const std::string& key : keys) {
            if (std::shared_ptr<BaseIndicator> made = IndicatorsBox::createIndicator(key, manager_)) {
                group->indicators.push_back(std::move(made));
            }
        }
        if (!group->indicators.empty()) {
            groups.push_back(std::move(group));
        }
    }
    // By the groups' names, plain comparison (case-sensitive).
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return localizedName(*a->indicatorType).toStdString() <
               localizedName(*b->indicatorType).toStdString();
    });
    indicatorGroups = std::move(groups);
    selectedIndicators.clear();
    outlineView->reloadData();
    for (const auto& group : indicatorGroups) {
        outlineView->expandItem(group.get());
    }
    updateAddButton();
}

void IndicatorLookupViewController::updateAddButton() {
    QString title = text("panel.SymbolLookupDropDownForm.Add");
    if (!selectedIndicators.empty()) {
        title += QStringLiteral(" [%1]").arg(selectedIndicators.size());
    }
    addButton->setText(title);
    addButton->setEnabled(!selectedIndicators.empty());
}

void IndicatorLookupViewController::add(const std::vector<std::shared_ptr<BaseIndicator>>& indicators) {
    if (chart) {
        for (const auto& indicator : indicators) {
            chart->addIndicator(indicator);
        }
    }
    accept();
}

void IndicatorLookupViewController::addButtonAction() { add(selectedIndicators); }

FilteredIndicatorsGroup* IndicatorLookupViewController::groupOf(OutlineItem item) const {
    for (const auto& group : indicatorGroups) {
        if (group.get() == item) {
            return group.get();
        }
    }
    return nullptr;
}

BaseIndicator* IndicatorLookupViewController::indicatorOf(OutlineItem item) const {
    if (item == nullptr || groupOf(item) != nullptr) {
        return nullptr;
    }
    return static_cast<BaseIndicator*>(item);
}

bool IndicatorLookupViewController::outlineShouldSelectItem(KXOutlineView&, OutlineItem item) {
    return indicatorOf(item) != nullptr;
}

void IndicatorLookupViewController::outlineSelectionDidChange(KXOutlineView& view) {
    selectedIndicators.clear();
    for (const OutlineItem item : view.selectedItems()) {
        if (BaseIndicator* indicator = indicatorOf(item)) {
            for (const auto& group : indicatorGroups) {
                for (const auto& candidate : group->indicators) {
                    if (candidate.get() == indicator) {
                        selectedIndicators.push_back(candidate);
                    }
                }
            }
        }
    }
    updateAddButton();
}

int IndicatorLookupViewController::outlineNumberOfChildren(KXOutlineView&, OutlineItem item) {
    if (item == nullptr) {
        return static_cast<int>(indicatorGroups.size());
    }
    if (const FilteredIndicatorsGroup* group = groupOf(item)) {
        return static_cast<int>(group->indicators.size());
    }
    return 0;
}

OutlineItem IndicatorLookupViewController::outlineChild(KXOutlineView&, int index, OutlineItem parent) {
    if (const FilteredIndicatorsGroup* group = groupOf(parent)) {
        return index >= 0 && index < static_cast<int>(group->indicators.size())
                   ? group->indicators[static_cast<std::size_t>(index)].get()
                   : nullptr;
    }
    return index >= 0 && index < static_cast<int>(indicatorGroups.size())
               ? indicatorGroups[static_cast<std::size_t>(index)].get()
               : nullptr;
}

bool IndicatorLookupViewController::outlineIsItemExpandable(KXOutlineView&, OutlineItem item) {
    return groupOf(item) != nullptr;
}

QWidget* IndicatorLookupViewController::outlineViewForItem(KXOutlineView&, ColumnItem*, OutlineItem item) {
    if (groupOf(item) != nullptr) {
        auto* label = new QLabel();
        label->setObjectName(QStringLiteral("boldTextField"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        return label;
    }
    auto* label = new HighlightedLabel();
    label->setObjectName(QStringLiteral("indicatorCell"));
    return label;
}

void IndicatorLookupViewController::outlineWillDisplayView(KXOutlineView&, QWidget* cellView, ColumnItem*,
                                                           OutlineItem item) {
    if (const FilteredIndicatorsGroup* group = groupOf(item)) {
        if (auto* label = qobject_cast<QLabel*>(cellView)) {
            label->setText(QStringLiteral("%1  (%2)")
                               .arg(localizedName(*group->indicatorType))
                               .arg(group->indicators.size()));
        }
        return;
    }
    const BaseIndicator* indicator = indicatorOf(item);
    auto* label = qobject_cast<HighlightedLabel*>(cellView);
    if (indicator == nullptr || label == nullptr) {
        return;
    }
    label->setHighlightedText(highlightedTitle(QString::fromStdString(localized(indicator->nameKey())),
                                               QString::fromStdString(localized(indicator->descriptionKey())),
                                               filterView->searchField()->text()));
}

void IndicatorLookupViewController::outlineDoubleClicked(KXOutlineView&, OutlineItem item) {
    BaseIndicator* indicator = indicatorOf(item);
    if (indicator == nullptr) {
        return;
    }
    for (const auto& group : indicatorGroups) {
        for (const auto& candidate : group->indicators) {
            if (candidate.get() == indicator) {
                add({candidate});
                return;
            }
        }
    }
}

double IndicatorLookupViewController::outlineHeightOfRow(KXOutlineView&, OutlineItem) { return 0; }

void openIndicatorLookup(Chart& chart, PropertyManager* manager, const std::vector<std::string>& forbidden,
                         QWidget* parent) {
    IndicatorLookupViewController lookup(&chart, manager, forbidden, parent);
    lookup.exec();
}

} // namespace quantelo
