#include "controls/web/WebEngineHtmlView.h"

#include "controls/web/HtmlLinkPolicy.h"
#include "controls/web/TextHtmlView.h"

#include <QDesktopServices>
#include <QFile>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quantelo {

namespace {

// What a page may load: the web, and what the page makes in memory. Local
// files and the application's own resources are never among them.
bool isWebScheme(const QString& scheme) {
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("data"), QStringLiteral("blob"),
                                        QStringLiteral("about")};
    return allowed.contains(scheme.toLower());
}

} // namespace

// Turns away every request of a page for something not on the web.
class HtmlPageInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!isWebScheme(info.requestUrl().scheme())) {
            info.block(true);
        }
    }
};

// The object behind the view's message channel.
class HtmlMessageChannel final : public QObject {
    Q_OBJECT
public:
    explicit HtmlMessageChannel(std::function<void(const QVariant&)> handler, QObject* parent)
        : QObject(parent), handler_(std::move(handler)) {}

public Q_SLOTS:
    void postMessage(const QVariant& body) {
        if (handler_) {
            handler_(body);
        }
    }

private:
    std::function<void(const QVariant&)> handler_;
};

namespace {

class WebEngineHtmlPage final : public QWebEnginePage {
public:
    WebEngineHtmlPage(QWebEngineProfile* profile, WebEngineHtmlView* view)
        : QWebEnginePage(profile, view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool) override {
        return view_->acceptNavigation(url, type == NavigationTypeLinkClicked);
    }
    // No new windows: a link into one is a link like any other, and the page
    // that takes its address is never shown.
    QWebEnginePage* createWindow(WebWindowType) override;
    // The page's console is the broker's, not the terminal's log.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

private:
    WebEngineHtmlView* view_;
};

// Takes the address of a link into a new window, hands it to the view's
// link policy and goes.
class NewWindowLinkPage final : public QWebEnginePage {
public:
    NewWindowLinkPage(QWebEngineProfile* profile, WebEngineHtmlView* view)
        : QWebEnginePage(profile, view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        view_->acceptNavigation(url, true);
        deleteLater();
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    WebEngineHtmlView* view_;
};

QWebEnginePage* WebEngineHtmlPage::createWindow(WebWindowType) {
    return new NewWindowLinkPage(profile(), view_);
}

QWebEngineScript viewScript(const QString& name, const QString& source,
                            QWebEngineScript::InjectionPoint injection) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(injection);
    script.setRunsOnSubFrames(false);
    return script;
}

} // namespace

WebEngineHtmlView::WebEngineHtmlView(QWidget* parent) : QWebEngineView(parent) {
    // No storage name: off the record, nothing written to disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    interceptor_ = new HtmlPageInterceptor(profile_);
    profile_->setUrlRequestInterceptor(interceptor_);
    auto* page = new WebEngineHtmlPage(profile_, this);
    QWebEngineSettings* settings = page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    // A page that cannot load ends as a failed load; its host says so.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Addresses of other schemes go nowhere, not to the system's handlers.
    settings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Camera, microphone, location, notifications: none is granted.
    connect(page, &QWebEnginePage::featurePermissionRequested, page,
            [page](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    page->setBackgroundColor(Qt::transparent);
    setPage(page);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    openOutside_ = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // A load that is stopped (a navigation turned away: a link opened
    // outside, a local address) leaves the page as it was: no failure.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (loadStarted_) {
                loadStarted_();
            }
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            if (loadFinished_) {
                loadFinished_(true);
            }
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (loadFinished_) {
                loadFinished_(false);
            }
            break;
        }
    });
}

WebEngineHtmlView::~WebEngineHtmlView() {
    // The page goes before its profile.
    delete page();
}

std::optional<QString> WebEngineHtmlView::whyEngineCannotStart() {
    if (::geteuid() != 0) {
        return std::nullopt;
    }
    const char* disabled = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if ((disabled != nullptr && *disabled != '\0') ||
        (flags != nullptr && std::strstr(flags, "--no-sandbox") != nullptr)) {
        return std::nullopt;
    }
    return QStringLiteral("as root the web engine's sandbox does not start (QTWEBENGINE_DISABLE_SANDBOX=1 "
                          "turns it off)");
}

