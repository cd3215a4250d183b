#pragma once

#include <QString>
#include <QValidator>

#include <memory>

class QWidget;

namespace quantelo {

// The filter of typed decimal text that the numeric controls use: it refuses
// keystrokes that would make the text other than digits, one decimal
// separator and digits, with a leading minus only while negatives are allowed.
class DecimalInputFilter : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    virtual bool allowsNegativeValues() const = 0;
    // Rebuilds the filter when the flag changes.
    virtual void setAllowsNegativeValues(bool allow) = 0;
};

// A shown info popover; destroying it closes it.
class InfoPopoverHandle {
public:
    virtual ~InfoPopoverHandle() = default;
    virtual bool isShown() const = 0;
    virtual QString text() const = 0;
    // The popover's window (nullptr when it was not shown).
    virtual QWidget* window() const = 0;
};

// What the numeric controls need of the application above the controls: the
// tables' decimal filter and the workspace's info popover. The shell installs
// one at start-up; without one the controls filter no keystroke (the typed
// text is still judged) and show no popover (the error look still shows).
// Main thread only.
class NumericControlServices {
public:
    virtual ~NumericControlServices() = default;

    virtual std::unique_ptr<DecimalInputFilter> makeDecimalValueFormatter(bool allowNegativeValues) = 0;
    // Shows the text next to the anchor's right edge while the anchor is in a
    // shown window; the popover ignores the mouse.
    virtual std::unique_ptr<InfoPopoverHandle> showInfoPopover(QWidget& anchor, const QString& text) = 0;

    static NumericControlServices* installed() { return slot(); }
    // nullptr uninstalls.
    static void install(NumericControlServices* services) { slot() = services; }

private:
    static NumericControlServices*& slot() {
        static NumericControlServices* services = nullptr;
        return services;
    }
};

} // namespace quantelo
