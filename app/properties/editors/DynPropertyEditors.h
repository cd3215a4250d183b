#pragma once

#include "properties/model/DynPropertyEditorFactory.h"

#include <functional>
#include <string>

class QWidget;

namespace quantelo {

class DynProperty;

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
