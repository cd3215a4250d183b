#pragma once

// The text field laid over a feed's name or address cell while it is edited:
// a one-point border in focusRingColor (the select colour, the error colour
// while the text is refused). When it loses the keyboard focus, or the
// application goes inactive, it tells its delegate that editing ended. Main
// thread only.

#include "controls/WeakDelegate.h"
#include "messages/news/RssEditableFieldDelegate.h"

#include <QColor>
#include <QLineEdit>

namespace quantelo {

class RssEditableField : public QLineEdit {
public:
    explicit RssEditableField(QWidget* parent = nullptr);
    ~RssEditableField() override;

    QColor focusRingColor;

    // `delegate` must implement RssEditableFieldDelegate; nullptr unsets it.
    void setRssEditableFieldDelegate(QObject* delegate) { delegate_.reset(delegate); }
    RssEditableFieldDelegate* rssEditableFieldDelegate() const { return delegate_.get(); }

    // Tells the delegate, when the field is no longer being edited.
    void endEditingIfLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    WeakDelegate<RssEditableFieldDelegate> delegate_;
    QMetaObject::Connection applicationState_;
};

} // namespace quantelo
