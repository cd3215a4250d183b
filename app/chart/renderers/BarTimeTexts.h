#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <string>

namespace quantelo {

// Texts made from bar times, kept while what they were made under stays:
// the time zone, the locale and one more value of the maker's own (a
// period, a format). Formatting a date is the costly part of a label, and
// the same bars are labelled again and again; a change of the zone, the
// locale or that value drops them all, and so does reaching `most` texts.
// Main thread.
class BarTimeTexts {
public:
    explicit BarTimeTexts(qsizetype most) : most_(most) {}

    // Forgets the texts unless they were made under these.
    void keepFor(const std::string& zone, const std::string& locale, std::int64_t variant = 0) {
        if (zone != zone_ || locale != locale_ || variant != variant_) {
            texts_.clear();
            zone_ = zone;
            locale_ = locale;
            variant_ = variant;
        }
    }

    const std::string& zone() const { return zone_; }
    const std::string& locale() const { return locale_; }

    // The text kept for `key`, or the one `make()` gives, then kept.
    template <typename Make>
    QString text(std::int64_t key, Make&& make) {
        if (const auto kept = texts_.constFind(key); kept != texts_.constEnd()) {
            return kept.value();
        }
        if (texts_.size() >= most_) {
            texts_.clear();
        }
        QString made = make();
        texts_.insert(key, made);
        return made;
    }

private:
    qsizetype most_;
    std::string zone_;
    std::string locale_;
    std::int64_t variant_ = 0;
    QHash<std::int64_t, QString> texts_;
};

} // namespace quantelo
