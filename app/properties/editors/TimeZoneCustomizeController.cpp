/*
 * Shows the time zones as a checkable list and stores the choice as JSON. The table reads
 * allTimeZones through TimeZoneListModel, which keeps no copy; check boxes, Reset and loading
 * change that vector in memory, and code that replaces it must call reloadTable afterwards. The
 * constructor fills it from the stored file or, failing that, from ICU's zone data. OK is the one
 * button that writes the file, and save then tells the delegate.
 */
#include "properties/editors/TimeZoneCustomizeController.h"

#include "controls/buttons/QLButton.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/AppFolders.h"
#include "platform/BundleResources.h"
#include "platform/JsonFileStore.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/strenum.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace quantelo {

// A plain nlohmann::json object sorts its keys, so this yields abbreviation, checked, id, offset.
// save builds its rows itself with ordered_json; a new field has to be added there as well as here
// and in from_json.
void to_json(nlohmann::json& out, const TimeZoneCustom& zone) {
    out = nlohmann::json{{"abbreviation", zone.abbreviation},
                         {"id", zone.id},
                         {"offset", zone.offset},
                         {"checked", zone.checked}};
}

// at throws on a missing key and get_to on a type it cannot convert, so one incomplete entry fails
// the conversion of the whole list. Unknown keys are ignored.
void from_json(const nlohmann::json& in, TimeZoneCustom& zone) {
    in.at("abbreviation").get_to(zone.abbreviation);
    in.at("id").get_to(zone.id);
    in.at("offset").get_to(zone.offset);
    in.at("checked").get_to(zone.checked);
}

namespace {

QString timeZoneText(const char* key) { return QString::fromStdString(localized(key)); }

} // namespace

// The rows: a title per zone and, on ordinary rows, a check box.
class TimeZoneListModel : public QAbstractTableModel {
public:
    explicit TimeZoneListModel(TimeZoneCustomizeController& owner)
        : QAbstractTableModel(&owner), owner_(owner) {}

    void reload() {
        // The vector has been replaced by now; the reset makes the view ask again for row count,
        // titles and check states.
        beginResetModel();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(owner_.allTimeZones.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 1; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return owner_.titleOfRow(index.row());
        }
        // Without a check state the view draws no box, so exempt rows fall through to the empty
        // value.
        if (role == Qt::CheckStateRole && owner_.showsCheckBox(index.row())) {
            return owner_.allTimeZones[static_cast<std::size_t>(index.row())].checked ? Qt::Checked
                                                                                      : Qt::Unchecked;
        }
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !index.isValid() || !owner_.showsCheckBox(index.row())) {
            return false;
        }
        owner_.checkListButtonDidClicked(index.row(), value.toInt() == Qt::Checked);
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) {
            return Qt::NoItemFlags;
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        // Uses the same test as data and setData; if they disagreed, a box could be drawn that
        // takes no clicks.
        if (owner_.showsCheckBox(index.row())) {
            flags |= Qt::ItemIsUserCheckable;
        }
        return flags;
    }

private:
    TimeZoneCustomizeController& owner_;
};

