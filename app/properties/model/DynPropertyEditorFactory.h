#pragma once

class QWidget;

namespace quantelo {

class DynProperty;

// The editor of a property, by its class: built on the GUI thread of a widget
// application, with no parent (the window that shows it takes it). Nothing for
// a class without an editor (a group) or without a widget application. The
// model declares it and builds its editors through it; the editor factory
// (properties/editors) defines it and listens to the property's announced
// values through DynProperty::editorListener.
QWidget* createDynPropertyEditor(DynProperty& property);

} // namespace quantelo
