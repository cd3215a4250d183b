#include "../ControlsTestSupport.h"

#include "controls/web/ScriptedViewsModule.h"
#include "controls/web/TextHtmlView.h"

#include <QApplication>
#include <QLibrary>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

// The web engine's module as the build makes it, beside the terminal: every
// symbol it takes from the program resolves (this program exports its code
// as the terminal does), and it answers its makers.
TEST(ScriptedViewsModuleTest, TheModuleLoadsWithEveryProgramSymbolItNeeds) {
    QLibrary module(QStringLiteral(QUANTELO_WEBENGINE_MODULE));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    using Entry = const HtmlViewMaker* (*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve("quanteloScriptedHtmlViews"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(*entry());
}

// Without its module the terminal still shows broker pages, as text.
TEST(ScriptedViewsModuleTest, WithoutTheModuleViewsAreTextViews) {
    test::controlsApplication();
    const HtmlViewMaker make = scriptedViewsFromModule(QStringLiteral("/nonexistent/quantelo-webengine.so"));
    QWidget parent;
    testing::internal::CaptureStderr();
    IHtmlView* first = make(&parent);
    IHtmlView* second = make(&parent);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(dynamic_cast<TextHtmlView*>(first), nullptr);
    EXPECT_NE(dynamic_cast<TextHtmlView*>(second), nullptr);
    EXPECT_NE(said.find("Broker pages run no scripts"), std::string::npos);
    EXPECT_EQ(said.find("Broker pages run no scripts"), said.rfind("Broker pages run no scripts"))
        << "said once";
}

} // namespace
} // namespace quantelo
