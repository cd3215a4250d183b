#include "foundation/numbers/FormattingSettings.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "support/ScopedInstall.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

class FixedFormattingSettings final : public FormattingSettings {
public:
    FixedFormattingSettings(bool regionalOff, std::string locale)
        : regionalOff_(regionalOff), locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return regionalOff_; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    bool regionalOff_;
    std::string locale_;
};

// Decimal and NumberFormatting print in whatever locale the installed settings
// name, and both drop it together when regional formatting is off.
TEST(FormattingSettingsTest, DecimalAndNumberFormattingReadTheInstalledSettings) {
    struct Case {
        bool regionalOff;
        const char* locale;
        const char* formatted;   // Decimal::formatted(2, 2) of 1234.5
        const char* plainText;   // Decimal::plainText of 1234.5
        const char* localized;   // NumberFormatting::formatLocalized(2, 2, 1234.5)
        const char* eventNumber; // NumberFormatting::formatNumber of 1234.5, 0..2, number locale
    };
    const Case cases[] = {
        {false, "de_DE", "1.234,50", "1234,5", "1234,50", "1.234,5"},
        {false, "en_US", "1,234.50", "1234.5", "1234.50", "1,234.5"},
        // Regional formatting off: no locale for the formatters; plainText keeps the locale.
        {true, "de_DE", "1234.50", "1234,5", "1234.50", "1234.5"},
    };
    const Decimal value = Decimal::fromString("1234.5");
    for (const auto& c : cases) {
        const ScopedInstall<FormattingSettings> installed(
            std::make_shared<FixedFormattingSettings>(c.regionalOff, c.locale));
        const auto locale = NumberFormatting::numberLocale();
        EXPECT_EQ(locale.has_value(), !c.regionalOff) << c.locale;
        EXPECT_EQ(value.formatted(2, 2), c.formatted) << c.locale << " " << c.regionalOff;
        EXPECT_EQ(value.plainText(), c.plainText) << c.locale << " " << c.regionalOff;
        EXPECT_EQ(NumberFormatting::formatLocalized(2, 2, 1234.5), c.localized) << c.locale;
        EXPECT_EQ(NumberFormatting::formatNumber(value, 0, 2, NumberFormatting::RoundingMode::halfEven,
                                                 locale ? NumberFormatting::Locale(*locale) : std::nullopt),
                  c.eventNumber)
            << c.locale;
    }
}

// Asks the number locale and the lots preference on a thread of its own,
// which keeps its answers between asks.
class OtherThreadAsker {
public:
    OtherThreadAsker() : thread_([this] { run(); }) {}
    ~OtherThreadAsker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    OtherThreadAsker(const OtherThreadAsker&) = delete;
    OtherThreadAsker& operator=(const OtherThreadAsker&) = delete;

    std::optional<std::string> ask() {
        std::unique_lock lock(mutex_);
        asked_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return !asked_; });
        return answer_;
    }
    // The lots preference of the last ask.
    bool lotsAnswer() {
        std::lock_guard lock(mutex_);
        return lotsAnswer_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return asked_ || stop_; });
            if (stop_) {
                return;
            }
            answer_ = NumberFormatting::numberLocale();
            lotsAnswer_ = FormattingSettings::installedShowsQuantityInLots();
            asked_ = false;
            wake_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool stop_ = false;
    std::optional<std::string> answer_;
    bool lotsAnswer_ = false;
    std::thread thread_;
};

