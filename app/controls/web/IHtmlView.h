#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

namespace quantelo {

// A view that shows a web address or a plain text in its place. Main thread
// only.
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
    // fails or the view runs no scripts (the default).
    virtual void runScript(const QString& script, std::function<void(std::optional<QVariant>)> done) {
        (void)script;
        if (done) {
            done(std::nullopt);
        }
    }
};

} // namespace quantelo
