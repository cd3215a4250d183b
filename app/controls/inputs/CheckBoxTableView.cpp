/*
 * Builds a scrolling column of check boxes and keeps three things in step: the boxes, the
 * select-all box and the `selected` flags of the choices. make fills the list once; after that a
 * click enters through toggleAll or checkBoxClicked, and both end in commitSelection, which writes
 * the flags and tells the delegate. Boxes and choices are matched by position, so checkBoxViews_
 * and values_ must keep the same order.
 */
#include "controls/inputs/CheckBoxTableView.h"

#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {
namespace {

constexpr int kCheckListMaxRows = 8;
constexpr int kCheckListWidthPadding = 15;

} // namespace

CheckBoxTableView::CheckBoxTableView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    checkBoxAll_ = new QCheckBox(this);
    checkBoxAll_->setTristate(true);
    // 24 here and 1 for the separator make up the kAllPartHeight that make adds to the height.
    checkBoxAll_->setFixedHeight(kAllPartHeight - 1);
    checkBoxAll_->setContentsMargins(8, 0, 0, 0);
    separator_ = new QFrame(this);
    separator_->setFixedHeight(1);
    separator_->setAutoFillBackground(true);
    QPalette grey = separator_->palette();
    grey.setColor(QPalette::Window, QColor(Qt::gray));
    separator_->setPalette(grey);
    tableView_ = new QScrollArea(this);
    tableView_->setFrameShape(QFrame::NoFrame);
    tableView_->setWidgetResizable(true);
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rows_ = new QWidget;
    auto* rowLayout = new QVBoxLayout(rows_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addStretch();
    tableView_->setWidget(rows_);
    layout->addWidget(checkBoxAll_);
    layout->addWidget(separator_);
    layout->addWidget(tableView_, 1);
    // clicked comes from user clicks, not from setChecked or setCheckState, so the handlers can
    // change boxes without calling themselves again.
    connect(checkBoxAll_, &QCheckBox::clicked, this, [this] { toggleAll(); });
}

CheckBoxTableView* CheckBoxTableView::make(const SelectorObjects& values, QObject* delegate,
                                           CheckBoxTableViewType type, bool styledTitles, int width,
                                           QWidget* parent) {
    const bool collapsed = values.size() == 1 && values.front()->title.empty();
    // Twelve choices count as 8 rows, 160 high, or 185 with the select-all part; further rows are
    // reached by scrolling.
    int height = collapsed ? 0 : int(std::min<std::size_t>(values.size(), kCheckListMaxRows)) * kRowHeight;
    if (type == CheckBoxTableViewType::all) {
        height += kAllPartHeight;
    }
    auto* list = new CheckBoxTableView(parent);
    list->setGeometry(2, 0, width, height);
    list->type_ = type;
    if (type != CheckBoxTableViewType::all) {
        list->checkBoxAll_->hide();
        list->separator_->hide();
    }
    // The delegate, the values and the boxes made below must all be in place before the closing
    // syncAllState, which already reports the selection.
    list->delegate_.reset(delegate);
    list->values_ = values;
    list->checkBoxAll_->setText(QString::fromStdString(localized("PopupMultiCkeckBox.All")));
    list->checkBoxAll_->setObjectName(QStringLiteral("checkBoxAllItemID"));

    auto* rowLayout = static_cast<QVBoxLayout*>(list->rows_->layout());
    for (const auto& value : values) {
        auto* box = new QCheckBox(QString::fromStdString(value->title), list->rows_);
        box->setChecked(value->selected);
        if (styledTitles) {
            box->setFont(Font::regularText());
            QPalette text = box->palette();
            text.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
            box->setPalette(text);
        }
        box->setObjectName(QStringLiteral("checkBoxItemID"));
        box->setAccessibleName(QStringLiteral("checkBox") + QString::fromStdString(value->key));
        // A row with an empty title collapses, and takes the separator with it.
        if (value->title.empty()) {
            box->setFixedHeight(0);
            list->separator_->hide();
        } else {
            box->setFixedHeight(kRowHeight);
        }
        // count() - 1 is the place just before the stretch, so rows keep the order of the choices
        // and short lists stay at the top.
        rowLayout->insertWidget(rowLayout->count() - 1, box);
        connect(box, &QCheckBox::clicked, list, [list, box] { list->checkBoxClicked(box); });
        list->checkBoxViews_.push_back(box);
    }
    list->syncAllState();
    return list;
}

int CheckBoxTableView::requiredWidth() const {
    int widest = 0;
    for (QCheckBox* box : checkBoxViews_) {
        widest = std::max(widest, box->sizeHint().width());
    }
    return widest + kCheckListWidthPadding;
}

void CheckBoxTableView::commitSelection() {
    // The keys follow the order of the choices, not the order of the clicks.
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < values_.size() && i < checkBoxViews_.size(); ++i) {
        values_[i]->selected = checkBoxViews_[i]->isChecked();
        if (values_[i]->selected) {
            keys.push_back(values_[i]->key);
        }
    }
    if (CheckedListDelegate* delegate = delegate_.get()) {
        delegate->checkedListChanged(values_, keys);
    }
}

void CheckBoxTableView::toggleAll() {
    // Qt moves a tristate box from unchecked to partially checked on a click, so without this step
    // that click would read as off and uncheck every box.
    if (checkBoxAll_->checkState() == Qt::PartiallyChecked) {
        checkBoxAll_->setCheckState(Qt::Checked);
    }
    const bool on = checkBoxAll_->checkState() == Qt::Checked;
    for (QCheckBox* box : checkBoxViews_) {
        box->setChecked(on);
        box->setAccessibleDescription(QString::number(on ? 1 : 0));
    }
    // With atLeastOne the last box stays checked even when everything would go.
    if (!on && type_ == CheckBoxTableViewType::atLeastOne && !checkBoxViews_.empty()) {
        // Of three checked boxes only the third remains on, and the select-all box becomes mixed.
        // syncAllState commits by itself, hence the return before the second commitSelection.
        checkBoxViews_.back()->setChecked(true);
        syncAllState();
        return;
    }
    checkBoxAll_->setAccessibleDescription(
        QString::number(checkBoxAll_->checkState() == Qt::Checked ? 1 : 0));
    commitSelection();
}

void CheckBoxTableView::checkBoxClicked(QCheckBox* box) {
    if (type_ == CheckBoxTableViewType::atLeastOne &&
        std::none_of(checkBoxViews_.begin(), checkBoxViews_.end(),
                     [](QCheckBox* b) { return b->isChecked(); })) {
        // The clicked box was the last one on, so it goes back on before the flags are written;
        // the delegate gets no empty selection from this click.
        box->setChecked(true);
    }
    box->setAccessibleDescription(QString::number(box->isChecked() ? 1 : 0));
    syncAllState();
}

void CheckBoxTableView::syncAllState() {
    const auto on = std::count_if(checkBoxViews_.begin(), checkBoxViews_.end(),
                                  [](QCheckBox* b) { return b->isChecked(); });
    const auto all = std::ssize(checkBoxViews_);
    // Two of three on gives mixed. With no boxes both counts are 0 and the first test wins, so an
    // empty list shows as checked.
    checkBoxAll_->setCheckState(on == all ? Qt::Checked : on == 0 ? Qt::Unchecked : Qt::PartiallyChecked);
    commitSelection();
}

} // namespace quantelo
