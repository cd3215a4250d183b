/*
 * Lets the user pick a trading period from a pop-up list and reports the resulting from and to
 * moments to a delegate. Choosing the daily period reports at once; the other types open a
 * popover, whose answer comes back through dateRangeApplied or dateChosen. The picked dates live
 * in the two popover controllers, which the button title, the intervals and the saved record all
 * read. setupView brings the widgets and the list into line with a type. fromRecord restores what
 * encode wrote, with dates as seconds counted from the start of 2001 in UTC.
 */
#include "controls/pickers/DatePeriodControl.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/pickers/DisplayTimeZone.h"
#include "controls/views/LabelWithViewStack.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "theme/ThemeNotification.h"

#include <QHBoxLayout>
#include <QJsonValue>
#include <QLocale>
#include <QtDebug>

#include <algorithm>

namespace quantelo {

namespace {

// 1 January 2001 00:00:00 UTC in seconds since 1970.
constexpr double periodReferenceEpoch = 978307200.0;

// These names are the stored format shared by encode and fromRecord. dateFrom serves two types:
// the start of a range, and the single start day of fromDateTo.
const char* const periodTypeKey = "periodType";
const char* const periodDateFromKey = "dateFrom";
const char* const periodDateToKey = "dateTo";

// A missing key and a value that is not a number are treated alike, as no date.
std::optional<QDateTime> storedPeriodDate(const QJsonObject& record, const char* key) {
    const QJsonValue value = record.value(QLatin1String(key));
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const QDateTime date = DatePeriodControl::fromReferenceSeconds(value.toDouble());
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

// Whole days of the zone; the moment itself when the day cannot be built.
QDateTime periodDayAt(const QDateTime& moment, QTime time, const QTimeZone& zone) {
    // The moment is moved into the zone before its date is taken, because the day may differ:
    // 23:00 UTC on 1 March is already 2 March in a zone two hours ahead.
    const QDateTime built(moment.toTimeZone(zone).date(), time, zone);
    return built.isValid() ? built : moment;
}

} // namespace

// Milliseconds survive as a fraction: one and a half seconds into 2001 UTC gives 978307201.5 -
// 978307200 = 1.5.
double DatePeriodControl::referenceSeconds(const QDateTime& date) {
    return static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 - periodReferenceEpoch;
}

// The product is rounded, not cut off, so a small floating-point error in the seconds does not
// cost a millisecond. The result is in UTC, and callers convert it for display.
QDateTime DatePeriodControl::fromReferenceSeconds(double seconds) {
    const double milliseconds = (seconds + periodReferenceEpoch) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(milliseconds)), QTimeZone::utc());
}

const char* DatePeriodControl::titleKey(PeriodType type) {
    switch (type) {
    case PeriodType::daily: return "panel.selector.DC.Daily";
    case PeriodType::range: return "panel.selector.DC.FutureMode.Range";
    case PeriodType::fromDateTo: return "panel.selector.DC.FromDateTo";
    }
    // Reached only for a value outside the enumeration, since the switch handles its cases by
    // returning.
    return "";
}

// Creates the controllers and defaults but no widgets. fromRecord needs this gap to put the stored
// dates in place before setupView builds the view from them.
DatePeriodControl::DatePeriodControl(Restoring, QWidget* parent)
    : QWidget(parent), dateRangeViewController(std::make_unique<DateRangeViewController>()),
      datePickerViewController(std::make_unique<DatePickerViewController>()),
      availablePeriods(defaultPeriods()), datePickerTimeZone(displayTimeZone()) {}

DatePeriodControl::DatePeriodControl(std::vector<PeriodType> periods, QTimeZone zone, QWidget* parent)
    : DatePeriodControl(Restoring{}, parent) {
    availablePeriods = std::move(periods);
    // An invalid zone is replaced here, because dateInterval later builds the start and end of
    // days in this zone.
    datePickerTimeZone = zone.isValid() ? zone : displayTimeZone();
    setupView(PeriodType::daily);
    themeObserver_ = observeColorTheme([this](const Notification&) { applyTheme(); });
}

