#pragma once

#include "controls/web/IHtmlView.h"

#include <QTextBrowser>

#include <functional>

namespace quantelo {

// The HTML view without scripts: a text browser that loads nothing of its own
// (no base address, no images or style sheets fetched, no files read) and
// follows HtmlLinkPolicy for clicked links. No context menu. Main thread only.
class TextHtmlView : public QTextBrowser, public IHtmlView {
    Q_OBJECT
public:
    explicit TextHtmlView(QWidget* parent = nullptr);

    // Where web addresses go; by default the system's browser.
    std::function<void(const QUrl& url)> openOutside;

    void showAddress(const QUrl& address) override;
    void showText(const QString& text) override;
    void showHtml(const QString& html) override;
    void setOpenOutside(std::function<void(const QUrl& url)> open) override { openOutside = std::move(open); }
    // A page is set at once: each load begins and ends within showHtml.
    void setLoadHandlers(std::function<void()> started, std::function<void(bool ok)> finished) override;
    // A click on a link, as the user's.
    void activateLink(const QUrl& url);

    QVariant loadResource(int type, const QUrl& name) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<void()> loadStarted_;
    std::function<void(bool ok)> loadFinished_;
};

} // namespace quantelo
