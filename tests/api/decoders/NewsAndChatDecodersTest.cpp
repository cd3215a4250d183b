/*
 * Builds messages field by field with a factory, decodes them and compares the decoded structs
 * with literal values, for news, external links, chat and broker messages. The fuller cases pass
 * the built message through throughWire before decoding, while the short ones hand it straight to
 * the decoder. Nested groups are filled by callbacks that receive a factory for one element, and
 * kept elements are expected back in the order they were added. The tests share no state, only the
 * button() helper, and much of what they pin down is how a missing, empty or unknown value
 * decodes.
 */
#include "decoders/information/ChatMessageDecoders.h"
#include "decoders/information/NewsMessageDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// Puts a full item and one with only a theme into the same message, so a value carried over from
// the first item into the second would be noticed.
TEST(NewsMessageDecoder, ItemsThroughTheWire) {
    // The factory is a temporary that ends with this statement, so the decoded value read below
    // must not depend on it.
    const auto news = NewsMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::news)
             .group(GroupType::news,
                    [](MessageFactory& item) {
                        // The same text field id is used at two depths: directly on the item and
                        // inside each line group. The decoder has to read each one from its own
                        // group. The middle line carries no text, so the pieces are "ab", nothing
                        // and "cd", and a line without text must neither end the joining nor leave
                        // a mark.
                        item.int64(FieldID::newsId, 700)
                            .int32(FieldID::priority, 2)
                            .int32(FieldID::routeId, 5)
                            .text(FieldID::newsCategory, "Markets")
                            .date(FieldID::date, 1'700'000'000'000)
                            .text(FieldID::theme, "Rates")
                            .text(FieldID::source, "Wire")
                            .text(FieldID::symbol, "EURUSD")
                            .text(FieldID::text, "https://news.example/700")
                            .group(GroupType::line, [](MessageFactory& l) { l.text(FieldID::text, "ab"); })
                            .group(GroupType::line, [](MessageFactory&) {})
                            .group(GroupType::line, [](MessageFactory& l) { l.text(FieldID::text, "cd"); });
                    })
             .group(GroupType::news, [](MessageFactory& item) { item.text(FieldID::theme, "Second"); })
             .build()));
    // An assertion that stops the test, because the lines below index the vector and would read
    // out of range if an item were lost.
    ASSERT_EQ(news->news.size(), 2u);
    const NewsGroup& item = news->news[0];
    EXPECT_EQ(item.newsID, 700);
    EXPECT_EQ(item.priority, 2);
    EXPECT_EQ(item.routeID, 5);
    EXPECT_EQ(item.category, "Markets");
    EXPECT_EQ(item.time, 1'700'000'000'000);
    EXPECT_EQ(item.theme, "Rates");
    EXPECT_EQ(item.source, "Wire");
    EXPECT_EQ(item.symbol, "EURUSD");
    // The item's own text is its link; the lines are joined with nothing between them.
    EXPECT_EQ(item.link, "https://news.example/700");
    EXPECT_EQ(item.content, "abcd");
    // Without line groups there is no content at all.
    EXPECT_EQ(news->news[1].theme, "Second");
    // Tests presence, not length: content that is present but empty would fail here.
    EXPECT_FALSE(news->news[1].content);
    EXPECT_FALSE(news->news[1].newsID || news->news[1].link);

    // A message without any news group still decodes to an object, with an empty list in it.
    EXPECT_TRUE(NewsMessageDecoder::decode(*MessageFactory(MessageID::news).build())->news.empty());
    // The group is present but has no elements, which gives an empty string, while the item
    // without the group above has no content. A decoder that merely checks for zero lines would
    // mix up the two.
    EXPECT_EQ(NewsGroupDecoder::decode(*MessageFactory().emptyGroup(GroupType::line).build()).content, "");
}

