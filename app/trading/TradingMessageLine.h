#pragma once

#include <QLabel>

#include <chrono>
#include <string>

class QTimer;

namespace quantelo {

// A panel's message line: one line of text in the error colour under the
// panel's table or buttons, telling what became of a request the panel sent
// when it was not taken (the server's refusal, no answer in time). Hidden
// while it has nothing to say; a text stays for `kShownFor`, or until the
// next one or clear(). Main thread only.
class TradingMessageLine : public QLabel {
public:
    static constexpr std::chrono::milliseconds kShownFor{15000};

    explicit TradingMessageLine(QWidget* parent = nullptr);

    void showMessage(const std::string& text);
    void clearMessage();
    // The text shown; empty while hidden.
    std::string message() const;

private:
    QTimer* hideTimer_ = nullptr;
};

} // namespace quantelo
