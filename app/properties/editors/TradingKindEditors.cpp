/*
 * Builds the editor widgets for pop-up, integer pop-up, order type and two-choice rows. A maker
 * fills a fresh control from the row, selects the current value and attaches a small relay object
 * that carries the user's picks back; the show functions go the other way and put a row's value
 * into an existing editor. The relay is a child of its control and holds the row weakly, so an
 * open editor does not keep its row alive. The static casts rest on the caller passing a property
 * of the matching class.
 */
#include "properties/editors/TradingKindEditors.h"

#include "controls/inputs/DoubleRadioBox.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "properties/editors/PopUpControl.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPixmap>
#include <QRadioButton>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

namespace {

// Carries a pop-up control's picks to its integer pop-up row, while the row lives.
class IntPopUpRowRelay : public QObject, public PopUpControlDelegate {
public:
    IntPopUpRowRelay(std::weak_ptr<DynProperty> row, QObject* parent)
        : QObject(parent), row_(std::move(row)) {}

    void popUpControlDidSelect(PopUpControl&, int index) override {
        // The result is null once the row is gone or when it is of another kind, and the pick is
        // then dropped. index is a position in the list, not the item's number.
        if (auto owner = std::dynamic_pointer_cast<IntPopUpDynProperty>(row_.lock())) {
            owner->userChose(index);
        }
    }

private:
    std::weak_ptr<DynProperty> row_;
};

// Carries a pop-up control's picks to its pop-up row, while the row lives.
class PopUpRowRelay : public QObject, public PopUpControlDelegate {
public:
    PopUpRowRelay(std::weak_ptr<DynProperty> row, QObject* parent) : QObject(parent), row_(std::move(row)) {}

    void popUpControlDidSelect(PopUpControl&, int index) override {
        if (auto owner = std::dynamic_pointer_cast<PopUpDynProperty>(row_.lock())) {
            owner->userChose(index);
        }
    }

private:
    std::weak_ptr<DynProperty> row_;
};

// The information icon's picture, loaded once.
const QPixmap& orderTypeInfoIcon() {
    // A function-local static is built on the first call, not at program start, where no
    // QGuiApplication exists yet for QPixmap.
    static const QPixmap icon = QPixmap::fromImage(namedImage(QStringLiteral("infoIconDark")));
    return icon;
}

} // namespace

QWidget* makePopUpEditor(DynProperty& property) {
    auto& row = static_cast<PopUpDynProperty&>(property);
    auto* control = new PopUpControl(row.items, {}, QRect(0, 0, 165, static_cast<int>(row.height)));
    if (auto* list = qobject_cast<QListView*>(control->popUpButton->view())) {
        // Hidden items are only left out of the drop-down list. They keep their positions, so the
        // value and the picked index still count through all of row.items.
        for (const int hidden : row.hiddenItems) {
            list->setRowHidden(hidden, true);
        }
    }
    // Selected before the delegate is set, so this first selection cannot reach the row as a pick
    // by the user.
    control->selectIndex(row.value());
    // The control, as parent, deletes the relay. weak_from_this is empty unless a shared_ptr owns
    // the row, and picks would then go nowhere.
    control->delegate = new PopUpRowRelay(row.weak_from_this(), control);
    control->popUpButton->setObjectName(QString::fromStdString(row.key.value_or("")));
    control->popUpButton->setAccessibleName(control->popUpButton->objectName());
    return control;
}

void showPopUpValue(DynProperty& property, QWidget& editor) {
    if (auto* control = dynamic_cast<PopUpControl*>(&editor)) {
        control->selectIndex(static_cast<PopUpDynProperty&>(property).value());
    }
}