// Checks a full message first, then a table of raw resource numbers, then a message without
// fields.
TEST(ExternalLinkMessageDecoder, FieldsAndServiceKinds) {
    const auto link = ExternalLinkMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::externalLinkMessage)
                          .int64(FieldID::id, 31)
                          .text(FieldID::name, "Analysis")
                          .text(FieldID::externalLinkURL, "https://tools.example/a")
                          .boolean(FieldID::externalLinkClientUseInternalBrowser, true)
                          .int32(FieldID::externalResource, 2)
                          .text(FieldID::externalLinkParameters, "lang=en")
                          .text(FieldID::externalLinkWebconDark, "dark")
                          .text(FieldID::externalLinkWebconLight, "light")
                          .build()));
    EXPECT_EQ(link->linkID, 31);
    EXPECT_EQ(link->name, "Analysis");
    EXPECT_EQ(link->externalLinkURL, "https://tools.example/a");
    // Compared with true instead of converted to bool, because a conversion would also succeed for
    // an optional that holds false.
    EXPECT_EQ(link->externalLinkClientUseInternalBrowser, true);
    EXPECT_EQ(link->externalResource, BrandingToolExtResource::tradingCentral);
    EXPECT_EQ(link->externalLinkParameters, "lang=en");
    EXPECT_EQ(link->externalLinkWebconDark, "dark");
    EXPECT_EQ(link->externalLinkWebconLight, "light");

    // Pairs a raw number with the kind it should give; nullopt means the decoder reports no kind.
    struct Case {
        std::int32_t raw;
        std::optional<BrandingToolExtResource> kind;
    };
    // Tries a number below the range (-1), one above it (8) and one between known kinds (5). Those
    // three give no value, which differs from raw 0: that one gives a value, the kind named none.
    for (const Case& c :
         {Case{0, BrandingToolExtResource::none}, Case{5, std::nullopt},
          Case{6, BrandingToolExtResource::youtube}, Case{7, BrandingToolExtResource::webContainer},
          Case{8, std::nullopt}, Case{-1, std::nullopt}}) {
        // The raw number is streamed into the failure text, since the cases share one expectation
        // and could not be told apart otherwise.
        EXPECT_EQ(ExternalLinkMessageDecoder::decode(*MessageFactory(MessageID::externalLinkMessage)
                                                          .int32(FieldID::externalResource, c.raw)
                                                          .build())
                      ->externalResource,
                  c.kind)
            << c.raw;
    }
    // Missing fields stay absent. In particular, a resource that was not sent does not turn into
    // the kind none.
    const auto bare =
        ExternalLinkMessageDecoder::decode(*MessageFactory(MessageID::externalLinkMessage).build());
    EXPECT_FALSE(bare->linkID || bare->name || bare->externalLinkURL || bare->externalResource);
}

// An id that was not sent stays absent instead of becoming 0, so a removal without an id cannot be
// taken for the removal of link 0.
TEST(ExternalLinkRemoveMessageDecoder, TheLinkId) {
    EXPECT_EQ(ExternalLinkRemoveMessageDecoder::decode(
                  *MessageFactory(MessageID::externalLinkRemoveMessage).int64(FieldID::id, 31).build())
                  ->linkID,
              31);
    EXPECT_FALSE(ExternalLinkRemoveMessageDecoder::decode(
                     *MessageFactory(MessageID::externalLinkRemoveMessage).build())
                     ->linkID);
}

// A button element with the given title and number, each left out when empty.
auto button(std::optional<std::string> title, std::optional<std::int32_t> number) {
    // Captures copies, because the parameters are gone by the time group() calls the lambda. The
    // return type is deduced, so this definition has to stand above the tests that use it.
    return [title, number](MessageFactory& b) {
        if (title)
            b.text(FieldID::title, *title);
        // Tests whether a number was given, not whether it is non-zero, so button("Close", 0) does
        // send its 0.
        if (number)
            b.int32(FieldID::number, *number);
    };
}

