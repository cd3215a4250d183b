#pragma once

class QWidget;

namespace quantelo {

class DynProperty;

// The editors of the line-style, font, gap, table, Tab-order, connection
// text, time and stack kinds, for the editor table of DynPropertyEditors. As
// in ValueKindEditors, a maker builds the widget with no parent and wires its
// reports to the property (held weakly); a show function writes the value in
// without a report coming back.
QWidget* makeLineStyleEditor(DynProperty& property);
void showLineStyleValue(DynProperty& property, QWidget& editor);
QWidget* makeFontEditor(DynProperty& property);
void showFontValue(DynProperty& property, QWidget& editor);
QWidget* makeFreeSpaceEditor(DynProperty& property);
// The levels and the points table.
QWidget* makeTableEditor(DynProperty& property);
QWidget* makeRespondersEditor(DynProperty& property);
QWidget* makeTestConnectionEditor(DynProperty& property);
void showTestConnectionValue(DynProperty& property, QWidget& editor);
QWidget* makeTimePickerEditor(DynProperty& property);
QWidget* makeStackEditor(DynProperty& property);

} // namespace quantelo
