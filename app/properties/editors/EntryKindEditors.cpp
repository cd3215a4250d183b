#include "properties/editors/EntryKindEditors.h"

#include "controls/inputs/CheckedPopUpButton.h"
#include "properties/editors/ButtonsControl.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"

#include <QObject>

#include <memory>

namespace quantelo {

namespace {

QString entryEditorName(const DynProperty& property, const char* suffix) {
    return QString::fromStdString(property.key.value_or(std::string{}) + suffix);
}

void nameEntryPart(QWidget* part, const QString& name) {
    if (part != nullptr) {
        part->setObjectName(name);
        part->setAccessibleName(name);
    }
}

int entryEditorHeight(const DynProperty& property) { return static_cast<int>(property.height); }

template <typename Kind>
std::weak_ptr<Kind> weakEntryKind(DynProperty& property) {
    return std::static_pointer_cast<Kind>(property.shared_from_this());
}

// Hands the keys the user ticks to the multi-select property.
class MultiselectPropertyLink final : public QObject, public CheckedPopUpButtonDelegate {
public:
    MultiselectPropertyLink(std::weak_ptr<MultiselectDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void selectionChanged(CheckedPopUpButton& /*popUp*/, const std::vector<std::string>& keys) override {
        if (auto owner = property_.lock()) {
            owner->setValue(keys);
        }
    }

private:
    std::weak_ptr<MultiselectDynProperty> property_;
};

std::optional<QString> entryText(const std::optional<std::string>& text) {
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

// Hands the clicks of a buttons row to its property.
class ButtonsPropertyLink final : public QObject, public ButtonsControlDelegate {
public:
    ButtonsPropertyLink(std::weak_ptr<ButtonsDynProperty> property, QObject* parent)
        : QObject(parent), property_(std::move(property)) {}

    void leftClicked() override {
        if (auto owner = property_.lock()) {
            owner->leftClicked();
        }
    }
    void rightClicked() override {
        if (auto owner = property_.lock()) {
            owner->rightClicked();
        }
    }

private:
    std::weak_ptr<ButtonsDynProperty> property_;
};

} // namespace

QWidget* makeMultiselectEditor(DynProperty& property) {
    auto& kind = static_cast<MultiselectDynProperty&>(property);
    auto* popUp = new CheckedPopUpButton;
    popUp->resize(185, entryEditorHeight(property));
    popUp->setFixedHeight(entryEditorHeight(property));
    popUp->titleType = CheckedPopUpButtonTitleType::allItems;
    popUp->tableType = kind.tableType;
    popUp->values = kind.items;
    popUp->showCheckTable(kind.items);
    popUp->setValues(kind.items);
    nameEntryPart(popUp, entryEditorName(property, ""));
    // Joined after the list is built: the list's first report is the items'
    // own selection, which would drop a kept key that names no item.
    popUp->setDelegate(new MultiselectPropertyLink(weakEntryKind<MultiselectDynProperty>(property), popUp));
    return popUp;
}

QWidget* makeButtonsEditor(DynProperty& property) {
    auto& kind = static_cast<ButtonsDynProperty&>(property);
    auto* control = new ButtonsControl(QString::fromStdString(property.key.value_or(std::string{})),
                                       entryText(kind.leftTooltip), entryText(kind.leftButtonName),
                                       entryText(kind.rightButtonName));
    control->setDelegate(new ButtonsPropertyLink(weakEntryKind<ButtonsDynProperty>(property), control));
    return control;
}

} // namespace quantelo