// The flags are sent as the opposite of their defaults: showPopUp false and isUnread true, where
// NothingSent expects true and false. A decoder that ignored either field would fail here.
TEST(ChatMessageDecoder, EveryFieldThroughTheWire) {
    const auto chat = ChatMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::chat)
                          .int64(FieldID::id, 81)
                          .int64(FieldID::brokerMessageID, 82)
                          .int32(FieldID::textMessageType, 12)
                          .int32(FieldID::senderId, 3)
                          .int32(FieldID::targetId, 4)
                          .int32(FieldID::productID, 5)
                          .text(FieldID::text, "<b>Welcome</b>")
                          .text(FieldID::name, "Hello")
                          .date(FieldID::date, 1'700'000'000'000)
                          .boolean(FieldID::showPopUp, false)
                          .texts(FieldID::brokerMessageResponseCases, {"Yes", "No"})
                          .boolean(FieldID::isUnread, true)
                          .int32(FieldID::displayMethod, 1)
                          .group(GroupType::line, [](MessageFactory& l) { l.text(FieldID::text, "a"); })
                          .group(GroupType::line, [](MessageFactory&) {})
                          .group(GroupType::line, [](MessageFactory& l) { l.text(FieldID::text, "b"); })
                          .group(GroupType::customButtonsGroup,
                                 [](MessageFactory& b) {
                                     // The one button with a tooltip, a link and a translation.
                                     // Each i18N element carries a language code and a name, and
                                     // the decoder files it in a map under the code.
                                     b.text(FieldID::title, "Open")
                                         .int32(FieldID::number, 1)
                                         .text(FieldID::tooltip, "open the page")
                                         .text(FieldID::url, "https://broker.example/offer")
                                         .group(GroupType::i18N, [](MessageFactory& l) {
                                             l.text(FieldID::lang, "de").text(FieldID::name, "Öffnen");
                                         });
                                 })
                          .group(GroupType::customButtonsGroup, button(std::nullopt, 2))
                          .group(GroupType::customButtonsGroup, button("Later", std::nullopt))
                          .group(GroupType::customButtonsGroup, button("Close", 0))
                          .build()));
    EXPECT_EQ(chat->id, 81);
    EXPECT_EQ(chat->brokerMessageID, 82);
    EXPECT_EQ(chat->type, ChatMessageType::brokerNotification);
    EXPECT_EQ(chat->senderID, 3);
    EXPECT_EQ(chat->targetID, 4);
    EXPECT_EQ(chat->productID, 5);
    // The markup arrives as it was sent, neither stripped nor escaped.
    EXPECT_EQ(chat->text, "<b>Welcome</b>");
    // The subject is read from the name field here, whereas history entries take theirs from the
    // title field.
    EXPECT_EQ(chat->subject, "Hello");
    EXPECT_EQ(chat->date, 1'700'000'000'000);
    EXPECT_FALSE(chat->showPopUp);
    EXPECT_EQ(chat->brokerMessageCases, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_TRUE(chat->isUnread);
    EXPECT_EQ(chat->displayMethod, DisplayMethod::html);
    // Joined from the line groups "a", one without text, and "b", by the same rule as news
    // content.
    EXPECT_EQ(chat->xmlReport, "ab");
    // Buttons without a title or a number are left out; number 0 is a number.
    ASSERT_EQ(chat->customButtonsGroups.size(), 2u);
    // Four buttons were sent: Open with 1, an untitled one with 2, Later without a number, and
    // Close with 0. The middle two are dropped, so Close moves up to index 1.
    const CustomButtonsGroup& open = chat->customButtonsGroups[0];
    EXPECT_EQ(open.title, "Open");
    EXPECT_EQ(open.number, 1);
    EXPECT_EQ(open.tooltip, "open the page");
    EXPECT_EQ(open.url, "https://broker.example/offer");
    // Stops the test if the key is missing, because at() on a standard map would throw.
    ASSERT_EQ(open.localizationMap.count("de"), 1u);
    EXPECT_EQ(open.localizationMap.at("de").name(), "Öffnen");
    EXPECT_EQ(chat->customButtonsGroups[1].title, "Close");
    EXPECT_EQ(chat->customButtonsGroups[1].number, 0);
    // Not filled from the wire.
    EXPECT_EQ(chat->inputDte, 0);
    // Stays empty although the message carried a text, which went into the text member alone.
    EXPECT_EQ(chat->messageBody, "");
    EXPECT_FALSE(chat->isFromMe);
}

// Chat fields fall back to plain defaults, unlike those of an external link, which stay absent.
// The product falls back to -1 and not 0, so a product 0 that was really sent can still be told
// apart.
TEST(ChatMessageDecoder, NothingSent) {
    const auto chat = ChatMessageDecoder::decode(*MessageFactory(MessageID::chat).build());
    EXPECT_EQ(chat->id, 0);
    EXPECT_EQ(chat->brokerMessageID, 0);
    EXPECT_EQ(chat->type, ChatMessageType::usual);
    EXPECT_EQ(chat->productID, -1);
    EXPECT_TRUE(chat->showPopUp);
    EXPECT_FALSE(chat->isUnread);
    EXPECT_EQ(chat->displayMethod, DisplayMethod::text);
    // Without line groups the report is an empty string, whereas news content is absent in the
    // same situation.
    EXPECT_EQ(chat->xmlReport, "");
    EXPECT_TRUE(chat->brokerMessageCases.empty());
    EXPECT_TRUE(chat->customButtonsGroups.empty());
}

// A number without a kind of its own falls back to the default kind, so callers get a usable value
// and no sign that the number was unknown.
TEST(ChatMessageDecoder, MessageTypesAndDisplayMethods) {
    struct Case {
        std::int32_t raw;
        ChatMessageType type;
    };
    // 2 and 13 lie just outside 3 and 12, and both read as usual, the same result as for a message
    // without a type.
    for (const Case& c : {Case{2, ChatMessageType::usual}, Case{3, ChatMessageType::confirmation},
                          Case{12, ChatMessageType::brokerNotification}, Case{13, ChatMessageType::usual}}) {
        EXPECT_EQ(ChatMessageDecoder::decode(
                      *MessageFactory(MessageID::chat).int32(FieldID::textMessageType, c.raw).build())
                      ->type,
                  c.type)
            << c.raw;
    }
    // 2 gives text just as 0 does, so html is chosen for the exact value 1 and not for any
    // non-zero number.
    for (auto [raw, method] : {std::pair{0, DisplayMethod::text}, std::pair{1, DisplayMethod::html},
                               std::pair{2, DisplayMethod::text}}) {
        EXPECT_EQ(ChatMessageDecoder::decode(
                      *MessageFactory(MessageID::chat).int32(FieldID::displayMethod, raw).build())
                      ->displayMethod,
                  method)
            << raw;
    }
}

