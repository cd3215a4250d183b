/*
 * Checks the messages MessageBuilder makes for information notes, reports, statistics, calendars,
 * investment products, broker messages and account aliases. Most tests build a message, compare
 * its fields with a table of ids and typed values, and pass it to expectRoundTrip. Lists such as
 * report parameters and product documents travel as groups, so they are read with groups() and
 * checked one by one. Variants with absent arguments show which fields are dropped and which are
 * written even for 0.
 */
#include "MessageBuilderTestHelpers.h"

#include "foundation/locale/AppLocale.h"
#include "protocol/KXPanelId.h"
#include "protocol/SymbolID.h"

#include <nlohmann/json.hpp>

namespace quantelo {
namespace {

using namespace buildertest;

const Date kAt = dateFromMilliseconds(1'650'000'000'321);

// Parses the single content element of a note. A wrong count is only recorded by EXPECT_EQ and the
// function goes on; at(0) then throws on an empty list, and parse() throws on text that is not
// JSON.
nlohmann::json onlyContent(const Message& message) {
    const auto content = getStringArray(message, FieldID::content).value();
    EXPECT_EQ(content.size(), 1u);
    return nlohmann::json::parse(content.at(0));
}

TEST(MessageBuilderInformationTest, InformationMessages) {
    MessageBuilder builder;
    auto error = builder.informationMessage(true, {"a", "b"}, kAt);
    expectFields(*error, {{FieldID::messageType, int16_t{450}},
                          {FieldID::infoMsgType, std::string("error report")},
                          {FieldID::content, std::vector<std::string>{"a", "b"}},
                          {FieldID::timestamp, int64_t{1'650'000'000'321}}});
    expectRoundTrip(*error);

    // Without a time argument the builder stamps the message itself. The clock is read before the
    // call, so the lower bound holds however slow the run is.
    const int64_t before = millisecondsSince1970(dateNow());
    auto info = builder.informationMessage(false, {});
    EXPECT_EQ(getString(*info, FieldID::infoMsgType), "info");
    EXPECT_GE(getInt64(*info, FieldID::timestamp).value(), before);

    // The given type is written 2 higher: 0 goes out as 2.
    auto typed = builder.typedInformationMessage(0, {"x"}, kAt);
    expectFields(*typed, {{FieldID::messageType, int16_t{450}},
                          {FieldID::infoMsgTypeId, int8_t{2}},
                          {FieldID::content, std::vector<std::string>{"x"}},
                          {FieldID::timestamp, int64_t{1'650'000'000'321}}});
    // 126 would go out as 128, one more than an int8 holds, so it is refused; with the offset of
    // 2, 125 is the last value that fits.
    EXPECT_THROW(builder.typedInformationMessage(126, {}, kAt), MessageBuilderError);
    expectRoundTrip(*typed);
}

TEST(MessageBuilderInformationTest, NotesCarryJSONWithTextValues) {
    MessageBuilder builder;
    auto note = builder.noteInformationMessage("chart \"x\" froze", kAt);
    EXPECT_EQ(getInt8(*note, FieldID::infoMsgTypeId), 3);
    // The quotes inside the text are escaped in the JSON, so the parsed objects are compared and
    // not the raw strings.
    EXPECT_EQ(onlyContent(*note), (nlohmann::json{{"description", "chart \"x\" froze"}}));

    auto withContext = builder.noteInformationMessage("order stuck", KXPanelId::desktop_OE, 12, kAt);
    const auto json = onlyContent(*withContext);
    // The account goes in as the number 12 and must come out as JSON text. A JSON number would not
    // equal "12", and is_string() states the rule outright.
    EXPECT_EQ(json.at("accountId"), "12");
    EXPECT_TRUE(json.at("accountId").is_string());
    EXPECT_EQ(json.at("clientPanelId"), "4");
    EXPECT_EQ(json.at("description"), "order stuck");
    expectRoundTrip(*withContext);

    // Text that is not UTF-8 cannot be written as JSON: the element is empty.
    auto broken = builder.noteInformationMessage(std::string("\xff\xfe"), kAt);
    // The bytes 0xFF and 0xFE never occur in UTF-8. The call still returns a message with one
    // content element and does not throw.
    EXPECT_EQ(getStringArray(*broken, FieldID::content), std::vector<std::string>{""});
}

TEST(MessageBuilderInformationTest, TechnicalReportRequest) {
    MessageBuilder builder;
    ReportDescriptor report{17, "daily", {}};
    // The flag sets two fields: true gives technicalReport and type 1, and the user's report below
    // has type 0.
    auto technical = builder.reportRequest(report, 900, true);
    expectFields(*technical, {{FieldID::messageType, int16_t{472}},
                              {FieldID::reportId, int32_t{17}},
                              {FieldID::template_, std::string("daily")},
                              {FieldID::requestId, int32_t{900}},
                              {FieldID::technicalReport, true},
                              {FieldID::type, int8_t{1}},
                              {FieldID::lang, std::string()}});
    EXPECT_EQ(groupTypeCount(*technical), 0u);
    expectRoundTrip(*technical);

    report.parameters = {{"from", "2024-01-01"}, {"account", "31"}};
    auto user = builder.reportRequest(report, 901, false);
    EXPECT_EQ(getInt8(*user, FieldID::type), 0);
    // The expected language is read from the current AppLocale, so the test does not depend on the
    // locale it runs under.
    EXPECT_EQ(getString(*user, FieldID::lang), std::string(AppLocale::current().code()));
    const auto pairs = groups(*user, GroupType::keyValueBean);
    ASSERT_EQ(pairs.size(), 2u);
    // Each parameter becomes one group, key before value. Looking the value up by its key keeps
    // the check independent of the order of the groups.
    for (const auto& pair : pairs) {
        EXPECT_EQ(fieldIDs(*pair), (std::vector<FieldID>{FieldID::key, FieldID::value}));
        EXPECT_EQ(report.parameters.at(getString(*pair, FieldID::key).value()),
                  getString(*pair, FieldID::value));
    }
    expectRoundTrip(*user);
}

TEST(MessageBuilderInformationTest, StatisticsAndCalendars) {
    MessageBuilder builder;
    auto portfolio = builder.portfolioStatisticRequest(31, SymbolID(2, 1001), 1, int64_t{10}, int64_t{20}, 5);
    expectFields(*portfolio, {{FieldID::messageType, int16_t{479}},
                              {FieldID::requestId, int32_t{5}},
                              {FieldID::accountId, int32_t{31}},
                              {FieldID::type, int8_t{1}},
                              {FieldID::startTime, int64_t{10}},
                              {FieldID::endTime, int64_t{20}},
                              {FieldID::routeId, int32_t{2}},
                              {FieldID::tradableInstrumentId, int64_t{1001}}});
    // Without a symbol both routeId and tradableInstrumentId go, and each absent time drops its
    // own field. Type 0 is a real value here and stays. The expected list has no messageType,
    // unlike the tables given to expectFields.
    auto bare = builder.portfolioStatisticRequest(31, std::nullopt, 0, std::nullopt, std::nullopt, 5);
    EXPECT_EQ(fieldIDs(*bare), (std::vector<FieldID>{FieldID::requestId, FieldID::accountId, FieldID::type}));

    auto investing = builder.investingStatisticsRequest(31, 10, 20);
    expectFields(*investing, {{FieldID::messageType, int16_t{131}},
                              {FieldID::accountId, int32_t{31}},
                              {FieldID::startTime, int64_t{10}},
                              {FieldID::endTime, int64_t{20}}});

    auto ipo = builder.ipoCalendarRequest(3, 8, 100, 200);
    expectFields(*ipo, {{FieldID::messageType, int16_t{495}},
                        {FieldID::requestId, int32_t{3}},
                        {FieldID::userId, int32_t{8}},
                        {FieldID::beginDayDate, int64_t{100}},
                        {FieldID::endDayDate, int64_t{200}}});

    auto dividends = builder.dividendCalendarRequest(8, std::nullopt, true, 100, 200);
    expectFields(*dividends, {{FieldID::messageType, int16_t{497}},
                              {FieldID::type, int8_t{1}},
                              {FieldID::userId, int32_t{8}},
                              {FieldID::beginDayDate, int64_t{100}},
                              {FieldID::endDayDate, int64_t{200}}});
    // A given instrument is written ahead of the other fields, and false becomes type 0 where true
    // gave 1 above.
    auto forOne = builder.dividendCalendarRequest(8, int64_t{1001}, false, 100, 200);
    EXPECT_EQ(fieldIDs(*forOne).front(), FieldID::tradableInstrumentId);
    EXPECT_EQ(getInt8(*forOne, FieldID::type), 0);

    for (const auto& message : {portfolio, bare, investing, ipo, dividends, forOne})
        expectRoundTrip(*message);
}

TEST(MessageBuilderInformationTest, InvestmentProducts) {
    MessageBuilder builder;
    expectFields(*builder.productDocumentRequest(6),
                 {{FieldID::messageType, int16_t{126}}, {FieldID::productID, int32_t{6}}});

    auto manage = builder.productSubscriptionManagementRequest(
        6, 2, std::vector<ProductDocument>{{1, "terms", "<p>terms</p>"}, {2, "risks", "text"}});
    expectFields(*manage, {{FieldID::messageType, int16_t{128}},
                           {FieldID::productID, int32_t{6}},
                           {FieldID::productRequestType, int8_t{2}}});
    // One group per document, in the order given: the second group must hold the document with id
    // 2.
    const auto documents = groups(*manage, GroupType::productDefinitionGroup);
    ASSERT_EQ(documents.size(), 2u);
    expectFields(*documents[1], {{FieldID::documentID, int32_t{2}},
                                 {FieldID::name, std::string("risks")},
                                 {FieldID::documentContent, std::string("text")}});
    expectRoundTrip(*manage);
    // With no document list at all, the request is still built and simply has no groups.
    EXPECT_EQ(groupTypeCount(*builder.productSubscriptionManagementRequest(6, 1, std::nullopt)), 0u);

    auto history = builder.productSubscriptionHistoryRequest(10, 20);
    expectFields(*history, {{FieldID::messageType, int16_t{130}},
                            {FieldID::startTime, int64_t{10}},
                            {FieldID::endTime, int64_t{20}}});
    expectRoundTrip(*history);
}

TEST(MessageBuilderInformationTest, BrokerMessagesAndAccountAlias) {
    MessageBuilder builder;
    // 2^35 does not fit in 32 bits, so this shows that the message id keeps its full int64 width.
    auto answer = builder.brokerMessageResponse(int64_t{1} << 35, std::string("Yes"), 2);
    expectFields(*answer, {{FieldID::messageType, int16_t{470}},
                           {FieldID::id, int64_t{1} << 35},
                           {FieldID::value, std::string("Yes")},
                           {FieldID::maxFieldIndex, int32_t{908}},
                           {FieldID::protocolId, std::string("1.14")},
                           {FieldID::clientType, int32_t{18}},
                           {FieldID::brokerMessageResponseType, int8_t{2}}});
    expectRoundTrip(*answer);
    // An absent answer drops value, and a response type of 0 drops brokerMessageResponseType,
    // unlike the statistics request, which writes its type 0.
    EXPECT_EQ(fieldIDs(*builder.brokerMessageResponse(5, std::nullopt, 0)),
              (std::vector<FieldID>{FieldID::id, FieldID::maxFieldIndex, FieldID::protocolId,
                                    FieldID::clientType}));

    // The reaction is sent as a text message from user 8: the id 4242 appears only as refid inside
    // the markup. The call takes no time, so the date cannot be predicted and any value is
    // accepted.
    auto reacted = builder.brokerMessageReacted(8, 4242);
    expectFields(
        *reacted,
        {{FieldID::messageType, int16_t{51}},
         {FieldID::textMessageType, int32_t{3}},
         {FieldID::senderId, int32_t{8}},
         {FieldID::targetId, int32_t{0}},
         {FieldID::text,
          std::string("<status refobj='message' refid='4242'><field name='reacted' value='true'/></status>")},
         anyValue(FieldID::date)});
    expectRoundTrip(*reacted);

    auto alias = builder.changeAccountAlias(31, "Main");
    expectFields(*alias, {{FieldID::messageType, int16_t{512}},
                          {FieldID::accountId, int32_t{31}},
                          {FieldID::alias, std::string("Main")}});
    expectRoundTrip(*alias);
}

} // namespace
} // namespace quantelo
