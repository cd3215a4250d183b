/*
 * Shows an error text for a limited time, with a single-shot timer whose timeout calls
 * clearMessage. An empty text takes the same path at once.
 */
#include "trading/TradingMessageLine.h"

#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QTimer>

namespace quantelo {

TradingMessageLine::TradingMessageLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("TradingMessageLine"));
    setAccessibleName(QStringLiteral("TradingMessageLine"));
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(6, 2, 6, 2);
    ThemeFollower::keepColor(*this, QPalette::WindowText, ColorEntry::ecErrorTextColor);
    setHidden(true);
    hideTimer_ = new QTimer(this);
    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, [this] { clearMessage(); });
}

void TradingMessageLine::showMessage(const std::string& text) {
    if (text.empty()) {
        clearMessage();
        return;
    }
    setText(QString::fromStdString(text));
    setHidden(false);
    // Starting a running timer restarts it: a second message 10 s after the first stays until 25
    // s, not 15 s.
    hideTimer_->start(kShownFor);
}

void TradingMessageLine::clearMessage() {
    hideTimer_->stop();
    clear();
    setHidden(true);
}

// isHidden tells of the line's own flag, so a text is still reported while the surrounding panel
// is off screen.
std::string TradingMessageLine::message() const { return isHidden() ? std::string() : text().toStdString(); }

} // namespace quantelo
