#pragma once

#include "chart/core/ChartActionEnum.h"

#include <QVariant>

#include <memory>
#include <optional>

namespace quantelo {

// One chart command with its argument, shared by the controls that give it
// and the processor that carries it out. Controls hold their actions through
// ChartActionPtr and recognise their own by identity; two actions are equal
// (==) when they name the same command with equal details.
class ChartAction {
public:
    ChartAction(ChartActionEnum type, QVariant details = {}, bool closeOnClick = true);

    ChartActionEnum type() const { return type_; }
    const QVariant& details() const { return details_; }
    // Carried for menus.
    bool closeOnClick() const { return closeOnClick_; }

    // The details when they are of that kind; a value of another kind counts
    // as missing.
    template <typename T>
    std::optional<T> detailsAs() const {
        if (!details_.isValid() || details_.metaType() != QMetaType::fromType<T>()) {
            return std::nullopt;
        }
        return details_.value<T>();
    }
    // A cancel's origin; esc when the details name none.
    CancelActionContext cancelContext() const;

    friend bool operator==(const ChartAction& a, const ChartAction& b) {
        return a.type_ == b.type_ && a.details_ == b.details_;
    }

private:
    ChartActionEnum type_;
    QVariant details_;
    bool closeOnClick_;
};

using ChartActionPtr = std::shared_ptr<ChartAction>;

} // namespace quantelo
