#pragma once

#include "foundation/dates/DateUtils.h"
#include "protocol/RouteEnums.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace quantelo {

class DynProperty;

// The validity picker of the order forms, in its least form: a pop-up of
// validities and a date button shown only while the good-till-date position
// is selected. A pick goes to the validity row it edits. Main thread only.
class TifPickerView : public QWidget {
    Q_OBJECT
public:
    explicit TifPickerView(QWidget* parent = nullptr);

    QComboBox* popUp = nullptr;
    QPushButton* dateButton = nullptr;
    Date gtdDate{};
    std::vector<OrderValidity> availableTifs;
    std::optional<int> gtdPosiiton;
    // The validity row (a FullTifDynProperty), held weakly.
    std::weak_ptr<DynProperty> delegate;

    // Selects the position (none below 0) and shows the date button only at
    // the good-till-date position; with notify the row hears of the pick.
    void applySelection(int position, bool notify);
};

} // namespace quantelo
