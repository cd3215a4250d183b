#pragma once

#include "lookup/suggest/IntellisenseView.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The message log's picker of one protocol message type: the user types part
// of a type's name and picks a suggestion (any mix of capitals and small
// letters finds it), opens the whole list with the list button, or steps
// through the types with the arrows while no list is open. The chosen type's
// name shows in the field and its number in messageTypeId (-1: none). Main
// thread only.
class SelectMessageTypeView : public IntellisenseView {
    Q_OBJECT
public:
    explicit SelectMessageTypeView(QWidget* parent = nullptr);
    ~SelectMessageTypeView() override;

    // The list was opened by the selector and is taken as open.
    bool isExpaned = false;
    std::vector<IntellisenseObjectPtr> objects;
    // The position in the map's keys that stepping moves from.
    int currentIndex = 0;
    // Every type name with its number, "none" (0) included; never changed.
    const std::map<std::string, std::int64_t>& allAvalibleTypes;
    std::int64_t messageTypeId = -1;

    // The suggestions, by name in character-code order: every type, or those
    // whose name holds the filter without regard to case.
    std::vector<IntellisenseObjectPtr> makeObjects(const std::optional<QString>& filter) const;
    // Chooses the type of that name; an unknown name changes nothing.
    void selectType(const std::string& name);
    // Moves the choice by +1 or -1 in the map's key order, clamped at the ends.
    void step(int delta);

    // The stored flag, given to the field and the list button.
    bool isEnabled() const override { return enabled_; }
    void setIsEnabled(bool enabled) override;
    void applyEnabled();

    // ---- IntellisenseView
    double intellisenseRowHeight() const override { return 25.0; }
    void rightButtonPressed() override;
    void search(const QString& text) override;
    void commitInput() override;
    void didSelectIntellisenseObject(IntellisensePanel& panel,
                                     const IntellisenseObjectPtr& suggestion) override;
    void selectNextItem() override { step(+1); }
    void selectPreviousItem() override { step(-1); }
    void applyThemeColors() override;

private:
    void closeList();

    bool enabled_ = true;
};

} // namespace quantelo
