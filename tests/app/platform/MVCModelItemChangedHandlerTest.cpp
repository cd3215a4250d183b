#include "platform/mvc/MVCCommandBase.h"
#include "platform/mvc/MVCModelBase.h"

#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

namespace quantelo {
namespace {

enum class Change { price, scale, period };

class Recorder : public MVCModelDelegate<Change> {
public:
    explicit Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void modelItemDidChange(const MVCModelItemBase<Change>& item) override {
        log_.push_back(name_ + ":" + std::to_string(static_cast<int>(item.itemType)));
        if (onChange) {
            onChange();
        }
    }
    std::function<void()> onChange;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class QtRecorder : public QObject, public Recorder {
public:
    using Recorder::Recorder;
};

class Model : public MVCModelBase<Change> {
public:
    void apply(const MVCCommandBase<Change>& command) {
        if (command.modeItem) {
            modelItemChanged.notifyChanged(*command.modeItem);
        }
    }
};

class Controller : public IMVController<Change> {
public:
    explicit Controller(Model& model) : model_(model) {}
    void execute(const MVCCommandBase<Change>& command) override { model_.apply(command); }

private:
    Model& model_;
};

MVCCommandBase<Change> command(Change kind) {
    return MVCCommandBase<Change>(std::make_shared<MVCModelItemBase<Change>>(kind));
}

TEST(MVCModelItemChangedHandlerTest, AListenerRemovedDuringAChangeIsNotCalledForIt) {
    std::vector<std::string> log;
    Model model;
    auto first = std::make_shared<Recorder>(log, "first");
    auto second = std::make_shared<Recorder>(log, "second");
    model.modelItemChanged.add(first);
    model.modelItemChanged.add(second);
    model.modelItemChanged.add(first); // held once
    // Whichever runs first takes the other out.
    first->onChange = [&] { model.modelItemChanged.remove(second.get()); };
    second->onChange = [&] { model.modelItemChanged.remove(first.get()); };
    model.modelItemChanged.notifyChanged(MVCModelItemBase<Change>(Change::price));
    ASSERT_EQ(log.size(), 1U);
    model.modelItemChanged.notifyChanged(MVCModelItemBase<Change>(Change::scale));
    EXPECT_EQ(log.size(), 2U);
    EXPECT_EQ(model.modelItemChanged.count(), 1U);
}

TEST(MVCModelItemChangedHandlerTest, DestroyedListenersGetNothingAndAreNotKeptAlive) {
    std::vector<std::string> log;
    Model model;
    auto shared = std::make_shared<Recorder>(log, "shared");
    std::weak_ptr<Recorder> watch = shared;
    auto* qt = new QtRecorder(log, "qt");
    auto* stranger = new QObject; // no listener: never called
    model.modelItemChanged.add(shared);
    model.modelItemChanged.add(qt);
    model.modelItemChanged.add(stranger);
    EXPECT_EQ(model.modelItemChanged.count(), 2U);
    // A listener that deletes the other during the change.
    shared->onChange = [&] {
        delete qt;
        qt = nullptr;
    };
    qt->onChange = [&] { shared.reset(); };
    model.modelItemChanged.notifyChanged(MVCModelItemBase<Change>(Change::price));
    ASSERT_EQ(log.size(), 1U);
    shared.reset();
    delete qt;
    EXPECT_TRUE(watch.expired());
    model.modelItemChanged.notifyChanged(MVCModelItemBase<Change>(Change::scale));
    EXPECT_EQ(log.size(), 1U);
    EXPECT_EQ(model.modelItemChanged.count(), 0U);
    delete stranger;
}

TEST(MVCModelItemChangedHandlerTest, CommandsAreAnnouncedInTheOrderApplied) {
    std::vector<std::string> log;
    Model model;
    Controller controller(model);
    auto listener = std::make_shared<Recorder>(log, "view");
    model.modelItemChanged.add(listener);
    for (const Change kind : {Change::period, Change::price, Change::scale}) {
        controller.execute(command(kind));
    }
    controller.execute(MVCCommandBase<Change>()); // no change to announce
    EXPECT_EQ(log, (std::vector<std::string>{"view:2", "view:0", "view:1"}));
}

} // namespace
} // namespace quantelo
