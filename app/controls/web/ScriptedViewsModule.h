#pragma once

#include "controls/web/IHtmlView.h"

#include <QString>

namespace quantelo {

// The file name of the web engine's module, beside the program.
inline constexpr const char* kScriptedViewsModuleName = "quantelo-webengine.so";

// Makes the HTML views that run scripts from the web engine's module at
// `path`, loaded at the first view made: the engine's libraries are most of
// what a start would otherwise map and bind, and only a few panels show them.
// Where the module cannot be loaded, text views (which run no scripts), with
// one console line saying why. Main thread only.
HtmlViewMaker scriptedViewsFromModule(QString path);

} // namespace quantelo