// The ids are sent unsorted, so a decoder that sorted them would return 3, 7, 9 and fail. A
// missing array gives an empty list.
TEST(BrokerMessageCounterMessageDecoder, UnreadIdsInOrder) {
    EXPECT_EQ(BrokerMessageCounterMessageDecoder::decode(
                  *throughWire(*MessageFactory(MessageID::brokerMessageCounter)
                                    .int64s(FieldID::unreadIDs, {9, 3, 7})
                                    .build()))
                  ->unreadIDs,
              (std::vector<std::int64_t>{9, 3, 7}));
    EXPECT_TRUE(
        BrokerMessageCounterMessageDecoder::decode(*MessageFactory(MessageID::brokerMessageCounter).build())
            ->unreadIDs.empty());
}

// Sends one full entry and one without fields; the second shows the defaults and that a bare entry
// is kept.
TEST(BrokerMessageHistoryResponseMessageDecoder, EntriesInOrder) {
    const auto history = BrokerMessageHistoryResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::brokerMessageHistoryResponse)
                          .int32(FieldID::requestId, 14)
                          .group(GroupType::historyBrokerMessageGroup,
                                 [](MessageFactory& e) {
                                     // Sends both a title and a name with different texts. If the
                                     // decoder took the subject from the name field, as the chat
                                     // decoder does, subjectName would come out wrong.
                                     e.int64(FieldID::id, 1)
                                         .int64(FieldID::brokerMessageID, 2)
                                         .date(FieldID::date, 1'700'000'000'000)
                                         .int32(FieldID::productID, 3)
                                         .text(FieldID::title, "Subject")
                                         .text(FieldID::name, "not the subject")
                                         .text(FieldID::text, "Body")
                                         .boolean(FieldID::isUnread, true)
                                         .texts(FieldID::brokerMessageResponseCases, {"OK"})
                                         .int32(FieldID::displayMethod, 1)
                                         .group(GroupType::customButtonsGroup, button("Go", 4))
                                         .group(GroupType::customButtonsGroup, button(std::nullopt, 5));
                                 })
                          .group(GroupType::historyBrokerMessageGroup, [](MessageFactory&) {})
                          .build()));
    EXPECT_EQ(history->requestID, 14);
    ASSERT_EQ(history->historyGroups.size(), 2u);
    const HistoryBrokerMessageGroup& entry = history->historyGroups[0];
    EXPECT_EQ(entry.id, 1);
    EXPECT_EQ(entry.brokerMessageID, 2);
    EXPECT_EQ(entry.timestamp, 1'700'000'000'000);
    EXPECT_EQ(entry.productID, 3);
    EXPECT_EQ(entry.subjectName, "Subject");
    EXPECT_EQ(entry.messageName, "Body");
    EXPECT_TRUE(entry.isUnread);
    EXPECT_EQ(entry.brokerMessageCases, std::vector<std::string>{"OK"});
    EXPECT_EQ(entry.displayMethod, DisplayMethod::html);
    // The button with number 5 has no title and is dropped, the same rule as for buttons of a chat
    // message.
    ASSERT_EQ(entry.customButtonsGroups.size(), 1u);
    EXPECT_EQ(entry.customButtonsGroups[0].title, "Go");
    // Unlike a button, an entry needs no particular field to be kept. Ids and time fall back to 0
    // and the product to -1.
    const HistoryBrokerMessageGroup& bare = history->historyGroups[1];
    EXPECT_EQ(bare.id, 0);
    EXPECT_EQ(bare.brokerMessageID, 0);
    EXPECT_EQ(bare.timestamp, 0);
    EXPECT_EQ(bare.productID, -1);
    EXPECT_EQ(bare.displayMethod, DisplayMethod::text);

    // A missing request id becomes -1, which keeps it distinct from a request numbered 0.
    EXPECT_EQ(BrokerMessageHistoryResponseMessageDecoder::decode(
                  *MessageFactory(MessageID::brokerMessageHistoryResponse).build())
                  ->requestID,
              -1);
}

} // namespace
} // namespace quantelo
