#pragma once

#include <QLineEdit>

#include <memory>

namespace quantelo {

class DecimalInputFilter;

// A text field that takes only decimal input (no minus): the installed decimal
// filter refuses other keystrokes. Main thread only.
class NumericTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericTextField(QWidget* parent = nullptr);
    ~NumericTextField() override;

    // nullptr when no numeric services were installed when the field was made.
    DecimalInputFilter* decimalFilter() const { return filter_.get(); }

private:
    std::unique_ptr<DecimalInputFilter> filter_;
};

} // namespace quantelo
