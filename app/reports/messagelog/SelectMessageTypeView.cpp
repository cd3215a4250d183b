/*
 * Turns typed text, a picked suggestion, the list button and the arrow steps into one chosen
 * message type. The suggestions come from makeObjects, which filters and sorts the name map. A
 * pick, a commit with a suggestion selected and a step all end in selectType, which sets the
 * field's text and messageTypeId together and closes the list. The button and the search share
 * isExpaned, which decides whether the next press of the button opens or closes. The search itself
 * leaves messageTypeId as it was.
 */
#include "reports/messagelog/SelectMessageTypeView.h"

#include "codec/wire/MessageIDFwd.h"
#include "controls/inputs/PlaceholderAttributes.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "theme/Colors.h"

#include <QAbstractButton>

#include <algorithm>
#include <iterator>

namespace quantelo {

// allAvalibleTypes is a reference, so the map that messageIDAllTypesByName returns has to outlive
// this view.
SelectMessageTypeView::SelectMessageTypeView(QWidget* parent)
    : IntellisenseView(parent), allAvalibleTypes(messageIDAllTypesByName()) {
    setObjectName(QStringLiteral("SelectMessageTypeView"));
    textEdit->setPlaceholderText(QStringLiteral("Select message type"));
    // The control's own face: the placeholder takes the field's font.
    textEdit->setFont(textEdit->font());
    applyThemeColors();
}

SelectMessageTypeView::~SelectMessageTypeView() = default;

void SelectMessageTypeView::applyThemeColors() {
    IntellisenseView::applyThemeColors();
    if (textEdit != nullptr) {
        setPlaceholderAttributes(*textEdit, Colors::shared().textFieldTextColor());
    }
}

std::vector<IntellisenseObjectPtr>
SelectMessageTypeView::makeObjects(const std::optional<QString>& filter) const {
    // Both sides are put in capitals, so "ord" finds "NewOrder". An empty filter is contained in
    // every name and gives the whole list, just as no filter does.
    const QString needle = filter ? filter->toUpper() : QString();
    std::vector<IntellisenseObjectPtr> made;
    for (const auto& [name, value] : allAvalibleTypes) {
        const QString text = QString::fromStdString(name);
        if (filter && !text.toUpper().contains(needle)) {
            continue;
        }
        made.push_back(std::make_shared<IntellisenseObject>(value, text));
    }
    // The map's order is already by name in character-code order; kept
    // explicit, as the list's order is part of what it promises.
    std::sort(made.begin(), made.end(), [](const IntellisenseObjectPtr& a, const IntellisenseObjectPtr& b) {
        return a->string().toStdString() < b->string().toStdString();
    });
    return made;
}

void SelectMessageTypeView::closeList() {
    if (intellisencePanel) {
        intellisencePanel->closePanel();
    }
}

void SelectMessageTypeView::selectType(const std::string& name) {
    // The lookup is exact and case-sensitive, unlike the search. currentIndex isn't touched here;
    // step finds the new position from the number.
    const auto found = allAvalibleTypes.find(name);
    if (found == allAvalibleTypes.end()) {
        return;
    }
    textEdit->setText(QString::fromStdString(name));
    messageTypeId = found->second;
    closeList();
    isExpaned = false;
}

void SelectMessageTypeView::step(int delta) {
    const int count = static_cast<int>(allAvalibleTypes.size());
    if (count == 0) {
        return;
    }
    const auto keyAt = [this](int index) { return std::next(allAvalibleTypes.begin(), index); };
    // Stepping trusts currentIndex while its entry still has the chosen number, which matters if
    // two names share one. With A=5, B=5, C=7 and B chosen, +1 goes from 1 to 2; a search by
    // number would find A at 0 and land on B again.
    if (currentIndex >= 0 && currentIndex < count && keyAt(currentIndex)->second == messageTypeId) {
        currentIndex += delta;
    } else {
        // The choice was made some other way than by stepping, so its position is looked up. If
        // the number isn't in the map, as with -1 for none, delta isn't applied and the entry at
        // currentIndex is chosen: at first, either arrow picks the first name.
        const auto found = std::find_if(allAvalibleTypes.begin(), allAvalibleTypes.end(),
                                        [this](const auto& entry) { return entry.second == messageTypeId; });
        if (found != allAvalibleTypes.end()) {
            currentIndex = static_cast<int>(std::distance(allAvalibleTypes.begin(), found)) + delta;
        }
    }
    currentIndex = std::clamp(currentIndex, 0, count - 1);
    selectType(keyAt(currentIndex)->first);
}

void SelectMessageTypeView::setIsEnabled(bool enabled) {
    enabled_ = enabled;
    applyEnabled();
}

void SelectMessageTypeView::applyEnabled() {
    LeftRighthButtonTextEdit::setIsEnabled(enabled_);
    // Only direct children are visited, and of these only line edits and buttons; textEdit is set
    // separately below.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLineEdit*>(child) != nullptr || qobject_cast<QAbstractButton*>(child) != nullptr) {
            child->setEnabled(enabled_);
        }
    }
    if (textEdit != nullptr) {
        textEdit->setEnabled(enabled_);
    }
    update();
}

void SelectMessageTypeView::rightButtonPressed() {
    if (!isExpaned) {
        objects = makeObjects(std::nullopt);
        isExpaned = true;
        // Opened by the button: shown without the focus in the field.
        allowIntellisense = true;
        showIntellisense(objects);
        return;
    }
    isExpaned = false;
    closeList();
}

void SelectMessageTypeView::search(const QString& text) {
    objects = makeObjects(text);
    // Typing counts as opening the list, so the next press of the button closes it.
    isExpaned = true;
    showIntellisense(objects);
}

void SelectMessageTypeView::commitInput() {
    if (intellisencePanel) {
        if (const IntellisenseObjectPtr chosen = intellisencePanel->selectedObject()) {
            selectType(chosen->string().toStdString());
            return;
        }
    }
    // With no suggestion selected the typed text is dropped, even if it spells a type's name in
    // full, and the choice goes back to none.
    textEdit->clear();
    messageTypeId = -1;
    closeList();
}

void SelectMessageTypeView::didSelectIntellisenseObject(IntellisensePanel& panel,
                                                        const IntellisenseObjectPtr& suggestion) {
    IntellisenseView::didSelectIntellisenseObject(panel, suggestion);
    if (suggestion) {
        selectType(suggestion->string().toStdString());
    }
}

} // namespace quantelo
