#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace quantelo {

// The strip under the login form with the failure or server text of the last
// login attempt, in the palette's login error text colour. Hidden at creation;
// show(text) unhides it. A text too long for the strip has
// the whole text as tooltip. Main thread only.
class LoginMessageView : public QWidget {
    Q_OBJECT
public:
    explicit LoginMessageView(QWidget* parent = nullptr);

    // Shows the text (the caller unhides the strip).
    void show(const QString& text);
    using QWidget::show;

    QLabel* messageText() const { return messageText_; }
    // The text's colour from now on; unset: the palette's error text colour.
    void setTextColor(const QColor& color);
    // Whether the text does not fit the strip's width.
    bool isTextTruncated() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    QLabel* messageText_ = nullptr;
    QString text_;
    QColor textColor_;
};

} // namespace quantelo
