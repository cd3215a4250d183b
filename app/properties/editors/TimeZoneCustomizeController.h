#pragma once

#include <QDialog>
#include <QPointer>

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTableView;

namespace quantelo {

class QLButton;
class TimeZoneListModel;

// One zone of the customiser's list, as "TimeZones.json" stores it: the
// abbreviation and the offset from GMT (seconds) at the time the list was
// built, the zone's identifier, and whether the time-zone picker offers it.
struct TimeZoneCustom {
    static constexpr std::string_view jsonTypeText = "TimeZoneCustom";

    std::string abbreviation;
    std::string id;
    std::int64_t offset = 0;
    bool checked = false;

    bool operator==(const TimeZoneCustom&) const = default;
};

// "abbreviation", "id", "offset", "checked", all required.
void to_json(nlohmann::json& out, const TimeZoneCustom& zone);
void from_json(const nlohmann::json& in, TimeZoneCustom& zone);

// Told when the list was saved anew; the picker reloads it from the file.
class TimeZoneCustomizeControllerDelegate {
public:
    virtual ~TimeZoneCustomizeControllerDelegate() = default;
    virtual void timeZonesDidChange() = 0;
};

// The window in which the user chooses the zones the time-zone picker offers:
// every zone with a check box (none for the terminal's and the system's zones,
// which the picker offers anyway), and Reset, Cancel and OK. The choice is the
// file "TimeZones.json" in the application's data folder, written only by OK.
// Main thread only.
class TimeZoneCustomizeController : public QDialog {
    Q_OBJECT
public:
    // The stored file's and the shipped default list's name.
    static constexpr const char* fileName = "TimeZones";
    static constexpr int rowHeight = 20;

    explicit TimeZoneCustomizeController(QWidget* parent = nullptr);
    ~TimeZoneCustomizeController() override;

    // The delegate is held weakly: it is told only while `lifetime` lives.
    void setDelegate(TimeZoneCustomizeControllerDelegate* delegate, QObject* lifetime);

    // The rows of the table, in order.
    std::vector<TimeZoneCustom> allTimeZones;

    QTableView* tableView() const { return tableView_; }
    QLButton* resetBtn() const { return resetBtn_; }
    QLButton* cancelBtn() const { return cancelBtn_; }
    QLButton* okBtn() const { return okBtn_; }

    // The background colours of the theme in force.
    virtual void applyColors();
    // Writes the rows to the stored file and tells the delegate.
    virtual void save();
    // The stored list as stored; when there is none (or it is empty or does
    // not decode) the freshly built list. An undecodable file is kept aside.
    virtual void loadTimeZones();
    // The shipped default list replaces the rows when it decodes.
    virtual void resetToDefault();
    // A row's check box: the entry's flag follows it. Nothing is saved.
    void checkListButtonDidClicked(int row, bool on);

    void resetBtnAction();
    void cancelBtnAction();
    void okBtnAction();
    void changeColorTheme();

    // The row's title, "(" + abbreviation + ") " + id.
    QString titleOfRow(int row) const;
    // Whether the row shows a check box: not for the zone the terminal formats
    // times in, nor for the system's zone.
    bool showsCheckBox(int row) const;

    // Every zone of the time-zone database in the database's order, with its
    // abbreviation and offset at `atMillis` (since 1970), unchecked, sorted by
    // offset (a stable sort, so equal offsets keep the database's order).
    static std::vector<TimeZoneCustom> buildTimeZoneList(std::int64_t atMillis);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadTable();

    TimeZoneCustomizeControllerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
    QTableView* tableView_ = nullptr;
    TimeZoneListModel* model_ = nullptr;
    QLButton* resetBtn_ = nullptr;
    QLButton* cancelBtn_ = nullptr;
    QLButton* okBtn_ = nullptr;
};

} // namespace quantelo
