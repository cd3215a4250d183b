#pragma once

class QWidget;

namespace quantelo {

class DynProperty;

// The editors of the kinds the entry forms use (multi-select, date and time
// with an info icon, buttons, multi-line text), for the editor table of
// DynPropertyEditors. As in ValueKindEditors, a maker builds the widget with
// no parent and wires its reports to the property (held weakly).
QWidget* makeMultiselectEditor(DynProperty& property);
QWidget* makeButtonsEditor(DynProperty& property);
QWidget* makeDateTimePickerEditor(DynProperty& property);
void showDateTimePickerValue(DynProperty& property, QWidget& editor);
QWidget* makeInputFieldEditor(DynProperty& property);

} // namespace quantelo
