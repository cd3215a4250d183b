#pragma once

#include <QColor>
#include <QPushButton>

class QColorDialog;

namespace quantelo {

// The terminal's colour well: a swatch button that shows one colour and,
// when activated (clicked), opens the shared colour panel with its opacity
// control on. While a well is the active one, every colour the panel shows
// becomes the well's colour; activating another well ends that. A caption
// made with makeColorSwatchView stays readable on the colour. Main thread only.
class KXColorWell : public QPushButton {
    Q_OBJECT
public:
    explicit KXColorWell(QWidget* parent = nullptr);
    ~KXColorWell() override;

    const QColor& color() const { return color_; }
    // Shows the colour; a change is announced by colorChanged.
    void setColor(const QColor& color);

    // Opens the shared colour panel on this well's colour, opacity shown.
    void activate();
    void deactivate();
    bool isActive() const;

    // The shared colour panel (made on first use).
    static QColorDialog& colorPanel();

Q_SIGNALS:
    void colorChanged(const QColor& color);

private:
    QColor color_{0, 0, 0, 0};
};

} // namespace quantelo
