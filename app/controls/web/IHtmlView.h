#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace quantelo {

// A view that shows a web address, a plain text or a whole HTML page in its
// place. Views that run scripts run them in a world of their own, apart from
// the page's scripts, in the main frame only. Main thread only.
class IHtmlView {
public:
    virtual ~IHtmlView() = default;
    // A web address, opened where the view opens pages.
    virtual void showAddress(const QUrl& address) = 0;
    // A text shown as it is, for an address that is not opened.
    virtual void showText(const QString& text) = 0;
    // A whole HTML page, loaded without a base address. A view that renders
    // no markup shows it as text.
    virtual void showHtml(const QString& html) { showText(html); }
    // Runs a script in the page (in a world of its own, not the page's) and
    // hands its result to `done` on the main thread; none when the script
    // fails, answers null or the view runs no scripts (the default).
    virtual void runScript(const QString& script, std::function<void(std::optional<QVariant>)> done) {
        (void)script;
        if (done) {
            done(std::nullopt);
        }
    }
    // A script run at the end of every page loaded from now on, in the
    // view's own world. A view that runs no scripts ignores it.
    virtual void addPageScript(const QString& script) { (void)script; }
    // The view's one message channel: the view's own scripts call
    // `<name>.postMessage(value)`, which hands the value to `handler` on the
    // main thread; the page's scripts cannot reach it. Set once, before the
    // page scripts; `name` is a script identifier. A view that runs no
    // scripts never calls the handler.
    virtual void setMessageHandler(const QString& name, std::function<void(const QVariant& body)> handler) {
        (void)name;
        (void)handler;
    }
    // Where a clicked web address of the page goes (HtmlLinkPolicy); by
    // default the system's browser.
    virtual void setOpenOutside(std::function<void(const QUrl& url)> open) { (void)open; }
    // A page load begins, and ends: false when the page could not be loaded
    // (a link opened outside is no failed load: the page stays).
    virtual void setLoadHandlers(std::function<void()> started, std::function<void(bool ok)> finished) {
        (void)started;
        (void)finished;
    }
    // The widget that shows the page: the view itself when it is one.
    virtual QWidget* widget() { return dynamic_cast<QWidget*>(this); }
};

// Makes a page view inside `parent` (the parent owns it).
using HtmlViewMaker = std::function<IHtmlView*(QWidget* parent)>;

} // namespace quantelo