QWidget* makeIntPopUpEditor(DynProperty& property) {
    auto& row = static_cast<IntPopUpDynProperty&>(property);
    std::vector<std::string> titles;
    std::map<std::string, std::string> tooltips;
    titles.reserve(row.items.size());
    for (std::size_t i = 0; i < row.items.size(); ++i) {
        titles.push_back(row.items[i].second);
        // Tooltips are keyed by title and may be fewer than the items. Titles Day and Week with
        // tooltips "" and "7 days" give one entry, for Week; of two equal titles the first tooltip
        // stays.
        if (i < row.itemTooltips.size() && !row.itemTooltips[i].empty()) {
            tooltips.emplace(row.items[i].second, row.itemTooltips[i]);
        }
    }
    auto* control = new PopUpControl(titles, tooltips, QRect(0, 0, 165, static_cast<int>(row.height)));
    control->selectIndex(row.shownPosition());
    auto* relay = new IntPopUpRowRelay(row.weak_from_this(), control);
    control->delegate = relay;
    control->popUpButton->setObjectName(QString::fromStdString(row.key.value_or("")));
    control->popUpButton->setAccessibleName(control->popUpButton->objectName());
    return control;
}

void showIntPopUpValue(DynProperty& property, QWidget& editor) {
    auto& row = static_cast<IntPopUpDynProperty&>(property);
    auto* control = dynamic_cast<PopUpControl*>(&editor);
    if (control == nullptr) {
        return;
    }
    // The control counts positions while the row holds a number: with item numbers 0, 1 and 4, the
    // value 4 selects position 2.
    const auto it =
        std::find_if(row.items.begin(), row.items.end(),
                     [&row](const IntPopUpDynProperty::Item& item) { return item.first == row.value(); });
    control->selectIndex(static_cast<int>(it - row.items.begin()));
}

QWidget* makeOrderTypeEditor(DynProperty& property) {
    auto& row = static_cast<OrderTypeDynProperty&>(property);
    QWidget* control = makeIntPopUpEditor(row);
    // The note belongs to an order type only: a leverage of 100 or an alert's
    // choice of that value is no stop limit.
    if (!row.marksStopLimitInsteadStop) {
        return control;
    }
    auto* icon = new QLabel(control);
    icon->setObjectName(QStringLiteral("infoView"));
    icon->setFixedSize(16, 16);
    icon->setPixmap(orderTypeInfoIcon());
    icon->setToolTip(
        QString::fromStdString(localized("general.settings.trading.stopLimitInsteadStopMessage")));
    row.infoView = icon;
    // The editor becomes the row's only after the maker returns: place the
    // icon for the value now from the control itself.
    auto* popUp = static_cast<PopUpControl*>(control);
    if (row.value() == OrderTypeDynProperty::kInfoValue && popUp->popUpButton) {
        const QComboBox& button = *popUp->popUpButton;
        // Placed 10 pixels past the width of the shown text: a text 80 pixels wide puts the icon
        // at x = 90, 3 from the top.
        icon->move(button.fontMetrics().horizontalAdvance(button.currentText()) + 10, 3);
        icon->show();
    } else {
        // Hidden explicitly, because a child left alone would appear together with its parent.
        icon->hide();
    }
    return control;
}

namespace {

// Hands a two-choice box's clicks to its property.
class DoubleRadioBoxPropertyLink final : public QObject, public DoubleRadioBoxDelegate {
public:
    DoubleRadioBoxPropertyLink(std::weak_ptr<DynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void doubleRadioBoxChanged(bool isLeft) override {
        // The cast is unchecked: the link is created only in makeDoubleRadioBoxEditor, for a
        // DoubleRadioBoxProperty.
        if (auto owner = std::static_pointer_cast<DoubleRadioBoxProperty>(property_.lock())) {
            owner->sideClicked(isLeft);
        }
    }

private:
    std::weak_ptr<DynProperty> property_;
};

} // namespace

QWidget* makeDoubleRadioBoxEditor(DynProperty& property) {
    auto& row = static_cast<DoubleRadioBoxProperty&>(property);
    auto* box = new DoubleRadioBox(QString::fromStdString(row.leftButtonName),
                                   QString::fromStdString(row.rightButtonName));
    box->setIsLeft(row.value());
    box->setSideDelegate(new DoubleRadioBoxPropertyLink(row.weak_from_this(), box));
    const QString key = QString::fromStdString(row.key.value_or(""));
    // A key "side" names the buttons side_left and side_right; without a key they are _left and
    // _right.
    box->leftButton->setObjectName(key + "_left");
    box->leftButton->setAccessibleName(key + "_left");
    box->rightButton->setObjectName(key + "_right");
    box->rightButton->setAccessibleName(key + "_right");
    return box;
}

} // namespace quantelo
