#pragma once

#include "controls/web/IHtmlView.h"

#include <QWebEngineView>

#include <functional>
#include <optional>

class QWebChannel;
class QWebEngineProfile;

namespace quantelo {

class HtmlMessageChannel;
class HtmlPageInterceptor;

// The HTML view that runs scripts, on Qt WebEngine. Each view has a private
// profile that keeps nothing on disk; pages load without a base address and
// draw no background of their own. A clicked link follows HtmlLinkPolicy
// (web addresses open outside, the page stays); no local file, other local
// scheme, new window, plugin, dropped file or context menu is let in. The
// view's scripts run in a world of their own, main frame only; the page's
// scripts reach neither them nor the message channel. Main thread only.
class WebEngineHtmlView : public QWebEngineView, public IHtmlView {
    Q_OBJECT
public:
    explicit WebEngineHtmlView(QWidget* parent = nullptr);
    ~WebEngineHtmlView() override;

    // Why the engine cannot start in this process, if it cannot: as root its
    // sandbox refuses to, unless QTWEBENGINE_DISABLE_SANDBOX is set or the
    // Chromium flags hold --no-sandbox.
    static std::optional<QString> whyEngineCannotStart();
    // Makes these views; where the engine cannot start, text views (which
    // run no scripts), with one console line saying why.
    static HtmlViewMaker maker();

    void showAddress(const QUrl& address) override;
    void showText(const QString& text) override;
    void showHtml(const QString& html) override;
    void runScript(const QString& script, std::function<void(std::optional<QVariant>)> done) override;
    void addPageScript(const QString& script) override;
    void setMessageHandler(const QString& name, std::function<void(const QVariant& body)> handler) override;
    void setOpenOutside(std::function<void(const QUrl& url)> open) override {
        openOutside_ = std::move(open);
    }
    void setLoadHandlers(std::function<void()> started, std::function<void(bool ok)> finished) override;

    // Whether a navigation of the page may load: a clicked link by
    // HtmlLinkPolicy (a web address opens outside instead), anything else
    // when it is on the web.
    bool acceptNavigation(const QUrl& url, bool linkClicked);

private:
    QWebEngineProfile* profile_ = nullptr;
    HtmlPageInterceptor* interceptor_ = nullptr;
    QWebChannel* channel_ = nullptr;
    HtmlMessageChannel* messages_ = nullptr;
    std::function<void(const QUrl& url)> openOutside_;
    std::function<void()> loadStarted_;
    std::function<void(bool ok)> loadFinished_;
};

} // namespace quantelo
