#include "controls/web/TextHtmlView.h"

#include "controls/web/HtmlLinkPolicy.h"

#include <QContextMenuEvent>
#include <QDesktopServices>

namespace quantelo {

TextHtmlView::TextHtmlView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    openOutside = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { activateLink(url); });
}

void TextHtmlView::showAddress(const QUrl& address) {
    if (const auto bare = HtmlLinkPolicy::outsideAddress(address); bare && openOutside) {
        openOutside(*bare);
    }
}

void TextHtmlView::showText(const QString& text) { setPlainText(text); }

void TextHtmlView::showHtml(const QString& html) {
    if (loadStarted_) {
        loadStarted_();
    }
    setHtml(html);
    if (loadFinished_) {
        loadFinished_(true);
    }
}

void TextHtmlView::setLoadHandlers(std::function<void()> started, std::function<void(bool ok)> finished) {
    loadStarted_ = std::move(started);
    loadFinished_ = std::move(finished);
}

void TextHtmlView::activateLink(const QUrl& url) {
    switch (HtmlLinkPolicy::actionFor(url)) {
    case HtmlLinkPolicy::Action::openOutside:
        if (openOutside) {
            openOutside(*HtmlLinkPolicy::outsideAddress(url));
        }
        break;
    case HtmlLinkPolicy::Action::scrollToAnchor: scrollToAnchor(url.fragment()); break;
    case HtmlLinkPolicy::Action::ignore: break;
    }
}

QVariant TextHtmlView::loadResource(int, const QUrl&) {
    // A broker's page brings everything inline; nothing is fetched or read.
    return {};
}

void TextHtmlView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

} // namespace quantelo
