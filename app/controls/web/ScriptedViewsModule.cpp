#include "controls/web/ScriptedViewsModule.h"

#include "controls/web/TextHtmlView.h"
#include "platform/QueueAffinity.h"

#include <QLibrary>

#include <cstdio>
#include <memory>
#include <utility>

namespace quantelo {

HtmlViewMaker scriptedViewsFromModule(QString path) {
    struct Module {
        QString path;
        bool tried = false;
        HtmlViewMaker make;
    };
    auto module = std::make_shared<Module>();
    module->path = std::move(path);
    return [module](QWidget* parent) -> IHtmlView* {
        assertOnMainThread();
        if (!module->tried) {
            module->tried = true;
            // Stays loaded for the rest of the run: the views live in it.
            QLibrary library(module->path);
            using Entry = const HtmlViewMaker* (*)();
            if (const auto entry = reinterpret_cast<Entry>(library.resolve("quanteloScriptedHtmlViews"))) {
                module->make = *entry();
            } else {
                std::fprintf(stderr,
                             "Broker pages run no scripts: the web engine's module did not load (%s)\n",
                             qPrintable(library.errorString()));
            }
        }
        if (module->make) {
            return module->make(parent);
        }
        return new TextHtmlView(parent);
    };
}

} // namespace quantelo
