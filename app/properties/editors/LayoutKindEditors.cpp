/*
 * Builds the widgets that edit a property and, for some kinds, writes a changed value back into
 * them. A maker reads the property's value into a new control, then attaches a small link object
 * or a lambda that carries user changes back. Links are children of their control and hold the
 * property weakly, so an editor may outlive its property and its reports then go nowhere. The
 * casts to the concrete kind are unchecked, so each function must be given a property of its own
 * kind.
 */
#include "properties/editors/LayoutKindEditors.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/CustomStepper.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "controls/pickers/TimePicker.h"
#include "properties/editors/ColorWell.h"
#include "properties/editors/DynPropertyTableView.h"
#include "properties/editors/FontControl.h"
#include "properties/editors/KXColorWell.h"
#include "properties/editors/LineStyleControl.h"
#include "properties/editors/PropertyTable.h"
#include "properties/editors/WeakKind.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/kinds/TableDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>

#include <memory>

namespace quantelo {

namespace {

// A key "line" with the suffix "_color" gives "line_color"; a property without a key gives the
// suffix alone.
QString editorName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

// Accepts null, so callers can pass the optional parts of a control without checking them first.
// The same text serves lookup by object name and accessibility tools.
void nameEditorPart(QWidget* part, const QString& name) {
    if (part != nullptr) {
        part->setObjectName(name);
        part->setAccessibleName(name);
    }
}

// Drops the fraction: a height of 22.7 gives 22.
int editorHeight(const DynProperty& property) { return static_cast<int>(property.height); }

// Hands the pens a line-style control makes to its property.
class LineStylePropertyLink final : public QObject, public LineStyleControlDelegate {
public:
    // The parent is the control that reports here. It deletes the link as its child, so the raw
    // delegate pointer the control holds needs no other owner.
    LineStylePropertyLink(std::weak_ptr<LineStyleDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void setPen(const Pen& pen) override {
        // The locked pointer keeps the property alive until the call returns, even if the change
        // makes its last other owner let go.
        if (auto owner = property_.lock()) {
            owner->setPen(pen);
        }
    }

private:
    std::weak_ptr<LineStyleDynProperty> property_;
};

// Hands the fonts a font control makes to its property.
class FontPropertyLink final : public QObject, public FontControlDelegate {
public:
    FontPropertyLink(std::weak_ptr<FontDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void setFontValue(const QFont& font) override {
        if (auto owner = property_.lock()) {
            owner->setValue(font);
        }
    }

private:
    std::weak_ptr<FontDynProperty> property_;
};

// A table property is its table's delegate and presenter.
class TablePropertyLink final : public QObject, public PropertyTableDelegate, public PropertyTablePresenter {
public:
    TablePropertyLink(std::weak_ptr<TableDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    std::shared_ptr<PropertyTableRecord> newValue(PropertyTable&) override {
        // With the property gone there is no record to add, and the table gets null.
        auto owner = property_.lock();
        return owner ? owner->newValue() : nullptr;
    }
    void valuesChanged(PropertyTable&, const PropertyTableRecords& records) override {
        if (auto owner = property_.lock()) {
            owner->valuesChanged(records);
        }
    }
    std::shared_ptr<DynProperty> propertyForValue(const std::shared_ptr<PropertyTableRecord>& record,
                                                  int row) override {
        // Null both when the property is gone and when the property itself returns none for the
        // record.
        auto owner = property_.lock();
        return owner ? owner->propertyForValue(record, row) : nullptr;
    }

private:
    std::weak_ptr<TableDynProperty> property_;
};

// The Tab-order table hands its new order to its property.
class RespondersPropertyLink final : public QObject, public DynPropertyTableViewDelegate {
public:
    RespondersPropertyLink(std::weak_ptr<RespondersDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void dynPropertiesDidReorder(DynPropertyTableView&, const DynPropertyList& properties) override {
        if (auto owner = property_.lock()) {
            owner->dynPropertiesDidReorder(properties);
        }
    }

private:
    std::weak_ptr<RespondersDynProperty> property_;
};

// The time bar reports each drag to its property.
class TimePickerPropertyLink final : public QObject, public TimePickerDelegate {
public:
    TimePickerPropertyLink(std::weak_ptr<TimePickerDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void timeRangeChanged(int hours1, int minutes1, int hours2, int minutes2) override {
        if (auto owner = property_.lock()) {
            owner->setTimes(hours1, minutes1, hours2, minutes2);
        }
    }

private:
    std::weak_ptr<TimePickerDynProperty> property_;
};

} // namespace

QWidget* makeLineStyleEditor(DynProperty& property) {
    auto& kind = static_cast<LineStyleDynProperty&>(property);
    auto* control = new LineStyleControl(kind.pen(), QRect(0, 0, 130, editorHeight(property)));
    // The control already shows the pen from its constructor, so attaching the link afterwards
    // means that only later changes reach the property.
    control->lineStyleDelegate = new LineStylePropertyLink(weakKind<LineStyleDynProperty>(property), control);
    if (control->color1) {
        nameEditorPart(control->color1->color, editorName(property, "_color"));
    }
    if (control->stripeControl) {
        nameEditorPart(control->stripeControl->numericField, editorName(property, "_numeric"));
        nameEditorPart(control->stripeControl->stepper, editorName(property, "_stepper"));
    }
    // The colour and width parts are hidden, not removed. They keep their names, and
    // showLineStyleValue still fills them, so a style picked here reports a pen with the
    // property's own colour and width.
    if (kind.dashStyleOnly) {
        if (control->color1) {
            control->color1->hide();
        }
        if (control->stripeControl) {
            control->stripeControl->hide();
        }
    }
    return control;
}

void showLineStyleValue(DynProperty& property, QWidget& editor) {
    // An editor of another type is left untouched. LineStyleControl::setPen does not report, so
    // the value does not travel back to the property.
    if (auto* control = dynamic_cast<LineStyleControl*>(&editor)) {
        control->setPen(static_cast<LineStyleDynProperty&>(property).pen());
    }
}

QWidget* makeFontEditor(DynProperty& property) {
    auto& kind = static_cast<FontDynProperty&>(property);
    auto* control = new FontControl(kind.value(), QRect(0, 0, 200, editorHeight(property)));
    // Attached after construction, so the font passed to the constructor is in place before any
    // report can reach the property.
    control->setDelegate(new FontPropertyLink(weakKind<FontDynProperty>(property), control));
    if (control->stripeControl) {
        nameEditorPart(control->stripeControl->numericField, editorName(property, "_numeric"));
        nameEditorPart(control->stripeControl->stepper, editorName(property, "_stepper"));
    }
    nameEditorPart(control->boldButton, editorName(property, "_boldBtn"));
    nameEditorPart(control->popUpButton, editorName(property, "_popupBtn"));
    return control;
}

void showFontValue(DynProperty& property, QWidget& editor) {
    if (auto* control = dynamic_cast<FontControl*>(&editor)) {
        control->setFont(static_cast<FontDynProperty&>(property).value());
    }
}

// An empty widget that only takes up room; the property gives nothing but its height.
QWidget* makeFreeSpaceEditor(DynProperty& property) {
    auto* gap = new QWidget;
    gap->resize(200, editorHeight(property));
    return gap;
}

QWidget* makeTableEditor(DynProperty& property) {
    auto& kind = static_cast<TableDynProperty&>(property);
    auto* table = new PropertyTable(kind.val, kind.editable(), QRect(0, 0, 500, editorHeight(property)));
    // One link plays both roles: as delegate it makes records and takes changed ones, as presenter
    // it gives the property for a record.
    auto* link = new TablePropertyLink(weakKind<TableDynProperty>(property), table);
    table->delegate = link;
    table->presenter = link;
    table->setFixedSize(500, editorHeight(property));
    // Reloaded only after both roles are set, so whatever the table asks for during the reload can
    // be answered by the property.
    table->reloadData();
    return table;
}

QWidget* makeRespondersEditor(DynProperty& property) {
    auto& kind = static_cast<RespondersDynProperty&>(property);
    auto* table = new DynPropertyTableView;
    table->resize(700, editorHeight(property));
    table->propertyTableDelegate =
        new RespondersPropertyLink(weakKind<RespondersDynProperty>(property), table);
    // The rows come from the property at this moment. There is no show function for this kind
    // here, so a later change of the property does not refresh them through this code.
    table->setDynProperties(kind.makeCheckRows());
    table->reloadData();
    table->setTableMask(PropertyTabTableMask::dragAndDrop);
    table->setFixedSize(500, editorHeight(property));
    return table;
}

QWidget* makeTestConnectionEditor(DynProperty& property) {
    auto& kind = static_cast<TestConnectionDynProperty&>(property);
    auto* field = new QLineEdit;
    field->resize(185, editorHeight(property));
    field->setPlaceholderText(QString::fromStdString(kind.descrip.value_or(std::string{})));
    // The branding key is a secret: never shown in clear.
    if (kind.isSecret()) {
        field->setEchoMode(QLineEdit::Password);
    }
    field->setText(QString::fromStdString(kind.value()));
    nameEditorPart(field, editorName(property, ""));
    // textEdited fires for the user's typing but not for setText, so neither the first text nor
    // one written by showTestConnectionValue is reported. With the field as context, the
    // connection ends when the field is destroyed.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [weak = weakKind<TestConnectionDynProperty>(property)](const QString& text) {
                         if (auto owner = weak.lock()) {
                             owner->applyTextChange(text.toStdString());
                         }
                     });
    return field;
}

void showTestConnectionValue(DynProperty& property, QWidget& editor) {
    auto* field = qobject_cast<QLineEdit*>(&editor);
    const QString shown = QString::fromStdString(static_cast<TestConnectionDynProperty&>(property).value());
    // An equal text is not written again, because setText moves the cursor to the end and clears
    // the undo history. This matters when the value shown is the one the user is just typing.
    if (field != nullptr && field->text() != shown) {
        const QSignalBlocker blocker(field);
        field->setText(shown);
    }
}

QWidget* makeTimePickerEditor(DynProperty& property) {
    auto& kind = static_cast<TimePickerDynProperty&>(property);
    auto* picker = new TimePicker;
    picker->resize(static_cast<int>(TimePicker::width), editorHeight(property));
    // The order must match kind.values: entry 0 is the first hour and entry 3 the second minute.
    // With values 9, none, 17 and 30, the first minute keeps what the picker started with and the
    // other three are replaced.
    int* fields[4] = {&picker->hours1, &picker->minutes1, &picker->hours2, &picker->minutes2};
    for (std::size_t index = 0; index < kind.values.size(); ++index) {
        if (kind.values[index]) {
            *fields[index] = *kind.values[index];
        }
    }
    // The times were written straight into the picker's fields, so its parts are laid out again
    // from them here, before the delegate is attached.
    picker->layoutParts();
    picker->setFixedWidth(static_cast<int>(TimePicker::width));
    picker->setTimePickerDelegate(
        new TimePickerPropertyLink(weakKind<TimePickerDynProperty>(property), picker));
    return picker;
}

QWidget* makeStackEditor(DynProperty& property) {
    auto& kind = static_cast<StackDynProperty&>(property);
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const auto& member : kind.properties) {
        // An empty member, or one that yields no widget, is skipped and leaves no gap in the row.
        // Adding a widget to the layout makes it a child of the row, which then owns it.
        if (QWidget* editor = member ? member->presentationView() : nullptr) {
            layout->addWidget(editor);
        }
    }
    // The size hint is read only after all members are in the layout, since it sums their widths.
    row->resize(row->sizeHint().width(), editorHeight(property));
    return row;
}

} // namespace quantelo
