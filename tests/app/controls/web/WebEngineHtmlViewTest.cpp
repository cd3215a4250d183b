#include "support/TestApplication.h"
#include "support/WebEngineTesting.h"

#include "controls/web/WebEngineHtmlView.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class WebEngineHtmlViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const auto why = test::webEngineSkipReason()) {
            GTEST_SKIP() << *why;
        }
        test::testApplication();
        view = std::make_unique<WebEngineHtmlView>();
        view->resize(400, 300);
        view->show();
        view->setOpenOutside([this](const QUrl& url) { opened.push_back(url.toString().toStdString()); });
        view->setLoadHandlers([] {}, [this](bool ok) { loads.push_back(ok); });
    }

    // Shows the page and waits for its load to end.
    bool show(const QString& html) {
        const std::size_t before = loads.size();
        view->showHtml(html);
        return test::waitForWebEngine([&] { return loads.size() > before; });
    }

    std::optional<QVariant> run(const QString& script) {
        bool answered = false;
        std::optional<QVariant> answer;
        view->runScript(script, [&](std::optional<QVariant> result) {
            answer = std::move(result);
            answered = true;
        });
        EXPECT_TRUE(test::waitForWebEngine([&] { return answered; }));
        return answer;
    }

    // A click of the user's on the element (a gesture, as a script's
    // click() is not).
    void click(const QString& id) {
        const std::optional<QVariant> box =
            run(QStringLiteral("(function () { var r = document.getElementById('%1').getBoundingClientRect();"
                               " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                    .arg(id));
        ASSERT_TRUE(box.has_value());
        const QVariantList centre = box->toList();
        ASSERT_EQ(centre.size(), 2);
        const QPointF at(centre[0].toDouble(), centre[1].toDouble());
        QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view.get();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(target, &event);
        }
    }

    std::unique_ptr<WebEngineHtmlView> view;
    std::vector<std::string> opened;
    std::vector<bool> loads;
};

TEST_F(WebEngineHtmlViewTest, ScriptsRunInTheirOwnWorldOfTheMainFrame) {
    std::vector<QString> messages;
    view->setMessageHandler(QStringLiteral("clickListener"),
                            [&messages](const QVariant& body) { messages.push_back(body.toString()); });
    view->addPageScript(QStringLiteral("clickListener.postMessage(document.getElementById('p').textContent + "
                                       "' ' + (typeof window.pageValue));"));
    // The page's own script looks for the view's world and its channel.
    ASSERT_TRUE(show(
        QStringLiteral("<html><body><p id='p'>hello</p><script>window.pageValue = 1; "
                       "document.body.setAttribute('data-sees', "
                       "(typeof qt) + ' ' + (typeof clickListener) + ' ' + (typeof QWebChannel));</script>"
                       "<iframe srcdoc=\"<p id='p'>inner</p>\"></iframe></body></html>")));
    ASSERT_TRUE(test::waitForWebEngine([&] { return !messages.empty(); }));
    // Long enough for a frame's script to have posted too.
    test::waitForWebEngine([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("hello undefined")});
    EXPECT_EQ(run(QStringLiteral("document.body.getAttribute('data-sees')")),
              QVariant(QStringLiteral("undefined undefined undefined")));
    EXPECT_EQ(loads, std::vector<bool>{true});

    struct Case {
        const char* script;
        std::optional<QVariant> result;
    };
    for (const Case& c :
         {Case{"1 + 1", QVariant(2)}, Case{"document.getElementById('p').id === 'p'", QVariant(true)},
          Case{"null", std::nullopt}, Case{"throw new Error('no')", std::nullopt},
          Case{"window.pageValue", std::nullopt}}) {
        SCOPED_TRACE(c.script);
        const std::optional<QVariant> result = run(QString::fromLatin1(c.script));
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result) {
            EXPECT_EQ(result->toString(), c.result->toString());
        }
    }
}

TEST_F(WebEngineHtmlViewTest, LinksFollowThePolicyAndThePageStays) {
    struct Case {
        const char* link;
        bool newWindow;
        std::vector<std::string> opened;
    };
    const std::vector<Case> table = {
        {"https://broker.example/fees", false, {"https://broker.example/fees"}},
        {"http://broker.example/a", false, {"http://broker.example/a"}},
        {"https://broker.example/new", true, {"https://broker.example/new"}},
        {"file:///etc/hostname", false, {}},
        {"ftp://broker.example/x", false, {}},
        {"javascript:document.getElementById('marker').remove()", false, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.link);
        opened.clear();
        // A page's own attempt at a window opens nothing.
        ASSERT_TRUE(show(QStringLiteral("<html><body><p id='marker'>page</p><a id='l' href=\"%1\"%2>link</a>"
                                        "<script>window.open('https://broker.example/popup');</script>"
                                        "</body></html>")
                             .arg(QString::fromLatin1(c.link),
                                  c.newWindow ? QStringLiteral(" target='_blank'") : QString())));
        loads.clear();
        click(QStringLiteral("l"));
        test::waitForWebEngine([&] { return !opened.empty(); },
                               std::chrono::milliseconds(c.opened.empty() ? 500 : 10000));
        EXPECT_EQ(opened, c.opened);
        // No failed load: the page is still there (a javascript: link runs
        // in the page, as its own scripts do).
        EXPECT_EQ(std::count(loads.begin(), loads.end(), false), 0);
        const bool pageScript = std::string(c.link).rfind("javascript:", 0) == 0;
        EXPECT_EQ(run(QStringLiteral("document.getElementById('marker') !== null")), QVariant(!pageScript));
    }
}

TEST_F(WebEngineHtmlViewTest, AnAddressThatCannotLoadEndsAsAFailedLoad) {
    // A port of this machine that nothing listens on.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    view->showAddress(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(ntohs(address.sin_port))));
    ASSERT_TRUE(test::waitForWebEngine([&] { return !loads.empty(); }));
    EXPECT_EQ(loads, std::vector<bool>{false});
    // Nothing but web addresses is loaded.
    loads.clear();
    view->showAddress(QUrl(QStringLiteral("file:///etc/hostname")));
    test::waitForWebEngine([&] { return !loads.empty(); }, std::chrono::milliseconds(500));
    EXPECT_TRUE(loads.empty());
}

} // namespace
} // namespace quantelo
