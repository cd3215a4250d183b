/*
 * Builds one widget per property kind, fills it from the property and then routes the user's
 * changes back. The way back is a small link object, or a lambda for dates, that locks a weak
 * pointer at each report, so a report that comes after the property is gone is dropped. Links are
 * children of the widget they serve and go away with it. The makers downcast with static_cast, so
 * the caller must pass a property of the matching kind.
 */
#include "properties/editors/EntryKindEditors.h"

#include "controls/inputs/CheckedPopUpButton.h"
#include "controls/pickers/DatePickerControl.h"
#include "controls/views/InfoImage.h"
#include "controls/views/InfoView.h"
#include "properties/editors/ButtonsControl.h"
#include "properties/editors/InputFieldControl.h"
#include "properties/editors/WeakKind.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/kinds/DateTimePickerDynProperty.h"
#include "properties/kinds/InputFieldDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"

#include <QHBoxLayout>
#include <QObject>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include <memory>

namespace quantelo {

namespace {

// The suffix tells apart the parts of one editor: key "start" with "_tooltip" gives
// "start_tooltip". Without a key the name is the suffix alone, which is empty for a main part.
QString entryEditorName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

// One string serves both lookups by object name and accessibility tools. A null part is skipped,
// so callers may pass a child that was not built.
void nameEntryPart(QWidget* part, const QString& name) {
    if (part != nullptr) {
        part->setObjectName(name);
        part->setAccessibleName(name);
    }
}

// The cast drops any fraction, so 22.8 becomes 22.
int entryEditorHeight(const DynProperty& property) { return static_cast<int>(property.height); }

// Hands the keys the user ticks to the multi-select property.
class MultiselectPropertyLink final : public QObject, public CheckedPopUpButtonDelegate {
public:
    MultiselectPropertyLink(std::weak_ptr<MultiselectDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    // The reported keys replace the property's whole value. The locked pointer keeps the property
    // alive until setValue returns, even if that call releases its last other owner.
    void selectionChanged(CheckedPopUpButton& /*popUp*/, const std::vector<std::string>& keys) override {
        if (auto owner = property_.lock()) {
            owner->setValue(keys);
        }
    }

private:
    std::weak_ptr<MultiselectDynProperty> property_;
};

// Keeps "not given" apart from "given but empty": no text stays nullopt, while "" becomes an empty
// QString.
std::optional<QString> entryText(const std::optional<std::string>& text) {
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

// Hands the clicks of a buttons row to its property.
class ButtonsPropertyLink final : public QObject, public ButtonsControlDelegate {
public:
    ButtonsPropertyLink(std::weak_ptr<ButtonsDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void leftClicked() override {
        if (auto owner = property_.lock()) {
            owner->leftClicked();
        }
    }
    void rightClicked() override {
        if (auto owner = property_.lock()) {
            owner->rightClicked();
        }
    }

private:
    std::weak_ptr<ButtonsDynProperty> property_;
};

// Hands the texts an input field accepts to its property.
class InputFieldPropertyLink final : public QObject, public InputFieldControlDelegate {
public:
    InputFieldPropertyLink(std::weak_ptr<InputFieldDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    // The text leaves Qt as UTF-8, so its byte length can exceed its number of characters: "é"
    // takes two bytes.
    void inputFieldDidChange(const QString& text) override {
        if (auto owner = property_.lock()) {
            owner->inputFieldDidChange(text.toStdString());
        }
    }

private:
    std::weak_ptr<InputFieldDynProperty> property_;
};

} // namespace

QWidget* makeMultiselectEditor(DynProperty& property) {
    auto& kind = static_cast<MultiselectDynProperty&>(property);
    auto* popUp = new CheckedPopUpButton;
    // The width of 185 is only a starting size that a layout may change; the height is pinned by
    // the next call.
    popUp->resize(185, entryEditorHeight(property));
    popUp->setFixedHeight(entryEditorHeight(property));
    popUp->titleType = CheckedPopUpButtonTitleType::allItems;
    popUp->tableType = kind.tableType;
    popUp->values = kind.items;
    popUp->showCheckTable(kind.items);
    popUp->setValues(kind.items);
    nameEntryPart(popUp, entryEditorName(property, ""));
    // Joined after the list is built: the list's first report is the items'
    // own selection, which would drop a kept key that names no item.
    popUp->setDelegate(new MultiselectPropertyLink(weakKind<MultiselectDynProperty>(property), popUp));
    return popUp;
}

// The key goes to the control's constructor, an empty string when there is none, instead of being
// set through nameEntryPart. The property's height is not used here.
QWidget* makeButtonsEditor(DynProperty& property) {
    auto& kind = static_cast<ButtonsDynProperty&>(property);
    auto* control = new ButtonsControl(QString::fromStdString(property.key.value_or(std::string{})),
                                       entryText(kind.leftTooltip), entryText(kind.leftButtonName),
                                       entryText(kind.rightButtonName));
    control->setDelegate(new ButtonsPropertyLink(weakKind<ButtonsDynProperty>(property), control));
    return control;
}

// Returns the surrounding row, not the picker itself; showDateTimePickerValue relies on this when
// it searches the row's children.
QWidget* makeDateTimePickerEditor(DynProperty& property) {
    auto& kind = static_cast<DateTimePickerDynProperty&>(property);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(10);
    // Without a tooltip no icon is made, and the picker follows the leading gap directly.
    if (kind.infoTooltip) {
        auto* icon = new InfoView(row);
        constexpr int side = 16;
        icon->setFixedSize(side, side);
        icon->setPixmap(QPixmap::fromImage(
            sharedInfoImage().scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        icon->infoViewText = QString::fromStdString(*kind.infoTooltip);
        nameEntryPart(icon, entryEditorName(property, "_tooltip"));
        layout->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto* control = new DatePickerControl(QRect(0, 0, 120, entryEditorHeight(property)), row);
    control->datePickerElements = DatePickerElement::yearMonthDay | DatePickerElement::hourMinute;
    control->setToday(kind.needMinDate);
    // This overrides the property's height passed in the frame above: the layout keeps the control
    // at 20 whatever that height is.
    control->setFixedHeight(20);
    control->setMinimumWidth(120);
    if (control->datePicker != nullptr) {
        // Shown before the signal is connected, so filling in the stored value is not taken for a
        // date proposed by the user.
        control->setDateValue(kind.value());
        nameEntryPart(control->datePicker, entryEditorName(property, ""));
        const auto weak = weakKind<DateTimePickerDynProperty>(property);
        // The control is the context object, so the connection ends with it and the lambda's raw
        // pointer is not used afterwards. The picker's reading is converted by momentOfReading
        // before the property judges it.
        QObject::connect(control->datePicker, &QDateTimeEdit::dateTimeChanged, control,
                         [weak, control](const QDateTime& reading) {
                             if (auto owner = weak.lock()) {
                                 owner->validateProposedDate(control->momentOfReading(reading));
                             }
                         });
    }
    layout->addWidget(control, 1, Qt::AlignVCenter);
    return row;
}

// Expects the row built by makeDateTimePickerEditor: findChild looks at descendants only, so
// passing the DatePickerControl itself would not find it.
void showDateTimePickerValue(DynProperty& property, QWidget& editor) {
    auto* control = editor.findChild<DatePickerControl*>();
    if (control != nullptr && control->datePicker != nullptr) {
        // dateTimeChanged fires for changes made by code too; unblocked, it would send the
        // property's own value back through validateProposedDate.
        const QSignalBlocker blocker(control->datePicker);
        control->setDateValue(static_cast<DateTimePickerDynProperty&>(property).value());
    }
}

// The starting text goes in through the constructor, before a delegate is set, so it is not
// reported back to the property.
QWidget* makeInputFieldEditor(DynProperty& property) {
    auto& kind = static_cast<InputFieldDynProperty&>(property);
    auto* control = new InputFieldControl(QString::fromStdString(kind.value()), nullptr);
    control->setDelegate(new InputFieldPropertyLink(weakKind<InputFieldDynProperty>(property), control));
    control->maxSymbols = kind.maxSymbols;
    control->shouldTrim = kind.shouldTrim;
    // The control and its inner text box need different names: key "note" gives "note_field" for
    // the control and "noteAlertField" for the box.
    nameEntryPart(control, entryEditorName(property, "_field"));
    nameEntryPart(control->field(), entryEditorName(property, "AlertField"));
    return control;
}

} // namespace quantelo
