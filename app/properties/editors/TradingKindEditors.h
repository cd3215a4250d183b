#pragma once

class QWidget;

namespace quantelo {

class DynProperty;

// The editors of the choice rows that the forms and settings share: the two
// pop-ups (a pop-up control of the items' titles), the order-type pop-up (the
// integer one with its information icon) and the two-option box. Makers and
// show functions for the editor table of DynPropertyEditors.
QWidget* makePopUpEditor(DynProperty& property);
void showPopUpValue(DynProperty& property, QWidget& editor);
QWidget* makeIntPopUpEditor(DynProperty& property);
void showIntPopUpValue(DynProperty& property, QWidget& editor);
QWidget* makeOrderTypeEditor(DynProperty& property);
QWidget* makeDoubleRadioBoxEditor(DynProperty& property);

} // namespace quantelo