HtmlViewMaker WebEngineHtmlView::maker() {
    if (const std::optional<QString> why = whyEngineCannotStart()) {
        std::fprintf(stderr, "Broker pages run no scripts: %s\n", qPrintable(*why));
        return [](QWidget* parent) -> IHtmlView* { return new TextHtmlView(parent); };
    }
    return [](QWidget* parent) -> IHtmlView* { return new WebEngineHtmlView(parent); };
}

void WebEngineHtmlView::showAddress(const QUrl& address) {
    if (const auto bare = HtmlLinkPolicy::outsideAddress(address)) {
        load(*bare);
    }
}

void WebEngineHtmlView::showText(const QString& text) {
    page()->setContent(text.toUtf8(), QStringLiteral("text/plain;charset=UTF-8"));
}

void WebEngineHtmlView::showHtml(const QString& html) { page()->setHtml(html, QUrl()); }

void WebEngineHtmlView::runScript(const QString& script, std::function<void(std::optional<QVariant>)> done) {
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                          [done = std::move(done)](const QVariant& result) {
                              if (!done) {
                                  return;
                              }
                              // A failed script, null and undefined all come as no value.
                              if (result.isValid() && !result.isNull()) {
                                  done(result);
                              } else {
                                  done(std::nullopt);
                              }
                          });
}

void WebEngineHtmlView::addPageScript(const QString& script) {
    page()->scripts().insert(
        viewScript(QStringLiteral("page-script"), script, QWebEngineScript::DocumentReady));
}

void WebEngineHtmlView::setMessageHandler(const QString& name,
                                          std::function<void(const QVariant& body)> handler) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (channel_ != nullptr || !identifier.match(name).hasMatch()) {
        return;
    }
    QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!library.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "The web view's message channel is missing its script\n");
        return;
    }
    messages_ = new HtmlMessageChannel(std::move(handler), this);
    channel_ = new QWebChannel(this);
    channel_->registerObject(name, messages_);
    // Only the view's world is given the channel's transport.
    page()->setWebChannel(channel_, QWebEngineScript::ApplicationWorld);
    // Messages posted before the channel is up wait for it.
    const QString bridge =
        QStringLiteral("var %1 = (function () {\n"
                       "  var pending = [];\n"
                       "  var target = null;\n"
                       "  new QWebChannel(qt.webChannelTransport, function (channel) {\n"
                       "    target = channel.objects.%1;\n"
                       "    for (var i = 0; i < pending.length; i++) { target.postMessage(pending[i]); }\n"
                       "    pending = [];\n"
                       "  });\n"
                       "  return { postMessage: function (body) {\n"
                       "    if (target) { target.postMessage(body); } else { pending.push(body); }\n"
                       "  } };\n"
                       "})();\n")
            .arg(name);
    page()->scripts().insert(viewScript(QStringLiteral("message-channel"),
                                        QString::fromUtf8(library.readAll()) + QLatin1Char('\n') + bridge,
                                        QWebEngineScript::DocumentCreation));
}

void WebEngineHtmlView::setLoadHandlers(std::function<void()> started,
                                        std::function<void(bool ok)> finished) {
    loadStarted_ = std::move(started);
    loadFinished_ = std::move(finished);
}

bool WebEngineHtmlView::acceptNavigation(const QUrl& url, bool linkClicked) {
    if (!linkClicked) {
        return isWebScheme(url.scheme());
    }
    switch (HtmlLinkPolicy::actionFor(url)) {
    case HtmlLinkPolicy::Action::openOutside:
        if (openOutside_) {
            openOutside_(*HtmlLinkPolicy::outsideAddress(url));
        }
        return false;
    case HtmlLinkPolicy::Action::scrollToAnchor: return true;
    case HtmlLinkPolicy::Action::ignore: return false;
    }
    return false;
}

} // namespace quantelo

#include "WebEngineHtmlView.moc"