TimeZoneCustomizeController::TimeZoneCustomizeController(QWidget* parent) : QDialog(parent) {
    assertOnMainThread();
    setModal(true);
    setWindowTitle(timeZoneText("timeZone.panelName"));
    resize(420, 480);

    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("timeZoneTable"));
    tableView_->horizontalHeader()->hide();
    tableView_->horizontalHeader()->setStretchLastSection(true);
    tableView_->verticalHeader()->hide();
    tableView_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableView_->verticalHeader()->setDefaultSectionSize(rowHeight);
    tableView_->setShowGrid(false);
    tableView_->setSelectionMode(QAbstractItemView::NoSelection);
    tableView_->setFocusPolicy(Qt::NoFocus);
    // The model must exist before loadTimeZones below, whose reloadTable goes through model_. As a
    // child of the dialog it is deleted with it.
    model_ = new TimeZoneListModel(*this);
    tableView_->setModel(model_);

    resetBtn_ = new QLButton(timeZoneText("timeZone.resetToDefault"), this);
    cancelBtn_ = new QLButton(timeZoneText("timeZone.cancel"), this);
    okBtn_ = new QLButton(timeZoneText("timeZone.ok"), this);
    for (QLButton* button : {resetBtn_, cancelBtn_, okBtn_}) {
        button->setFixedHeight(24);
        button->setMinimumWidth(90);
    }
    connect(resetBtn_, &QAbstractButton::clicked, this, [this] { resetBtnAction(); });
    connect(cancelBtn_, &QAbstractButton::clicked, this, [this] { cancelBtnAction(); });
    connect(okBtn_, &QAbstractButton::clicked, this, [this] { okBtnAction(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resetBtn_);
    buttons->addStretch(1);
    buttons->addWidget(cancelBtn_);
    buttons->addWidget(okBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(tableView_, 1);
    layout->addLayout(buttons);

    loadTimeZones();
    applyColors();
}

TimeZoneCustomizeController::~TimeZoneCustomizeController() = default;

void TimeZoneCustomizeController::setDelegate(TimeZoneCustomizeControllerDelegate* delegate,
                                              QObject* lifetime) {
    // The QPointer turns null when `lifetime` is destroyed, which is what save checks before it
    // uses the raw delegate pointer. With a null lifetime the delegate is not told at all.
    delegate_ = delegate;
    delegateLifetime_ = lifetime;
}

void TimeZoneCustomizeController::applyColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors.color(ColorEntry::windowsBackground));
    palette.setColor(QPalette::WindowText, colors.color(ColorEntry::textFieldTextColor));
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette table = tableView_->palette();
    table.setColor(QPalette::Base, colors.color(ColorEntry::tableBackgroundColor));
    table.setColor(QPalette::Text, colors.color(ColorEntry::textFieldTextColor));
    tableView_->setPalette(table);
}

void TimeZoneCustomizeController::changeColorTheme() { applyColors(); }

void TimeZoneCustomizeController::showEvent(QShowEvent* event) {
    // Title and colours are fetched again at each show, to pick up a language or theme changed
    // while the window was hidden.
    setWindowTitle(timeZoneText("timeZone.panelName"));
    applyColors();
    QDialog::showEvent(event);
}

std::vector<TimeZoneCustom> TimeZoneCustomizeController::buildTimeZoneList(std::int64_t atMillis) {
    std::vector<TimeZoneCustom> zones;
    UErrorCode status = U_ZERO_ERROR;
    // The canonical-location type leaves out alias names and zones tied to no place, such as
    // Etc/GMT. The null region and offset mean no further filter.
    std::unique_ptr<icu::StringEnumeration> ids(icu::TimeZone::createTimeZoneIDEnumeration(
        UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr, status));
    if (U_FAILURE(status) || !ids) {
        return zones;
    }
    const auto date = static_cast<UDate>(atMillis);
    while (const icu::UnicodeString* id = ids->snext(status)) {
        if (U_FAILURE(status)) {
            break;
        }
        const std::string zoneID = dateicu::toUtf8(*id);
        std::unique_ptr<icu::TimeZone> zone = dateicu::makeZone(zoneID);
        if (!zone) {
            continue;
        }
        std::int32_t raw = 0;
        std::int32_t dst = 0;
        // A status of its own per zone: a failed offset skips that zone, while a failure left in
        // `status` would end the enumeration.
        UErrorCode offsetStatus = U_ZERO_ERROR;
        zone->getOffset(date, false, raw, dst, offsetStatus);
        if (U_FAILURE(offsetStatus)) {
            continue;
        }
        icu::UnicodeString name;
        zone->getDisplayName(dst != 0, icu::TimeZone::SHORT, icu::Locale::getUS(), name);
        TimeZoneCustom entry;
        entry.abbreviation = name.isBogus() ? std::string() : dateicu::toUtf8(name);
        entry.id = zoneID;
        // ICU gives milliseconds, the record holds seconds. New York in July: (-18000000 +
        // 3600000) / 1000 = -14400, with EDT as its abbreviation since dst is not 0.
        entry.offset = (static_cast<std::int64_t>(raw) + dst) / 1000;
        zones.push_back(std::move(entry));
    }
    std::stable_sort(zones.begin(), zones.end(),
                     [](const TimeZoneCustom& a, const TimeZoneCustom& b) { return a.offset < b.offset; });
    return zones;
}

