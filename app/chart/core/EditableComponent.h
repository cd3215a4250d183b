#pragma once

namespace quantelo {

// A part of a chart being edited in place (an inline text editor of a
// trading tool's label block, say). The chart holds the one being edited;
// the trading tools' drawing consults it while it is set. Main thread only.
class EditableComponent {
public:
    virtual ~EditableComponent() = default;

protected:
    EditableComponent() = default;
    EditableComponent(const EditableComponent&) = default;
    EditableComponent& operator=(const EditableComponent&) = default;
};

} // namespace quantelo
