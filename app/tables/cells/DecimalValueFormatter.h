#pragma once

#include "controls/inputs/NumericControlServices.h"

#include <QRegularExpression>

#include <optional>

namespace quantelo {

// The filter of typed decimal text: digits, at most one decimal separator of
// the number locale and digits, with a leading minus only while negative
// values are allowed. An empty text is acceptable, and a lone minus while
// negatives are allowed; anything else is refused (the edit beeps). Main
// thread only.
class DecimalValueFormatter : public DecimalInputFilter {
    Q_OBJECT
public:
    explicit DecimalValueFormatter(QObject* parent = nullptr);

    bool allowsNegativeValues() const override { return allowNegativeValues_; }
    void setAllowsNegativeValues(bool allow) override;

    // Builds the pattern for the flag and the number locale's separator now.
    void setupRegex();
    const std::optional<QRegularExpression>& regexp() const { return regexp_; }

    State validate(QString& input, int& pos) const override;

private:
    bool allowNegativeValues_ = false;
    std::optional<QRegularExpression> regexp_;
};

} // namespace quantelo
