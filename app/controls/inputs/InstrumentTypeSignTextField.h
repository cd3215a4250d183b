#pragma once

#include "controls/WeakDelegate.h"

#include <QColor>
#include <QWidget>

namespace quantelo {

// Told when a sign plate is clicked (held weakly).
class InstrumentTypeSignTextFieldProtocol {
public:
    virtual ~InstrumentTypeSignTextFieldProtocol() = default;
    virtual void instrumentTypeSignClicked() = 0;
};

// The small coloured plate with an instrument type's short sign: a rounded
// rectangle (radius 2) in bkgColor with the text in the palette's itTextColor,
// vertically centred (from the top when taller than the plate). While a
// delegate is set it fades to alpha 0.6 under the pointer and reports clicks.
class InstrumentTypeSignTextField : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentTypeSignTextField(QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    const QColor& bkgColor() const { return bkgColor_; }
    void setBkgColor(const QColor& color);
    const QColor& textColor() const { return textColor_; }
    Qt::Alignment alignment = Qt::AlignHCenter;

    // `delegate` must implement InstrumentTypeSignTextFieldProtocol; nullptr unsets it.
    void setITypeDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // Where the text is drawn now.
    QRectF textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString text_;
    QColor bkgColor_ = Qt::white;
    QColor textColor_;
    WeakDelegate<InstrumentTypeSignTextFieldProtocol> delegate_;
};

} // namespace quantelo
