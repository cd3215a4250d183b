/*
 * Shows a check list in a menu and sums up its selection as the title of the pop-up.
 * showCheckTable builds the menu and the list; each report of the list comes back through
 * checkedListChanged, which stores the keys, rewrites the title and then tells the owner's
 * delegate. setValues writes the title into the current entry, which showCheckTable creates.
 */
#include "controls/inputs/CheckedPopUpButton.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QMenu>
#include <QStringList>
#include <QWidgetAction>

#include <algorithm>

namespace quantelo {

CheckedPopUpButton::CheckedPopUpButton(QWidget* parent)
    : KXPopUpButton(parent),
      titleSome(QString::fromStdString(localized("PopupMultiCkeckBox.defaultTitleSome"))),
      titleNo(QString::fromStdString(localized("PopupMultiCkeckBox.defaultTitleNo"))),
      titleAll(QString::fromStdString(localized("PopupMultiCkeckBox.defaultTitleAll"))) {}

CheckedPopUpButton::~CheckedPopUpButton() = default;

QString CheckedPopUpButton::titleFor(const SelectorObjects& choices) const {
    const auto checked =
        std::count_if(choices.begin(), choices.end(), [](const auto& c) { return c->selected; });
    if (titleType == CheckedPopUpButtonTitleType::allItems) {
        QStringList titles;
        for (const auto& choice : choices) {
            if (choice->selected) {
                titles << QString::fromStdString(choice->title);
            }
        }
        return titles.isEmpty() ? titleNo : titles.join(QStringLiteral(", "));
    }
    const auto count = std::ssize(choices);
    if (count == 0 || (count == 1 && choices.front()->title.empty())) {
        return titleNo;
    }
    // Tested before the all case, so a list of one checked choice shows that choice's title
    // instead of titleAll.
    if (checked == 1) {
        const auto one =
            std::find_if(choices.begin(), choices.end(), [](const auto& c) { return c->selected; });
        return QString::fromStdString((*one)->title);
    }
    if (checked == 0) {
        return titleNo;
    }
    if (checked == count) {
        return titleAll;
    }
    // Two of five checked puts "2/5" in place of "%@". replace changes its own string, so it runs
    // on a copy and titleSome keeps its mark.
    return QString(titleSome).replace(QStringLiteral("%@"), QStringLiteral("%1/%2").arg(checked).arg(count));
}

void CheckedPopUpButton::setValues(const SelectorObjects& choices) {
    if (currentIndex() < 0) {
        return;
    }
    setItemText(currentIndex(), titleFor(choices));
}

void CheckedPopUpButton::showCheckTable(const SelectorObjects& choices) {
    delete menu_;
    menu_ = new QMenu(this);
    clear();
    // The entry must exist before make runs: make reports the selection at once, and setValues
    // writes nothing without a current entry.
    addItem(QString());
    const int listWidth = width() + 10;
    auto* list = CheckBoxTableView::make(choices, this, tableType, constantWidth, listWidth);
    if (list->width() < list->requiredWidth() && !constantWidth) {
        list->resize(list->requiredWidth(), list->height());
    }
    list->setFixedSize(list->size());
    list->setObjectName(QStringLiteral("chBoxTableViewID"));
    auto* item = new QWidgetAction(menu_);
    // The action owns the list and the menu owns the action, so deleting menu_ on the next call
    // also deletes this list.
    item->setDefaultWidget(list);
    menu_->addAction(item);
    checkTable_ = list;
}

void CheckedPopUpButton::checkedListChanged(const SelectorObjects& choices,
                                            const std::vector<std::string>& keys) {
    selectedKeys = keys;
    setValues(choices);
    // The new keys and title are already in place when the owner hears of the change.
    if (CheckedPopUpButtonDelegate* delegate = delegate_.get()) {
        delegate->selectionChanged(*this, keys);
    }
    if (values.size() == selectedKeys.size()) {
        setAccessibleName(QStringLiteral("isAll"));
    } else {
        QStringList quoted;
        for (const auto& key : selectedKeys) {
            quoted << QStringLiteral("\"%1\"").arg(QString::fromStdString(key));
        }
        setAccessibleName(QStringLiteral("[%1]").arg(quoted.join(QStringLiteral(", "))));
    }
}

void CheckedPopUpButton::showPopup() {
    if (menu_ == nullptr) {
        return;
    }
    // exec returns only once the menu has closed; clicks made meanwhile are reported as they
    // happen.
    menu_->exec(mapToGlobal(QPoint(0, height())));
    hidePopup();
}

} // namespace quantelo
