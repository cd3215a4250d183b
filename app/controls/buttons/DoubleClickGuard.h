#pragma once

#include <QObject>

#include <initializer_list>

class QAbstractButton;
class QEvent;

namespace quantelo {

// Makes a double click on a button one click. The window system delivers a
// double click as a press, a release, a double-click press and a release; a
// plain button takes the third as a press of its own and clicks twice. A
// guarded button drops that press (and so the release after it clicks
// nothing), however soon the first click's work ended: a trading button
// sends one request for the gesture even when the server answered between
// the two presses. Later single presses click as ever.
//
// The guard is a child of the button it watches and goes with it. Main
// thread only.
class DoubleClickGuard : public QObject {
    Q_OBJECT
public:
    // Guards the button (once: a second call adds nothing). Null is ignored.
    static void install(QAbstractButton* button);
    static void install(std::initializer_list<QAbstractButton*> buttons);

    // Whether the button drops the second press of a double click.
    static bool isInstalled(const QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DoubleClickGuard(QAbstractButton* button);
};

} // namespace quantelo
