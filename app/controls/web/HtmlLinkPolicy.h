#pragma once

#include <QUrl>

namespace quantelo {

// What a click on a link in a broker's page does: a web address (http or
// https with a host) opens in the system's browser, an anchor of the page
// scrolls the page, anything else (javascript:, file:, a relative path)
// opens nothing.
struct HtmlLinkPolicy {
    enum class Action { openOutside, scrollToAnchor, ignore };
    static Action actionFor(const QUrl& url);
    // Whether a broker's address may be opened outside (a button's url).
    static bool opensOutside(const QUrl& url);
};

} // namespace quantelo