DatePeriodControl::~DatePeriodControl() = default;

// A record that cannot be used is no failure for the caller: after a warning the control shows the
// first available period, or daily if there are none.
std::unique_ptr<DatePeriodControl> DatePeriodControl::fromRecord(const QJsonObject& record, QWidget* parent) {
    std::unique_ptr<DatePeriodControl> control(new DatePeriodControl(Restoring{}, parent));
    const QJsonValue stored = record.value(QLatin1String(periodTypeKey));
    const int raw = stored.isDouble() ? stored.toInt(-1) : -1;
    // Checks that the stored number is a whole one, so a value such as 1.5 is not taken for a
    // period type.
    const bool whole = stored.isDouble() && stored.toDouble() == static_cast<double>(raw);
    if (whole && raw == static_cast<int>(PeriodType::range)) {
        // The end date is required for a range and the start date is optional; without a stored
        // start the controller keeps the one it has.
        if (const std::optional<QDateTime> to = storedPeriodDate(record, periodDateToKey)) {
            control->periodType = PeriodType::range;
            if (const std::optional<QDateTime> from = storedPeriodDate(record, periodDateFromKey)) {
                control->dateRangeViewController->setDateFrom(*from);
            }
            control->dateRangeViewController->setDateTo(*to);
            // Called after both dates are set, since setupView normalizes them and writes them
            // into the button title.
            control->setupView(PeriodType::range);
            return control;
        }
        qWarning("DatePeriodControl: a stored range without \"dateTo\"; the first period is shown");
    } else if (whole && (raw == static_cast<int>(PeriodType::daily) ||
                         raw == static_cast<int>(PeriodType::fromDateTo))) {
        const auto type = static_cast<PeriodType>(raw);
        control->periodType = type;
        control->setupView(type);
        if (type == PeriodType::fromDateTo) {
            // The start day picked before, which the record keeps.
            if (const std::optional<QDateTime> from = storedPeriodDate(record, periodDateFromKey)) {
                // Has to follow setupView, which resets dateValue to the current time and would
                // overwrite the stored day.
                control->datePickerViewController->dateValue = *from;
            }
        }
        return control;
    } else {
        qWarning("DatePeriodControl: a stored period of no known type; the first period is shown");
    }
    const PeriodType first =
        control->availablePeriods.empty() ? PeriodType::daily : control->availablePeriods.front();
    control->periodType = first;
    control->setupView(first);
    return control;
}

// Without a period the record stays empty, which fromRecord answers with the first available
// period. Daily stores its type alone, as its dates follow from the current day.
QJsonObject DatePeriodControl::encode() const {
    QJsonObject record;
    if (!periodType) {
        return record;
    }
    record.insert(QLatin1String(periodTypeKey), static_cast<int>(*periodType));
    if (*periodType == PeriodType::range) {
        record.insert(QLatin1String(periodDateFromKey),
                      referenceSeconds(dateRangeViewController->dateFrom()));
        record.insert(QLatin1String(periodDateToKey), referenceSeconds(dateRangeViewController->dateTo()));
    } else if (*periodType == PeriodType::fromDateTo && datePickerViewController->dateValue) {
        record.insert(QLatin1String(periodDateFromKey),
                      referenceSeconds(*datePickerViewController->dateValue));
    }
    return record;
}

