/*
 * Builds the editor widget for a property by looking up its class name, and later pushes the
 * property's values into that widget. A fixed table of built-in classes is searched first, then a
 * registry that other code fills at run time. createDynPropertyEditor makes the widget and hooks
 * showDynPropertyValue into the property's listener, so later announcements come back through the
 * same two lookups. User edits travel the other way, from the widget's signal to the property.
 */
#include "properties/editors/DynPropertyEditors.h"

#include "properties/editors/EntryKindEditors.h"
#include "properties/editors/LayoutKindEditors.h"
#include "properties/editors/TradingKindEditors.h"
#include "properties/editors/ValueKindEditors.h"

#include "properties/model/CheckListDynProperty.h"
#include "properties/model/DynProperty.h"

#include <QApplication>
#include <QCheckBox>
#include <QObject>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

namespace quantelo {

namespace {

// The suffix is added even when the property has no key: key "abc" gives "abc_chB", no key gives
// just "_chB".
QString accessibleName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

// The cast relies on the editor table pairing this function with the matching class name. The box
// is made without a parent, so whoever places it takes over its ownership.
QWidget* makeCheckListEditor(DynProperty& property) {
    auto& checkList = static_cast<CheckListDynProperty&>(property);
    auto* box = new QCheckBox(QString::fromStdString(checkList.label().value_or(std::string{})));
    box->resize(200, 18);
    box->setObjectName(accessibleName(property, "_chB"));
    box->setAccessibleName(box->objectName());
    box->setChecked(checkList.value());
    // The widget may outlive the property, so the slot holds a weak pointer and a toggle after the
    // property's end does nothing. The property has to be owned by a shared_ptr for this;
    // otherwise the pointer is empty from the start and toggles are ignored.
    std::weak_ptr<DynProperty> weak = property.weak_from_this();
    QObject::connect(box, &QCheckBox::toggled, box, [weak](bool checked) {
        if (auto owner = std::static_pointer_cast<CheckListDynProperty>(weak.lock())) {
            // Stops the echo: when showCheckListValue sets the box, toggled fires with the value
            // the property already has, and it must not be reported as a user's edit.
            if (owner->value() != checked) {
                owner->editorDidChange(checked);
            }
        }
    });
    return box;
}

void showCheckListValue(DynProperty& property, QWidget& editor) {
    if (auto* box = qobject_cast<QCheckBox*>(&editor)) {
        box->setChecked(static_cast<CheckListDynProperty&>(property).value());
    }
}

QWidget* makeEmptyEditor(DynProperty&) { return new QWidget; }

// Plain function pointers let the table be constexpr. A null `show` means the class's editor is
// not refreshed through showDynPropertyValue.
struct EditorClass {
    std::string_view name;
    QWidget* (*make)(DynProperty&);
    void (*show)(DynProperty&, QWidget&);
};

// One row per property class that has an editor; the kinds add theirs here.
constexpr EditorClass kEditors[] = {
    {"CheckListDynProperty", &makeCheckListEditor, &showCheckListValue},
    {"EmptyDynProperty", &makeEmptyEditor, nullptr},
    {"IntDynProperty", &makeIntEditor, &showIntValue},
    {"DecimalNumberDynProperty", &makeDecimalNumberEditor, &showDecimalNumberValue},
    {"BoolDynProperty", &makeBoolEditor, &showBoolValue},
    {"BoolStripeDynProperty", &makeBoolStripeEditor, &showBoolStripeValue},
    {"StringDynProperty", &makeStringEditor, &showTextValue},
    {"NameDynProperty", &makeNameEditor, &showTextValue},
    {"InfoDynProperty", &makeInfoEditor, nullptr},
    {"DatePickerDynProperty", &makeDatePickerEditor, &showDatePickerValue},
    {"DatePeriodControlDynProperty", &makeDatePeriodControlEditor, nullptr},
    {"ColorDynProperty", &makeColorEditor, &showColorValue},
    {"ColorDoubleDynProperty", &makeColorDoubleEditor, &showColorDoubleValue},
    {"PopUpDynProperty", &makePopUpEditor, &showPopUpValue},
    {"IntPopUpDynProperty", &makeIntPopUpEditor, &showIntPopUpValue},
    {"OrderTypeDynProperty", &makeOrderTypeEditor, &showIntPopUpValue},
    {"DoubleRadioBoxProperty", &makeDoubleRadioBoxEditor, nullptr},
    {"LabelDynProperty", &makeLabelEditor, nullptr},
    {"LineDynProperty", &makeLineEditor, nullptr},
    {"AlignmentDynProperty", &makeAlignmentEditor, &showAlignmentValue},
    {"PanelNameDynProperty", &makeNameEditor, &showTextValue},
    {"ColumnDynProperty", &makeNameEditor, &showTextValue},
    {"LineStyleDynProperty", &makeLineStyleEditor, &showLineStyleValue},
    {"FontDynProperty", &makeFontEditor, &showFontValue},
    {"FreeSpaceProperty", &makeFreeSpaceEditor, nullptr},
    {"LevelsTableDynProperty", &makeTableEditor, nullptr},
    {"PointsTableDynProperty", &makeTableEditor, nullptr},
    {"RespondersDynProperty", &makeRespondersEditor, nullptr},
    {"TestConnectionDynProperty", &makeTestConnectionEditor, &showTestConnectionValue},
    {"TimePickerDynProperty", &makeTimePickerEditor, nullptr},
    {"StackDynProperty", &makeStackEditor, nullptr},
    {"MultiselectDynProperty", &makeMultiselectEditor, nullptr},
    {"ButtonsDynProperty", &makeButtonsEditor, nullptr},
    {"DateTimePickerDynProperty", &makeDateTimePickerEditor, &showDateTimePickerValue},
    {"InputFieldDynProperty", &makeInputFieldEditor, nullptr},
};

// Exact match on the class name, so a subclass with its own name needs its own row. The result
// points into the constant table and stays valid; null sends the callers on to the installed
// editors.
const EditorClass* editorOf(const DynProperty& property) {
    const std::string_view name = property.className();
    const auto it = std::find_if(std::begin(kEditors), std::end(kEditors),
                                 [name](const EditorClass& row) { return row.name == name; });
    return it == std::end(kEditors) ? nullptr : &*it;
}

// Unlike the table's rows these may hold capturing callables, and either may be empty, so both are
// tested before being called.
struct InstalledEditor {
    std::function<QWidget*(DynProperty&)> make;
    std::function<void(DynProperty&, QWidget&)> show;
};

// Created on first use, so an install works however early it runs. The transparent comparator
// allows look-ups by any type comparable with std::string.
std::map<std::string, InstalledEditor, std::less<>>& installedDynPropertyEditors() {
    static std::map<std::string, InstalledEditor, std::less<>> editors;
    return editors;
}

} // namespace

QWidget* createDynPropertyEditor(DynProperty& property) {
    // Qt cannot create widgets without a QApplication, so under a plain QCoreApplication, or with
    // no application at all, the result is null.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return nullptr;
    }
    QWidget* editor = nullptr;
    if (const EditorClass* row = editorOf(property)) {
        editor = row->make(property);
    } else {
        const auto& installed = installedDynPropertyEditors();
        const auto it = installed.find(property.className());
        editor = it != installed.end() && it->second.make ? it->second.make(property) : nullptr;
    }
    // The editor shows each value the property announces.
    if (editor != nullptr) {
        // Set for built-in and installed editors alike; when no editor was made, the property's
        // listener is left as it was.
        property.editorListener.show = &showDynPropertyValue;
    }
    return editor;
}

void installDynPropertyEditor(const std::string& className, std::function<QWidget*(DynProperty&)> make,
                              std::function<void(DynProperty&, QWidget&)> show) {
    // Installing the same class name again replaces the earlier pair.
    installedDynPropertyEditors()[className] = InstalledEditor{std::move(make), std::move(show)};
}

void showDynPropertyValue(DynProperty& property, QWidget& editor) {
    if (const EditorClass* row = editorOf(property)) {
        if (row->show != nullptr) {
            row->show(property, editor);
        }
        // A built-in class ends here even with a null `show`, so an installed `show` of the same
        // name is not run.
        return;
    }
    const auto& installed = installedDynPropertyEditors();
    if (const auto it = installed.find(property.className()); it != installed.end() && it->second.show) {
        it->second.show(property, editor);
    }
}

} // namespace quantelo
