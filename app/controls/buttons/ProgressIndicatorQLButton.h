#pragma once

#include "controls/buttons/QLButton.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace quantelo {

class SpinningProgressIndicator;

// A button that spins a progress wheel over its middle while a request runs,
// may show another title meanwhile (textIndicator) and disables the buttons
// of btnsIndicate. The wheel's shade follows the theme in force when the
// button is made.
class ProgressIndicatorQLButton : public QLButton {
    Q_OBJECT
public:
    explicit ProgressIndicatorQLButton(QWidget* parent = nullptr);
    explicit ProgressIndicatorQLButton(const QString& title, QWidget* parent = nullptr);

    std::optional<QString> textIndicator;
    std::vector<QPointer<QAbstractButton>> btnsIndicate;
    double sizeIndicator = 20.0;

    virtual void setupProgressIndicator();
    // Shows textIndicator (keeping the title to give back), disables the
    // listed buttons and starts the wheel. A second start while indicating
    // keeps the title saved by the first.
    virtual void startIndicating();
    // Gives back the saved title, enables the listed buttons, stops the wheel.
    virtual void stopIndicating();

    bool isIndicating() const { return indicating_; }
    const QString& originalButtonText() const { return originalButtonText_; }
    SpinningProgressIndicator* progressIndicator() const { return progressIndicator_; }

    void drawButton(QPainter& painter) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreIndicator();

    QString originalButtonText_;
    SpinningProgressIndicator* progressIndicator_ = nullptr;
    bool indicating_ = false;
};

} // namespace quantelo