// May run more than once: the widgets, layout and connections are made on the first call only,
// while the dates, texts and list entries are renewed each time. It does not set periodType, so
// fromRecord assigns that itself.
void DatePeriodControl::setupView(PeriodType type) {
    // Both ends are normalized before rangeTitle reads them further down.
    dateRangeViewController->normalizeDateTo();
    dateRangeViewController->normalizeDateFrom();
    const QDateTime now = QDateTime::currentDateTime();
    datePickerViewController->maxDate = now;
    datePickerViewController->dateValue = now;

    if (!viewBuilt_) {
        viewBuilt_ = true;
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(4);
        popupButton = new KXPopUpButton(this);
        popupButton->setObjectName(QStringLiteral("periodPopUpButton"));
        popupButton->setMinimumWidth(90);
        dateButton = new QLButton(this);
        dateButton->setObjectName(QStringLiteral("periodDateButton"));
        dateButton->setMinimumSize(120, 22);
        rangeButton = new QLButton(this);
        rangeButton->setObjectName(QStringLiteral("periodRangeButton"));
        rangeButton->setFixedSize(24, 22);
        layout->addWidget(popupButton, 1);
        layout->addWidget(dateButton);
        layout->addWidget(rangeButton);
        // QComboBox emits activated for a choice by the user and not for an index set in code, so
        // the selection made at the end of setupView does not call selectPeriod or reach the
        // delegate.
        connect(popupButton, qOverload<int>(&QComboBox::activated), this,
                [this](int index) { selectPeriod(popupButton->itemData(index).toInt()); });
        connect(rangeButton, &QAbstractButton::clicked, this, [this] { showPopover(); });
    }
    setToolTip(QString::fromStdString(localized("period.selector.tooltip")));
    const QImage calendar = namedImage(QStringLiteral("calendarIcon"));
    rangeButton->setImagePosition(ImagePosition::imageBelow);
    rangeButton->setImage(calendar);
    rangeButton->setAlternateImage(calendar);
    // Both buttons start hidden; updateButtonsVisibility shows them when a period that uses dates
    // is picked.
    rangeButton->hide();
    dateButton->hide();
    if (type == PeriodType::range) {
        dateButton->setText(rangeTitle());
    }
    popupButton->clear();
    popupButton->selectItemAtIndex(position);
    for (const PeriodType entry : availablePeriods) {
        addMenuItem(QString::fromStdString(localized(titleKey(entry))));
    }
    const auto found = std::find(availablePeriods.begin(), availablePeriods.end(), type);
    // A type that is not offered falls back to the first entry, index 0. With an empty list there
    // is nothing to select, so -1 is passed instead.
    position = found == availablePeriods.end() ? 0 : static_cast<int>(found - availablePeriods.begin());
    popupButton->selectItemAtIndex(availablePeriods.empty() ? -1 : position);
}

// count() is read before the item is added, so after the clear() in setupView the tags run 0, 1, 2
// in the order of availablePeriods.
void DatePeriodControl::addMenuItem(const QString& title) {
    // The tag is the entry's index in availablePeriods.
    popupButton->addItem(title, popupButton->count());
    applyTheme();
}

void DatePeriodControl::updateButtonsVisibility() {
    // The buttons do not exist until setupView has run.
    if (dateButton == nullptr || rangeButton == nullptr) {
        return;
    }
    const bool shown = periodType == PeriodType::range || periodType == PeriodType::fromDateTo;
    rangeButton->setVisible(shown);
    dateButton->setVisible(shown);
}

std::pair<QDateTime, QDateTime> DatePeriodControl::dateInterval(PeriodType type) const {
    return dateInterval(type, QDateTime::currentDateTime());
}

// A range returns its two moments as the controller gives them, each replaced by now if it names
// no moment. The other types are widened to whole days of datePickerTimeZone: from 00:00:00 of the
// start day to 23:59:59 of the current day. A start day of 3 May, asked for on 5 May, covers 3 May
// 00:00:00 to 5 May 23:59:59.
std::pair<QDateTime, QDateTime> DatePeriodControl::dateInterval(PeriodType type, const QDateTime& now) const {
    if (type == PeriodType::range) {
        const auto [fromComponents, toComponents] = dateRangeViewController->rangeComponents();
        return {fromComponents.date().value_or(now), toComponents.date().value_or(now)};
    }
    const QDateTime start =
        type == PeriodType::daily ? now : datePickerViewController->dateValue.value_or(now);
    return {periodDayAt(start, QTime(0, 0, 0), datePickerTimeZone),
            periodDayAt(now, QTime(23, 59, 59), datePickerTimeZone)};
}