void TimeZoneCustomizeController::loadTimeZones() {
    const JsonFileRead<std::vector<TimeZoneCustom>> read =
        readJsonFile<std::vector<TimeZoneCustom>>(std::string(), dataFolder(), fileName);
    // The shipped list is Reset's, not a stored choice.
    if (!read.fromBundle) {
        if (read.state == JsonFileState::undecodable) {
            // Kept rather than overwritten by the next OK.
            keepJsonFileAside(read.path);
        } else if (read.value && !read.value->empty()) {
            // Abbreviations and offsets are not recomputed for today: a list built in July still
            // says EDT for New York when it is loaded in January.
            allTimeZones = *read.value;
            reloadTable();
            return;
        }
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    allTimeZones = buildTimeZoneList(now);
    reloadTable();
}

void TimeZoneCustomizeController::resetToDefault() {
    const std::string shipped = bundleResourcePath(fileName, "json");
    if (!shipped.empty()) {
        // A missing or undecodable shipped list leaves the current rows in place. Either way only
        // memory changes: Cancel afterwards keeps the stored file as it was.
        if (auto zones = loadJsonFile<std::vector<TimeZoneCustom>>(shipped, {}, fileName)) {
            allTimeZones = std::move(*zones);
        }
    }
    reloadTable();
}

void TimeZoneCustomizeController::save() {
    // Written with the keys in the order of the record.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const TimeZoneCustom& zone : allTimeZones) {
        rows.push_back(nlohmann::ordered_json{{"abbreviation", zone.abbreviation},
                                              {"id", zone.id},
                                              {"offset", zone.offset},
                                              {"checked", zone.checked}});
    }
    std::string data;
    try {
        // dump throws on a string that is not valid UTF-8. data then ends up empty, nothing is
        // written and the stored file keeps its old content; the delegate is told all the same.
        data = rows.dump(4);
    } catch (const std::exception&) {
        data.clear();
    }
    // A failed save is not reported; the delegate reloads whatever the file holds.
    if (!data.empty()) {
        writeJsonFile(data, dataFolder(), fileName);
    }
    if (delegate_ && delegateLifetime_) {
        delegate_->timeZonesDidChange();
    }
}

void TimeZoneCustomizeController::checkListButtonDidClicked(int row, bool on) {
    // Public, so the row is checked here. The view is not notified by this method; setData emits
    // dataChanged after calling it.
    if (row < 0 || row >= static_cast<int>(allTimeZones.size())) {
        return;
    }
    allTimeZones[static_cast<std::size_t>(row)].checked = on;
}

void TimeZoneCustomizeController::resetBtnAction() { resetToDefault(); }

void TimeZoneCustomizeController::cancelBtnAction() { reject(); }

void TimeZoneCustomizeController::okBtnAction() {
    // Saved before accept, so the delegate has been told by the time the dialog reports its
    // result.
    save();
    accept();
}

QString TimeZoneCustomizeController::titleOfRow(int row) const {
    // at throws for a row outside the list, so callers must pass an existing one. Abbreviation EDT
    // and id America/New_York give "(EDT) America/New_York".
    const TimeZoneCustom& zone = allTimeZones.at(static_cast<std::size_t>(row));
    return QStringLiteral("(") + QString::fromStdString(zone.abbreviation) + QStringLiteral(") ") +
           QString::fromStdString(zone.id);
}

bool TimeZoneCustomizeController::showsCheckBox(int row) const {
    // A row without a box still has its checked flag; it stays as loaded and save writes it with
    // the others.
    const std::string& id = allTimeZones.at(static_cast<std::size_t>(row)).id;
    return id != FormatType::globalTimeZone() && id != systemTimeZone();
}

void TimeZoneCustomizeController::reloadTable() { model_->reload(); }

} // namespace quantelo
