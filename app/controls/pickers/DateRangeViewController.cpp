#include "controls/pickers/DateRangeViewController.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/pickers/WallClockPicker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

namespace quantelo {

namespace {

// The pickers hold the wall clock of the calendar as a UTC reading.
QDateTime rangeWallClock(const QDateTime& moment, const QTimeZone& zone) {
    const QDateTime local = moment.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

QDateTime rangeMomentOfWallClock(const QDateTime& wall, const QTimeZone& zone) {
    return QDateTime(wall.date(), wall.time(), zone);
}

QDateTimeEdit* makeRangePicker(QWidget* parent, const QString& name, const QString& format, bool calendar) {
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(name);
    picker->setAccessibleName(name);
    holdWallClockAsUtc(*picker, format);
    picker->setCalendarPopup(calendar);
    return picker;
}

QString rangeText(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

DateRangeViewController::DateRangeViewController(QWidget* parent)
    : QFrame(parent, Qt::Popup), dateFrom_(QDateTime::currentDateTime()), dateTo_(dateFrom_) {
    setObjectName(QStringLiteral("DateRangeViewController"));
    setAutoFillBackground(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const QString dayFormat = QLocale().dateFormat(QLocale::ShortFormat);
    labelFromPicker = new QLabel(this);
    labelToPicker = new QLabel(this);
    dateFromPicker = makeRangePicker(this, QStringLiteral("dateFromPicker"), dayFormat, true);
    dateToPicker = makeRangePicker(this, QStringLiteral("dateToPicker"), dayFormat, true);
    timeFromPicker = makeRangePicker(this, QStringLiteral("timeFromPicker"), QStringLiteral("HH:mm"), false);
    timeToPicker = makeRangePicker(this, QStringLiteral("timeToPicker"), QStringLiteral("HH:mm"), false);
    applyButton = new QLButton(this);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setMinimumSize(80, 24);
    grid->addWidget(labelFromPicker, 0, 0);
    grid->addWidget(dateFromPicker, 0, 1);
    grid->addWidget(timeFromPicker, 0, 2);
    grid->addWidget(labelToPicker, 1, 0);
    grid->addWidget(dateToPicker, 1, 1);
    grid->addWidget(timeToPicker, 1, 2);
    grid->addWidget(applyButton, 2, 0, 1, 3, Qt::AlignRight);
    connect(applyButton, &QAbstractButton::clicked, this, [this] { apply(); });
    // As loaded from its layout: each end's pickers show that end.
    showDates(dateFromPicker, timeFromPicker, dateFrom_);
    showDates(dateToPicker, timeToPicker, dateTo_);
}

DateRangeViewController::~DateRangeViewController() = default;

void DateRangeViewController::viewDidLoad() {
    loaded_ = true;
    for (QDateTimeEdit* picker : {dateFromPicker.data(), dateToPicker.data()}) {
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, picker](const QDateTime& wall) {
            validateProposedDate(picker, rangeMomentOfWallClock(wall, calendarTimeZone));
        });
    }
    for (QDateTimeEdit* picker : {timeFromPicker.data(), timeToPicker.data()}) {
        if (style == DateRangeStyle::dateTime) {
            connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this, picker](const QDateTime& wall) {
                validateProposedDate(picker, rangeMomentOfWallClock(wall, calendarTimeZone));
            });
        } else {
            picker->hide();
        }
    }
    labelFromPicker->setText(rangeText("DateRange.labelFromPicker"));
    labelToPicker->setText(rangeText("DateRange.labelToPicker"));
    applyButton->setText(rangeText("general.button.apply"));
    adjustSize();
}

void DateRangeViewController::showEvent(QShowEvent* event) {
    if (!loaded_) {
        viewDidLoad();
    }
    applyTheme();
    QFrame::showEvent(event);
}

void DateRangeViewController::showDates(QDateTimeEdit* datePicker, QDateTimeEdit* timePicker,
                                        const QDateTime& date) {
    for (QDateTimeEdit* picker : {datePicker, timePicker}) {
        if (picker != nullptr) {
            const QSignalBlocker blocker(picker);
            picker->setDateTime(rangeWallClock(date, calendarTimeZone));
        }
    }
}

void DateRangeViewController::setDateFrom(const QDateTime& date) {
    if (date == dateFrom_) {
        return;
    }
    dateFrom_ = date;
    showDates(dateFromPicker, timeFromPicker, dateFrom_);
}

void DateRangeViewController::setDateTo(const QDateTime& date) {
    if (date == dateTo_) {
        return;
    }
    dateTo_ = date;
    showDates(dateToPicker, timeToPicker, dateTo_);
}

void DateRangeViewController::normalizeDateFrom() {
    const QDateTime start(dateFrom_.toTimeZone(calendarTimeZone).date(), QTime(0, 0, 0), calendarTimeZone);
    setDateFrom(start.isValid() ? start : dateFrom_);
}

void DateRangeViewController::normalizeDateTo() {
    const QDateTime end(dateTo_.toTimeZone(calendarTimeZone).date(), QTime(23, 59, 59), calendarTimeZone);
    setDateTo(end.isValid() ? end : dateTo_);
}

void DateRangeViewController::validateProposedDate(QDateTimeEdit* picker, const QDateTime& proposed) {
    if (picker == nullptr || !proposed.isValid()) {
        return;
    }
    const QTime time = proposed.toTimeZone(calendarTimeZone).time();
    const auto dayAt = [this, &time](const QDateTime& end) {
        return QDateTime(end.toTimeZone(calendarTimeZone).date(), QTime(time.hour(), time.minute(), 0),
                         calendarTimeZone);
    };
    if (picker == timeFromPicker) {
        if (const QDateTime built = dayAt(dateFrom_); built.isValid()) {
            setDateFrom(built);
        }
    } else if (picker == timeToPicker) {
        if (const QDateTime built = dayAt(dateTo_); built.isValid()) {
            setDateTo(built);
        }
    } else if (picker == dateFromPicker) {
        setDateFrom(proposed);
        normalizeDateFrom();
    } else if (picker == dateToPicker) {
        setDateTo(proposed);
        normalizeDateTo();
    }
}

QDateTime DateRangeViewController::pickerMoment(const QDateTimeEdit* picker) const {
    return rangeMomentOfWallClock(picker->dateTime(), calendarTimeZone);
}

std::pair<DateComponents, DateComponents> DateRangeViewController::rangeComponents() const {
    const QDateTime start = loaded_ && dateFromPicker ? pickerMoment(dateFromPicker) : dateFrom_;
    const QDateTime end = loaded_ && dateToPicker ? pickerMoment(dateToPicker) : dateTo_;
    DateComponents from = DateComponents::of(start, calendarTimeZone);
    DateComponents to = DateComponents::of(end, calendarTimeZone);
    from.second = 0;
    to.second = 0;
    if (style == DateRangeStyle::date) {
        // Whole days: the end is the last second of its day, which a
        // calendar reads as that same day.
        from.hour = 0;
        from.minute = 0;
        to.hour = 23;
        to.minute = 59;
        to.second = 59;
    }
    from.calendar = calendarTimeZone;
    to.calendar = calendarTimeZone;
    return {from, to};
}

void DateRangeViewController::apply() {
    const auto [fromComponents, toComponents] = rangeComponents();
    const std::optional<QDateTime> from = fromComponents.date();
    const std::optional<QDateTime> to = toComponents.date();
    if (!from || !to) {
        return;
    }
    if (*from <= *to) {
        if (auto* owner = delegate_.get()) {
            owner->dateRangeApplied(fromComponents, toComponents);
        }
        return;
    }
    alert = std::make_unique<Alert>(AlertStyle::errorStyle, alertEnvironment);
    alert->setTitle(rangeText("general.alert.1stdateHigherThan2nd"));
    alert->show(nullptr, [] {});
}

void DateRangeViewController::applyTheme() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.calendarBackgroundColor());
    setPalette(palette);
    if (currentColorTheme() == ColorTheme::dark) {
        for (QDateTimeEdit* picker : {dateFromPicker.data(), dateToPicker.data()}) {
            QPalette pickerPalette = picker->palette();
            pickerPalette.setColor(QPalette::Base, colors.veryLightBackgroundColor());
            picker->setPalette(pickerPalette);
        }
        // The end's day picker keeps the text colour of its layout.
        for (QWidget* part : std::initializer_list<QWidget*>{dateFromPicker, timeFromPicker, timeToPicker,
                                                             labelFromPicker, labelToPicker}) {
            QPalette partPalette = part->palette();
            partPalette.setColor(QPalette::Text, colors.textFieldTextColor());
            partPalette.setColor(QPalette::WindowText, colors.textFieldTextColor());
            part->setPalette(partPalette);
        }
    }
    applyButton->backgroundColor = colors.buttonBackground();
    applyButton->buttonTextColor = colors.buttonTextColor();
    applyButton->update();
}

} // namespace quantelo
