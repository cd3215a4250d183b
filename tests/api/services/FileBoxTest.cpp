// The file requests: the request sent on the cluster entry point, and every
// file message under a request's number handed to its completion.

#include "services/FileBox.h"

#include "cache/DataCache.h"
#include "cache/StoreContext.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/ReplyMessages.h"
#include "platform/NotificationCenter.h"
#include "session/requests/ServerRequests.h"
#include "support/SessionFakes.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quantelo {
namespace {

using test::FakeServer;
using test::RecordingApi;

class FileStoreContext final : public StoreContext {
public:
    bool finishLoading() const override { return true; }
    std::shared_ptr<DataCache> dataCache() const override { return cache; }
    std::shared_ptr<DataCache> setupDataCache() const override { return cache; }
    std::shared_ptr<ServerRequests> requests() const override {
        return withServer ? requestSenders : nullptr;
    }
    std::shared_ptr<Api> quoteApi(std::int32_t) const override { return nullptr; }
    void setValidateMaxLotCloseOrder(bool) const override {}
    void setAllowProtectiveOrders(bool) const override {}
    SerialQueue& tradeQueue() const override { return *test::storeTradeQueue(); }
    std::shared_ptr<NotificationCenter> notifications() const override {
        return NotificationCenter::defaultCenter();
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::shared_ptr<ServerRequests> requestSenders =
        std::make_shared<ServerRequests>(server, ServerRequests::AccountSource{}, nullptr);
    std::atomic<bool> withServer{true};
};

std::shared_ptr<const FileMessage> fileBoxMessage(std::int32_t requestID, std::string name) {
    auto file = std::make_shared<FileMessage>();
    file->requestID = requestID;
    file->name = std::move(name);
    return file;
}

class FileBoxTest : public ::testing::Test {
protected:
    FileBoxTest() { context_->server->entryPoint = entry_; }

    void deliver(const std::shared_ptr<const FileMessage>& file) {
        test::runOnTradeQueue([&] { box_.processFileMessage(file); });
    }
    std::int32_t lastNumber() const {
        const auto sent = entry_->sentMessages();
        return sent.empty() ? -1 : getInt32(*sent.back(), FieldID::requestId).value_or(-1);
    }

    const std::shared_ptr<FileStoreContext> context_ = std::make_shared<FileStoreContext>();
    const std::shared_ptr<RecordingApi> entry_ = RecordingApi::make("entry");
    FileBox box_{context_};
};

TEST_F(FileBoxTest, TheRequestGoesToTheEntryPointWithTheNameAndItsNumber) {
    box_.requestFile("scheme.bin", [](const auto&) {});
    const auto sent = entry_->sentMessages();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->type(), static_cast<std::int16_t>(MessageID::fileRequest));
    EXPECT_EQ(getString(*sent[0], FieldID::name), "scheme.bin");
    EXPECT_EQ(getInt32(*sent[0], FieldID::maxFieldIndex), 908);
    EXPECT_EQ(getString(*sent[0], FieldID::protocolId), "1.14");
    EXPECT_EQ(getInt32(*sent[0], FieldID::clientType), 18);
    EXPECT_TRUE(entry_->takeHandlers().empty()) << "the answers come as messages";
}

TEST_F(FileBoxTest, EveryMessageOfANumberReachesItsCompletionInOrder) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    box_.requestFile("a.txt", [&](const auto& file) { first.push_back(file->name.value_or("")); });
    const auto a = lastNumber();
    box_.requestFile("b.txt", [&](const auto& file) { second.push_back(file->name.value_or("")); });
    const auto b = lastNumber();
    ASSERT_NE(a, b);

    deliver(fileBoxMessage(a, "a-1"));
    deliver(fileBoxMessage(b, "b-1"));
    deliver(fileBoxMessage(a, "a-2"));
    deliver(fileBoxMessage(a + b + 1000, "stray"));
    deliver(nullptr);

    EXPECT_EQ(first, (std::vector<std::string>{"a-1", "a-2"}));
    EXPECT_EQ(second, (std::vector<std::string>{"b-1"}));
    EXPECT_EQ(box_.registeredCompletions(), 2u) << "kept for further messages";
}

TEST_F(FileBoxTest, ARequestThatCannotBeSentKeepsItsCompletionRegistered) {
    struct Case {
        const char* name;
        std::function<void(FileStoreContext&, RecordingApi&)> arrange;
    };
    const std::vector<Case> cases{
        {"no server", [](auto& context, auto&) { context.withServer = false; }},
        {"no entry point", [](auto& context, auto&) { context.server->entryPoint.reset(); }},
        {"entry point down", [](auto&, auto& entry) { entry.setConnected(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto context = std::make_shared<FileStoreContext>();
        const auto entry = RecordingApi::make("entry");
        context->server->entryPoint = entry;
        c.arrange(*context, *entry);
        FileBox box(context);
        int calls = 0;
        box.requestFile("a.txt", [&](const auto&) { ++calls; });
        EXPECT_TRUE(entry->sentMessages().empty());
        EXPECT_EQ(box.registeredCompletions(), 1u);
        EXPECT_EQ(calls, 0) << "nothing is told";
    }
    // Without a completion nothing is registered.
    box_.requestFile("a.txt", {});
    EXPECT_EQ(box_.registeredCompletions(), 0u);
    EXPECT_EQ(entry_->sentMessages().size(), 1u);
}

// Requests from several threads while answers arrive on the trade queue (for
// the thread checker).
TEST_F(FileBoxTest, RequestsFromThreadsWhileAnswersArrive) {
    std::atomic<int> received{0};
    std::vector<std::thread> requesters;
    for (int t = 0; t < 3; ++t) {
        requesters.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                box_.requestFile("f", [&](const auto&) { ++received; });
        });
    }
    for (int i = 0; i < 50; ++i)
        deliver(fileBoxMessage(i, "x"));
    for (auto& thread : requesters)
        thread.join();
    const auto sent = entry_->sentMessages();
    ASSERT_EQ(sent.size(), 150u);
    const int before = received.load();
    for (const auto& message : sent)
        deliver(fileBoxMessage(getInt32(*message, FieldID::requestId).value_or(0), "y"));
    EXPECT_EQ(received.load() - before, 150);
}

} // namespace
} // namespace quantelo
