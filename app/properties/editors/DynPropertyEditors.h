#pragma once

#include <functional>
#include <string>

class QWidget;

namespace quantelo {

class DynProperty;

// The editor of a property, by its class: built on the GUI thread of a widget
// application, with no parent (the window that shows it takes it). Nothing for
// a class without an editor (a group) or without a widget application.
QWidget* createDynPropertyEditor(DynProperty& property);

// Shows the property's current value in an editor that createDynPropertyEditor
// built for it.
void showDynPropertyValue(DynProperty& property, QWidget& editor);

// The editor of a property class whose control lives in a higher folder (the
// trading forms' controls): installed by that folder at launch, main thread.
// A class of the built-in table keeps its own editor. `show` (optional) is
// what showDynPropertyValue runs for the class.
void installDynPropertyEditor(const std::string& className, std::function<QWidget*(DynProperty&)> make,
                              std::function<void(DynProperty&, QWidget&)> show = {});

} // namespace quantelo
