#pragma once

// Counts the paint events a widget gets and the pixels their regions cover:
// installed as an event filter on the widget whose repaints a bench measures.

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRect>

namespace quantelo::bench {

class PaintedArea : public QObject {
public:
    double pixels = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& part : static_cast<QPaintEvent*>(event)->region()) {
                pixels += static_cast<double>(part.width()) * part.height();
            }
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace quantelo::bench