void DatePeriodControl::selectPeriod(int index) {
    if (index < 0 || index >= static_cast<int>(availablePeriods.size())) {
        return;
    }
    const PeriodType type = availablePeriods[static_cast<std::size_t>(index)];
    // Set first, because updateButtonsVisibility and showPopover both choose by periodType.
    periodType = type;
    updateButtonsVisibility();
    // Daily needs no further input, so the owner is told now. For the other types nothing is
    // reported until the popover answers.
    if (type == PeriodType::daily) {
        const auto [from, to] = dateInterval(PeriodType::daily);
        if (auto* owner = delegate_.get()) {
            owner->datePeriodChanged(*this, from, to);
        }
        return;
    }
    showPopover();
    // Inside a LabelWithViewStack the date button is hidden again after updateButtonsVisibility
    // has shown it, and the range button alone remains.
    if (qobject_cast<LabelWithViewStack*>(parentWidget()) != nullptr) {
        dateButton->hide();
    } else {
        dateButton->setText(rangeTitle());
    }
}

// Any popover still open is hidden first, so switching between types does not leave two on screen.
// The delegate is set on each opening, before the content is shown, so that its answer comes back
// to this control.
void DatePeriodControl::showPopover() {
    closePopover();
    QWidget* content = nullptr;
    if (periodType == PeriodType::range) {
        dateRangeViewController->setDelegate(this);
        content = dateRangeViewController.get();
    } else {
        datePickerViewController->setDelegate(this);
        datePickerViewController->viewDidLoad();
        content = datePickerViewController.get();
    }
    // The size must be settled before the move, which uses the content's width.
    content->adjustSize();
    QWidget* anchor = rangeButton != nullptr ? static_cast<QWidget*>(rangeButton) : this;
    // Centres the content under the anchor with a gap of 4 pixels. For content 200 wide and the 24
    // by 22 range button, the offset is x = 12 - 100 = -88 and y = 22 + 4 = 26, mapped to screen
    // coordinates.
    content->move(
        anchor->mapToGlobal(QPoint(anchor->width() / 2 - content->width() / 2, anchor->height() + 4)));
    popover = content;
    content->show();
}

// Only hides the widget. The controllers are owned by this control and keep their dates for the
// next opening.
void DatePeriodControl::closePopover() {
    if (popover) {
        popover->hide();
    }
}

// The days are read in the display time zone, not in datePickerTimeZone, and written in the short
// format of the current locale.
QString DatePeriodControl::rangeTitle() const {
    const QLocale locale(QString::fromStdString(FormatType::currentLocale()));
    const QTimeZone zone = displayTimeZone();
    const auto day = [&](const QDateTime& date) {
        return locale.toString(date.toTimeZone(zone).date(), QLocale::ShortFormat);
    };
    return day(dateRangeViewController->dateFrom()) + QStringLiteral(" - ") +
           day(dateRangeViewController->dateTo());
}

void DatePeriodControl::applyTheme() {
    if (popupButton != nullptr) {
        popupButton->changeColorTheme();
    }
}

// The owner hears of the range only if both ends name a moment. The title is refreshed either way,
// and from the controller's dates, not from the components passed in.
void DatePeriodControl::dateRangeApplied(const DateComponents& fromComponents,
                                         const DateComponents& toComponents) {
    closePopover();
    const std::optional<QDateTime> from = fromComponents.date();
    const std::optional<QDateTime> to = toComponents.date();
    if (from && to) {
        if (auto* owner = delegate_.get()) {
            owner->datePeriodChanged(*this, *from, *to);
        }
    }
    if (dateButton != nullptr) {
        dateButton->setText(rangeTitle());
    }
}

void DatePeriodControl::dateChosen(DatePickerViewController&, const QDateTime& date) {
    // Stored before the interval is computed, since dateInterval takes the start day from
    // dateValue. The end is the close of the current day, so the owner receives the span from the
    // chosen day through today.
    datePickerViewController->dateValue = date;
    const auto [from, to] = dateInterval(PeriodType::fromDateTo);
    if (auto* owner = delegate_.get()) {
        owner->datePeriodChanged(*this, from, to);
    }
    closePopover();
}

} // namespace quantelo
