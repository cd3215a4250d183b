#pragma once

// The list of time zones that opens above the footer's clock: the computer's
// zone, the server's zone, the zones the user checked in the time-zone
// editor (west to east) and a last row that opens the editor. A pick sets
// the zone every formatter shows times in, posts "timeZoneChanged" once and
// closes the list. Main thread only.

#include "platform/NotificationCenter.h"
#include "properties/editors/TimeZoneCustomizeController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace quantelo {

class TimeZoneController : public QWidget, public TimeZoneCustomizeControllerDelegate {
    Q_OBJECT
public:
    static constexpr const char* timeZoneChangedNotification = "timeZoneChanged";
    // The marker offsets that keep the special rows in place when sorted.
    static constexpr std::int64_t localOffset = -200000;
    static constexpr std::int64_t serverOffset = -100000;
    static constexpr std::int64_t editorOffset = 100000;

    struct Services {
        // The server's zone identifier; none before a logon or when the
        // server sent none.
        std::function<std::optional<std::string>()> serverTimeZone;
        // The zones the editor stored; unset: the "TimeZones" file.
        std::function<std::optional<std::vector<TimeZoneCustom>>()> userZones;
        // The computer's zone identifier; unset: the system's.
        std::function<std::string()> localTimeZone;
        // Where "timeZoneChanged" goes; none: nowhere.
        std::shared_ptr<NotificationCenter> notifications;
    };

    explicit TimeZoneController(Services services, QWidget* parent = nullptr);

    std::vector<TimeZoneCustom> checkedTimeZones;
    std::string selectedTimeZone;
    QPointer<QListWidget> tableView;

    void reloadTimeZones();
    void mergeUserZones(const std::vector<TimeZoneCustom>& zones);
    QString rowText(const TimeZoneCustom& zone) const;
    // The row's choice: answers whether the row stays selected (never the
    // editor's row, which opens the editor).
    bool selectRow(int row);

    void timeZonesDidChange() override { reloadTimeZones(); }

    // The editor the last row opened, while it is open.
    QPointer<TimeZoneCustomizeController> editor;

private:
    std::string localZone() const;
    void choose(const std::string& zoneID);

    Services services_;
};

} // namespace quantelo