// The number locale is kept per thread between changes: each change is seen
// at the next ask, by a thread that asked before it too.
TEST(FormattingSettingsTest, EveryThreadSeesAChangeAtItsNextAsk) {
    const std::string systemBefore = SystemLocale::identifier();
    const ScopedInstall<FormattingSettings> restore(FormattingSettings::installed());
    OtherThreadAsker other;
    struct Step {
        const char* change;
        std::shared_ptr<const FormattingSettings> install; // when `installs`
        bool installs;
        const char* systemLocale; // set when not null
        std::optional<std::string> expected;
        const char* formatted; // Decimal::formatted(2, 2) of 1234.5; not checked when null
    };
    const Step steps[] = {
        {"settings in de_DE", std::make_shared<FixedFormattingSettings>(false, "de_DE"), true, nullptr,
         "de_DE", "1.234,50"},
        {"regional formatting off", std::make_shared<FixedFormattingSettings>(true, "de_DE"), true, nullptr,
         std::nullopt, "1234.50"},
        {"settings in en_US", std::make_shared<FixedFormattingSettings>(false, "en_US"), true, nullptr,
         "en_US", "1,234.50"},
        {"the defaults, system in fr_FR", nullptr, true, "fr_FR", "fr_FR", nullptr},
        {"system in de_DE", nullptr, false, "de_DE", "de_DE", "1.234,50"},
        {"system in en_US", nullptr, false, "en_US", "en_US", "1,234.50"},
        {"settings naming their own locale", std::make_shared<FixedFormattingSettings>(false, "de_DE"), true,
         nullptr, "de_DE", "1.234,50"},
        {"the system locale under them", nullptr, false, "en_US", "de_DE", "1.234,50"},
    };
    const Decimal value = Decimal::fromString("1234.5");
    for (const Step& step : steps) {
        // Both threads keep the answer of the step before.
        EXPECT_EQ(NumberFormatting::numberLocale(), NumberFormatting::numberLocale()) << step.change;
        other.ask();
        if (step.systemLocale != nullptr) {
            SystemLocale::setIdentifier(step.systemLocale);
        }
        if (step.installs) {
            FormattingSettings::install(step.install);
        }
        EXPECT_EQ(NumberFormatting::numberLocale(), step.expected) << step.change;
        EXPECT_EQ(other.ask(), step.expected) << step.change << ", the other thread";
        if (step.formatted != nullptr) {
            EXPECT_EQ(value.formatted(2, 2), step.formatted) << step.change;
        }
    }
    SystemLocale::setIdentifier(systemBefore);
    EXPECT_EQ(other.ask(), FormattingSettings::installed()->numberLocale());
}

// Settings whose lots preference changes in place, reported after the change.
class ChangingLotsSettings final : public FormattingSettings {
public:
    explicit ChangingLotsSettings(bool inLots) : inLots_(inLots) {}
    void set(bool inLots) {
        inLots_.store(inLots);
        numberLocaleChanged();
    }
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return inLots_.load(); }

private:
    std::atomic<bool> inLots_;
};

// The lots preference is kept per thread beside the locale: every reported
// change (in place or by an install) is seen at the next ask, on a thread
// that asked before it too.
TEST(FormattingSettingsTest, EveryThreadSeesALotsChangeAtItsNextAsk) {
    const ScopedInstall<FormattingSettings> restore(FormattingSettings::installed());
    OtherThreadAsker other;
    const auto changing = std::make_shared<ChangingLotsSettings>(true);
    struct Step {
        const char* change;
        std::function<void()> make;
        bool expected;
    };
    const Step steps[] = {
        {"settings in lots", [&] { FormattingSettings::install(changing); }, true},
        {"changed in place", [&] { changing->set(false); }, false},
        {"changed back", [&] { changing->set(true); }, true},
        {"other settings", [] { FormattingSettings::install(std::make_shared<ChangingLotsSettings>(false)); },
         false},
        {"the first again", [&] { FormattingSettings::install(changing); }, true},
        {"the defaults", [] { FormattingSettings::install(nullptr); }, false},
    };
    for (const Step& step : steps) {
        // Both threads keep the answer of the step before.
        FormattingSettings::installedShowsQuantityInLots();
        other.ask();
        step.make();
        EXPECT_EQ(FormattingSettings::installedShowsQuantityInLots(), step.expected) << step.change;
        other.ask();
        EXPECT_EQ(other.lotsAnswer(), step.expected) << step.change << ", the other thread";
    }
}

// Settings whose answers change in place, reporting each change after it is
// made, as the application's settings object does.
class ChangingFormattingSettings final : public FormattingSettings {
public:
    void set(bool regionalOff, std::string locale) {
        {
            std::lock_guard lock(mutex_);
            regionalOff_ = regionalOff;
            locale_ = std::move(locale);
        }
        numberLocaleChanged();
    }
    bool disableRegionalFormattingNumbers() const override {
        std::lock_guard lock(mutex_);
        return regionalOff_;
    }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override {
        // Widens the window between the flag's read and the locale's.
        std::this_thread::yield();
        std::lock_guard lock(mutex_);
        return locale_;
    }

private:
    mutable std::mutex mutex_;
    bool regionalOff_ = false;
    std::string locale_ = "de_DE";
};

