// The entry of the web engine's module (quantelo-webengine.so), which the
// terminal loads at its first scripted view (ScriptedViewsModule.h): the
// makers of the views, made once.

#include "controls/web/WebEngineHtmlView.h"

extern "C" Q_DECL_EXPORT const quantelo::HtmlViewMaker* quanteloScriptedHtmlViews() {
    static const quantelo::HtmlViewMaker maker = quantelo::WebEngineHtmlView::maker();
    return &maker;
}
