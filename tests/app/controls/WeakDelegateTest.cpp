#include "ControlsTestSupport.h"

#include "controls/WeakDelegate.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace quantelo {
namespace {

class WeakDelegateListener {
public:
    virtual ~WeakDelegateListener() = default;
    virtual void heard() = 0;
};

// A child control that still asks for its delegate while it goes, as a
// focus-out reported from the parent's ~QWidget does.
class WeakDelegateAskingChild : public QWidget {
public:
    WeakDelegateAskingChild(QWidget* parent, std::optional<bool>& foundWhileGoing)
        : QWidget(parent), foundWhileGoing_(foundWhileGoing) {}
    ~WeakDelegateAskingChild() override { foundWhileGoing_ = delegate.get() != nullptr; }
    WeakDelegate<WeakDelegateListener> delegate;

private:
    std::optional<bool>& foundWhileGoing_;
};

// The panel pattern: a widget that is the delegate of its own child.
class WeakDelegateOwner : public QWidget, public WeakDelegateListener {
public:
    explicit WeakDelegateOwner(std::optional<bool>& foundWhileGoing)
        : child(new WeakDelegateAskingChild(this, foundWhileGoing)) {
        child->delegate.reset(this);
    }
    void heard() override { ++heardCount; }
    WeakDelegateAskingChild* child;
    int heardCount = 0;
};

TEST(WeakDelegateTest, TheDelegateIsWholeOrNone) {
    test::controlsApplication();
    std::optional<bool> foundWhileGoing;
    auto owner = std::make_unique<WeakDelegateOwner>(foundWhileGoing);
    WeakDelegateListener* held = owner->child->delegate.get();
    ASSERT_EQ(held, static_cast<WeakDelegateListener*>(owner.get()));
    held->heard();
    EXPECT_EQ(owner->heardCount, 1);

    // An object that is no WeakDelegateListener is held as none.
    QObject plain;
    WeakDelegate<WeakDelegateListener> other;
    other.reset(&plain);
    EXPECT_EQ(other.get(), nullptr);
    other.reset(owner.get());
    EXPECT_NE(other.get(), nullptr);

    // ~QWidget deletes the children after ~WeakDelegateOwner and ~WeakDelegateListener have run, while
    // the QObject part (and so a QPointer to it) still stands.
    owner.reset();
    ASSERT_TRUE(foundWhileGoing.has_value());
    EXPECT_FALSE(*foundWhileGoing) << "a child reached its half-destroyed owner";
    EXPECT_EQ(other.get(), nullptr);
}

} // namespace
} // namespace quantelo
