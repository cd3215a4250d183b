/*
 * Builds the rows of the time-zone list and carries out a pick. reloadTimeZones gathers the server
 * row, the editor row and the user's zones into checkedTimeZones, sorts them by offset and fills
 * the widget in the same order, so a clicked row number is an index into that vector. selectRow
 * then either opens the editor or calls choose, which sets the global zone, posts the change and
 * closes the window around the list.
 */
#include "workspace/main/TimeZoneController.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/JsonFileStore.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QDateTime>
#include <QListWidget>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

std::string zoneText(const char* key, const char* english) {
    return LanguageSwitch::localizedString(key, english);
}

// The two special rows use their localised text as their id, and selectRow and rowText recognise
// them by comparing with it again.
std::string serverRowID() { return zoneText("timeZone.serverTimeZone", "Server time zone"); }
std::string editorRowID() { return zoneText("timeZone.customize", "Customize…"); }

} // namespace

TimeZoneController::TimeZoneController(Services services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("TimeZoneController"));
    selectedTimeZone = localZone();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    tableView = new QListWidget(this);
    tableView->setObjectName(QStringLiteral("timeZoneList"));
    tableView->setFrameShape(QFrame::NoFrame);
    column->addWidget(tableView);
    QPalette palette = tableView->palette();
    palette.setColor(QPalette::Base, Colors::shared().color(ColorEntry::tableBackgroundColor));
    tableView->setPalette(palette);
    connect(tableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(tableView->row(item)); });
    reloadTimeZones();
}

std::string TimeZoneController::localZone() const {
    return services_.localTimeZone ? services_.localTimeZone() : QTimeZone::systemTimeZoneId().toStdString();
}

void TimeZoneController::reloadTimeZones() {
    checkedTimeZones.clear();
    TimeZoneCustom server;
    server.id = serverRowID();
    server.offset = serverOffset;
    if (const std::optional<std::string> zone =
            services_.serverTimeZone ? services_.serverTimeZone() : std::nullopt) {
        const QTimeZone known(QByteArray::fromStdString(*zone));
        // A zone identifier Qt does not know leaves the abbreviation empty; the server row is
        // listed all the same.
        if (known.isValid()) {
            server.abbreviation = known.abbreviation(QDateTime::currentDateTimeUtc()).toStdString();
        }
    }
    checkedTimeZones.push_back(server);
    TimeZoneCustom editorRow;
    editorRow.id = editorRowID();
    editorRow.offset = editorOffset;
    checkedTimeZones.push_back(editorRow);
    std::optional<std::vector<TimeZoneCustom>> zones;
    if (services_.userZones) {
        zones = services_.userZones();
    } else {
        zones = loadJsonFile<std::vector<TimeZoneCustom>>(std::string(), dataFolder(),
                                                          TimeZoneCustomizeController::fileName);
    }
    if (zones) {
        mergeUserZones(*zones);
    }
    // The marker offsets frame the real ones: -18000 and 3600 sort as -200000 (local), -100000
    // (server), -18000, 3600, 100000 (editor). Being stable, the sort keeps zones of equal offset
    // in their stored order.
    std::stable_sort(checkedTimeZones.begin(), checkedTimeZones.end(),
                     [](const TimeZoneCustom& a, const TimeZoneCustom& b) { return a.offset < b.offset; });
    tableView->clear();
    for (const TimeZoneCustom& zone : checkedTimeZones) {
        auto* item = new QListWidgetItem(rowText(zone), tableView);
        item->setSizeHint(QSize(0, 20));
    }
}

void TimeZoneController::mergeUserZones(const std::vector<TimeZoneCustom>& zones) {
    const std::string local = localZone();
    // Each zone is copied, so marking the local one does not change the caller's list. The local
    // zone is shown even if the user left it unchecked.
    for (TimeZoneCustom zone : zones) {
        if (zone.id == local) {
            zone.offset = localOffset;
            zone.checked = true;
        }
        if (zone.checked) {
            checkedTimeZones.push_back(zone);
        }
    }
}

// With the abbreviation EST, America/New_York reads "(EST) America/New_York", or "Local time zone
// (EST)" when it is the computer's zone. Without an abbreviation the bare id is shown.
QString TimeZoneController::rowText(const TimeZoneCustom& zone) const {
    const QString id = QString::fromStdString(zone.id);
    const QString abbreviation = QString::fromStdString(zone.abbreviation);
    if (abbreviation.isEmpty()) {
        return id;
    }
    if (zone.id == localZone()) {
        return QString::fromStdString(zoneText("timeZone.localTimeZone", "Local time zone")) +
               QStringLiteral(" (") + abbreviation + QStringLiteral(")");
    }
    if (zone.id == serverRowID()) {
        return id;
    }
    return QStringLiteral("(") + abbreviation + QStringLiteral(") ") + id;
}

void TimeZoneController::choose(const std::string& zoneID) {
    // An identifier Qt does not know falls back to the computer's zone, so the formatters are not
    // handed an invalid one from the server or the file.
    const std::string chosen = QTimeZone(QByteArray::fromStdString(zoneID)).isValid() ? zoneID : localZone();
    selectedTimeZone = chosen;
    // Set before the notification is posted, so its observers already format with the new zone.
    FormatType::setGlobalTimeZone(chosen);
    if (services_.notifications) {
        MainQueue::postNotification(services_.notifications, Notification(timeZoneChangedNotification));
    }
    // Only a surrounding window is closed; a list that is itself the top-level window stays open.
    if (QWidget* host = window(); host != nullptr && host != this) {
        host->close();
    }
}

bool TimeZoneController::selectRow(int row) {
    if (row < 0 || std::size_t(row) >= checkedTimeZones.size()) {
        return false;
    }
    const TimeZoneCustom& zone = checkedTimeZones[std::size_t(row)];
    if (zone.id == editorRowID()) {
        auto* dialog = new TimeZoneCustomizeController(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The editor reports back through timeZonesDidChange, which rebuilds this list.
        dialog->setDelegate(this, this);
        dialog->setWindowModality(Qt::ApplicationModal);
        editor = dialog;
        dialog->show();
        tableView->clearSelection();
        return false;
    }
    if (zone.id == serverRowID()) {
        const std::optional<std::string> server =
            services_.serverTimeZone ? services_.serverTimeZone() : std::nullopt;
        choose(server.value_or(localZone()));
        return true;
    }
    choose(zone.id);
    return true;
}

} // namespace quantelo
