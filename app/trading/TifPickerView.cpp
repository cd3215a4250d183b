/*
 * Lets the user pick an order's validity and its expiry day, and passes both to the validity row.
 * A pick in the pop-up runs through applySelection, which updates the calendar button, tells the
 * row and then schedules the focus request. The calendar button opens a popover, whose chosen day
 * comes back through dateChosen. The row is held weakly and locked for each call, so once it is
 * gone picks are no longer passed on.
 */
#include "trading/TifPickerView.h"

#include "controls/inputs/FocusNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/Notification.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/FullTifDynProperty.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

#include <string>

namespace quantelo {

namespace {

constexpr std::int64_t kTifDayMilliseconds = 86'400'000;
constexpr int kTifFocusDelayMilliseconds = 200;

} // namespace

TifPickerView::TifPickerView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    popUp = new QComboBox(this);
    popUp->setFixedHeight(20);
    dateButton = new QPushButton(this);
    dateButton->setObjectName(QStringLiteral("tifCalendarButton"));
    dateButton->setFlat(true);
    dateButton->setIcon(QIcon(QPixmap::fromImage(namedImage(QStringLiteral("calendarIcon")))));
    dateButton->setFixedSize(20, 20);
    dateButton->setVisible(false);
    layout->addWidget(popUp, 1);
    layout->addWidget(dateButton);
    gtdDate = dateFromMilliseconds(nowMilliseconds ? nowMilliseconds() : millisecondsSince1970(dateNow()));
    // Qt sends activated for the user's picks but not for setCurrentIndex, so applySelection can
    // set the index without being called again.
    connect(popUp, &QComboBox::activated, this, [this](int position) { applySelection(position, true); });
    connect(dateButton, &QPushButton::clicked, this, [this] { openDatePopover(); });
}

// The popover is created without a parent widget, so it would not go away with the picker by
// itself.
TifPickerView::~TifPickerView() { closePopover(); }

void TifPickerView::applySelection(int position, bool moveFocus) {
    closePopover();
    if (popUp->currentIndex() != position) {
        popUp->setCurrentIndex(position);
    }
    dateButton->setVisible(position >= 0 && gtdPosiiton == position);
    // Checked after the calendar button is updated: position -1 still hides the button, but the
    // row is told nothing.
    if (position < 0 || static_cast<std::size_t>(position) >= availableTifs.size()) {
        return;
    }
    const OrderValidity tif = availableTifs[static_cast<std::size_t>(position)];
    // The row may rebuild the order form, and this picker with it, on the
    // pick: the focus request still goes out with the chosen title.
    QPointer<QComboBox> button = popUp;
    // Taken into a local before the row is told, since no member may be read once validityPicked
    // has destroyed this picker.
    const std::shared_ptr<NotificationCenter> center = focusNotifications_.center();
    if (auto row = std::dynamic_pointer_cast<FullTifDynProperty>(delegate.lock())) {
        row->validityPicked(static_cast<std::size_t>(position));
    }
    if (moveFocus && center) {
        const std::string title = localizedName(tif);
        // The timer has no context object, so it fires even if the picker has been deleted; the
        // guarded pointer is then null and the notification goes out without a widget.
        QTimer::singleShot(kTifFocusDelayMilliseconds, [button, title, center] {
            assertOnMainThread();
            center->post(Notification(FocusNotification::focusNextView(),
                                      static_cast<QWidget*>(button.data()),
                                      UserInfo{{std::string(), title}}));
        });
    }
}

Date TifPickerView::minimumGtdDate() const {
    const std::int64_t now = nowMilliseconds ? nowMilliseconds() : millisecondsSince1970(dateNow());
    // Cut down to a whole day (floor, also before 1970).
    std::int64_t day = now / kTifDayMilliseconds;
    // Division in C++ cuts toward zero, so -1 ms gives day 0 with remainder -1, and the decrement
    // makes it day -1. From 1970 on nothing needs correcting: 90,000,000 ms is day 1, which starts
    // at 86,400,000.
    if (now % kTifDayMilliseconds < 0) {
        --day;
    }
    return dateFromMilliseconds(day * kTifDayMilliseconds);
}

void TifPickerView::openDatePopover() {
    closePopover();
    auto* controller = new DatePickerViewController();
    controller->setObjectName(QStringLiteral("tifDatePopover"));
    controller->setAttribute(Qt::WA_DeleteOnClose);
    controller->minDate = QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(minimumGtdDate()), Qt::UTC);
    controller->dateValue = QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(gtdDate), Qt::UTC);
    controller->setDelegate(this);
    popover = controller;
    popover->viewDidLoad();
    // The size has to be settled first, because the position uses the popover's height: 200 high
    // beside a picker 20 high, its top lies at 10 - 100, that is 90 above the picker's.
    popover->adjustSize();
    // To the right of the picker.
    popover->move(mapToGlobal(QPoint(width() + 4, height() / 2 - popover->height() / 2)));
    popover->show();
}

void TifPickerView::closePopover() {
    if (popover) {
        popover->close();
        popover->deleteLater();
        // Cleared at once although the widget is deleted later, so the picker has no open popover
        // from here on.
        popover = nullptr;
    }
}

// Changes made inside the open popover are ignored; the expiry moves only with dateChosen.
void TifPickerView::timeChanged(DatePickerViewController&, const QDateTime&) {}

void TifPickerView::dateChosen(DatePickerViewController&, const QDateTime& date) {
    gtdDate = dateFromMilliseconds(date.toMSecsSinceEpoch());
    closePopover();
    if (auto row = std::dynamic_pointer_cast<FullTifDynProperty>(delegate.lock())) {
        row->setGtd(gtdDate);
    }
}

} // namespace quantelo
