#pragma once

#include "controls/web/IHtmlView.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quantelo {

// The page of a broker's tool: its title and address, and a button that opens
// the address in the system's browser. An address that does not open is shown
// as text with the button off. Main thread only.
class BrandingToolView : public QWidget, public IHtmlView {
    Q_OBJECT

public:
    // Opens an address outside the application; the system browser unless
    // given.
    using Opener = std::function<bool(const QUrl&)>;

    explicit BrandingToolView(QWidget* parent = nullptr, Opener opener = {});

    void setTitle(const QString& title);
    void showAddress(const QUrl& address) override;
    void showText(const QString& text) override;

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* addressLabel() const { return addressLabel_; }
    QPushButton* openButton() const { return openButton_; }
    const QUrl& address() const { return address_; }

private:
    QLabel* titleLabel_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QPushButton* openButton_ = nullptr;
    Opener opener_;
    QUrl address_;
};

} // namespace quantelo