// Threads that keep asking while the settings, the installed object and the
// system locale change under them: an answer asked across a change may be
// either, but the first ask that starts after the change was reported answers
// the new value on every thread.
TEST(FormattingSettingsTest, AsksAcrossChangesSeeEachChangeOnceItIsReported) {
    const std::string systemBefore = SystemLocale::identifier();
    const auto changing = std::make_shared<ChangingFormattingSettings>();
    const auto fixed = std::make_shared<FixedFormattingSettings>(false, "fr_FR");
    const ScopedInstall<FormattingSettings> installed(changing);
    const auto change = [&](std::size_t round) {
        switch (round % 7) {
        case 0: changing->set(false, "de_DE"); break;
        case 1: changing->set(true, "de_DE"); break;
        case 2: changing->set(false, "en_US"); break;
        case 3: FormattingSettings::install(fixed); break;
        case 4: FormattingSettings::install(changing); break;
        case 5:
            FormattingSettings::install(nullptr);
            SystemLocale::setIdentifier("de_DE");
            break;
        default:
            SystemLocale::setIdentifier("en_US");
            FormattingSettings::install(changing);
            break;
        }
    };
    constexpr std::size_t kRounds = 350;
    constexpr std::size_t kAskers = 3;
    // expected[r] is written before round r is published and read after.
    std::vector<std::optional<std::string>> expected(kRounds + 1);
    std::atomic<std::size_t> round{0};
    std::atomic<bool> stop{false};
    std::vector<std::atomic<std::size_t>> confirmed(kAskers);
    std::vector<std::atomic<int>> staleAnswers(kAskers);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    for (auto& c : confirmed) {
        c.store(kNone);
    }
    expected[0] = FormattingSettings::installed()->numberLocale();
    std::vector<std::thread> askers;
    for (std::size_t i = 0; i < kAskers; ++i) {
        askers.emplace_back([&, i] {
            std::size_t seen = kNone;
            while (!stop.load(std::memory_order_acquire)) {
                const std::size_t now = round.load(std::memory_order_acquire);
                const std::optional<std::string> answer = NumberFormatting::numberLocale();
                if (now != seen) {
                    // No change is made before every asker confirmed this round.
                    if (answer != expected[now]) {
                        staleAnswers[i].fetch_add(1, std::memory_order_relaxed);
                    }
                    seen = now;
                    confirmed[i].store(now, std::memory_order_release);
                }
            }
        });
    }
    for (std::size_t r = 1; r <= kRounds; ++r) {
        for (auto& c : confirmed) {
            while (c.load(std::memory_order_acquire) != r - 1) {
                std::this_thread::yield();
            }
        }
        change(r - 1);
        expected[r] = FormattingSettings::installed()->numberLocale();
        round.store(r, std::memory_order_release);
    }
    for (auto& c : confirmed) {
        while (c.load(std::memory_order_acquire) != kRounds) {
            std::this_thread::yield();
        }
    }
    stop.store(true, std::memory_order_release);
    for (auto& asker : askers) {
        asker.join();
    }
    SystemLocale::setIdentifier(systemBefore);
    for (std::size_t i = 0; i < kAskers; ++i) {
        EXPECT_EQ(staleAnswers[i].load(), 0) << "asker " << i;
    }
    EXPECT_EQ(expected[1], "de_DE");
    EXPECT_EQ(expected[2], std::nullopt);
    EXPECT_EQ(expected[4], "fr_FR");
    EXPECT_EQ(expected[6], "de_DE");
    EXPECT_EQ(expected[7], "en_US");
}

TEST(FormattingSettingsTest, NothingInstalledMeansRegionalFormattingInTheSystemLocale) {
    const ScopedInstall<FormattingSettings> cleared(nullptr);
    const auto settings = FormattingSettings::installed();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->disableRegionalFormattingNumbers());
    EXPECT_FALSE(settings->showQuantityInLots());
    EXPECT_EQ(settings->numberLocale(), SystemLocale::identifier());
}

} // namespace
} // namespace quantelo
