#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/concurrency/Mutex.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"

namespace quantelo {

// A date formatter built from one `FormatType`. Safe to use from several
// threads at once; obtained from `FormatType::makeDateFormatter`.
class DateFormatter {
public:
    explicit DateFormatter(FormatType type);
    ~DateFormatter();
    DateFormatter(const DateFormatter&) = delete;
    DateFormatter& operator=(const DateFormatter&) = delete;

    const FormatType& type() const { return type_; }

    // The text of the date; empty when the date cannot be printed.
    std::string string(Date date) const;
    // The same with relative day words ("today", "tomorrow") in place of the
    // date where the description has a date style; the formatter's plain
    // output stays as it is.
    std::string relativeString(Date date) const;
    // Reads a whole text back into a date (strict: no trailing text, no
    // rolled-over fields). Millisecond fractions are kept.
    std::optional<Date> date(std::string_view text) const;
    // The ICU pattern in use; empty for the style pair (none, none).
    std::string pattern() const;

private:
    struct Impl;
    FormatType type_;
    mutable Mutex mutex_;
    std::unique_ptr<Impl> impl_ PT_GUARDED_BY(mutex_);
};

} // namespace quantelo
