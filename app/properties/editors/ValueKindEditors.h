#pragma once

class QWidget;

namespace quantelo {

class DynProperty;

// The editors of the value kinds (numbers, flags, texts, dates, colours): one
// maker and one show function per class, for the editor table of
// DynPropertyEditors. A maker builds the widget with no parent and wires its
// reports to the property (held weakly); a show function writes the property's
// value into the widget without a report coming back.
QWidget* makeIntEditor(DynProperty& property);
void showIntValue(DynProperty& property, QWidget& editor);
QWidget* makeDecimalNumberEditor(DynProperty& property);
void showDecimalNumberValue(DynProperty& property, QWidget& editor);
QWidget* makeBoolEditor(DynProperty& property);
void showBoolValue(DynProperty& property, QWidget& editor);
QWidget* makeBoolStripeEditor(DynProperty& property);
void showBoolStripeValue(DynProperty& property, QWidget& editor);
QWidget* makeStringEditor(DynProperty& property);
QWidget* makeNameEditor(DynProperty& property);
void showTextValue(DynProperty& property, QWidget& editor);
QWidget* makeInfoEditor(DynProperty& property);
QWidget* makeDatePickerEditor(DynProperty& property);
void showDatePickerValue(DynProperty& property, QWidget& editor);
// A period control on the row's starting type; each period settled goes to
// the row.
QWidget* makeDatePeriodControlEditor(DynProperty& property);
QWidget* makeColorEditor(DynProperty& property);
void showColorValue(DynProperty& property, QWidget& editor);
QWidget* makeColorDoubleEditor(DynProperty& property);
void showColorDoubleValue(DynProperty& property, QWidget& editor);
// The value-less rows and the alignment switch.
QWidget* makeLabelEditor(DynProperty& property);
QWidget* makeLineEditor(DynProperty& property);
QWidget* makeAlignmentEditor(DynProperty& property);
void showAlignmentValue(DynProperty& property, QWidget& editor);

} // namespace quantelo
