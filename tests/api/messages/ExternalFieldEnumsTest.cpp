#include "messages/InstrumentExternalFieldEnums.h"

#include "api/protocol/EnumTestSupport.h"

namespace quantelo {
namespace {

using test::IntCase;
using test::TextCase;

TEST(ExternalFieldEnumsTest, FieldNamesInDeclarationOrder) {
    test::expectTextTable<InstrumentExternalFieldType>({
        {"token", "Token"},
        {"instrumentName", "Instrument name"},
        {"marketType", "Market type"},
        {"series", "Series"},
        {"symbol", "Symbol"},
        {"tickerForTC", "Ticker for TC"},
        {"normalMarketSize", "Normal market size"},
        {"latestHistrShortSwap", "Latest historical short swap"},
        {"latestHistrLongSwap", "Latest historical long swap"},
        {"histrSwapLastUpdated", "Historical swap last updated on"},
        {"disclosedQty", "Disclosed qty"},
        {"etbIndicator", "ETB indicator"},
        {"etbTradeRouteId", "ETB Trade route ID"},
        {"tradingUnit", "Trading unit"},
        {"priceQuoteUnit", "Price quote unit"},
        {"deliveryUnit", "Delivery unit"},
        {"specification", "Specification"},
        {"lotSize", "Lot size"},
        {"tenderPeriodStartDate", "Tender period start date"},
        {"tenderPeriodEndDate", "Tender period end date"},
        {"gsmFlag", "GSM flag"},
        {"esmFlag", "ESM flag"},
        {"longTermASMFlag", "Long term ASM flag"},
        {"shortTermASMFlag", "Short term ASM flag"},
    });
    EXPECT_EQ(allCases<InstrumentExternalFieldType>().size(), 24u);
    EXPECT_EQ(fromRaw<InstrumentExternalFieldType>("lot size"), InstrumentExternalFieldType::lotSize);
    EXPECT_EQ(fromRaw<InstrumentExternalFieldType>("LOT SIZE"), InstrumentExternalFieldType::lotSize);
    EXPECT_FALSE(fromRaw<InstrumentExternalFieldType>("Lot size "));
    EXPECT_FALSE(fromRaw<InstrumentExternalFieldType>("lotSize"));
}

TEST(ExternalFieldEnumsTest, FlagTables) {
    test::expectIntegerTable<EGSMFlag>({
        {"scripsInGSM", 10},
        {"stage1GSMScrip", 11},
        {"stage2GSMScrip", 12},
        {"stage3GSMScrip", 13},
        {"stage4GSMScrip", 14},
        {"stage1GSMScripAsPerNotice", 16},
        {"shortlistedUnderGSM", 299},
        {"gsmStage1", 21},
        {"gsmStage2", 22},
        {"gsmStage3", 23},
        {"gsmStage4", 24},
        {"gsmStage5", 25},
        {"gsmStage6", 26},
        {"stasmStage1", 211},
        {"stasmStage2", 212},
        {"ltasmStage1", 213},
        {"ltasmStage2", 214},
        {"ltasmStage3", 215},
        {"ltasmStage4", 216},
        {"ibcReceipt", 220},
        {"asmIbcStage1", 221},
        {"asmIbcStage2", 222},
        {"asmIcaStage1", 223},
        {"asmIcaStage2", 224},
        {"highPromoterEncumbrance", 225},
        {"highNonPromoterEncumbrance", 226},
        {"smsInfoList", 230},
        {"smsWatchList", 231},
        {"unsolicitedVideo", 232},
        {"unsolicitedVideoAndLtasmSt4", 233},
        {"esmStage1", 234},
        {"esmStage2", 235},
        {"esm1AndGsm0", 236},
        {"esm2AndGsm0", 237},
        {"ltasm1AndGsm0", 250},
        {"ltasm2AndGsm0", 251},
        {"ltasm3AndGsm0", 252},
        {"ltasm4AndGsm0", 253},
        {"stasm1AndGsm0", 254},
        {"stasm2AndGsm0", 255},
        {"highNonPromoterEncumbranceAndGsm0", 256},
        {"highPromoterEncumbranceAndGsm0", 257},
        {"ibc1AndGsm0", 258},
        {"ibc2AndGsm0", 259},
        {"ica1AndGsm0", 260},
        {"ica2AndGsm0", 261},
        {"ibcReceiptAndGsm0", 262},
        {"gsm1AndIbcReceipt", 263},
        {"gsm2AndIbcReceipt", 264},
        {"gsm3AndIbcReceipt", 265},
        {"gsm4AndIbcReceipt", 266},
    });
    test::expectIntegerTable<EESMFlag>({{"stage1ESMScrip", 11}, {"stage2ESMScrip", 12}});
    test::expectIntegerTable<ELongTermASMFlag>({{"stage1LongTermASMScrip", 11},
                                                {"stage2LongTermASMScrip", 12},
                                                {"stage3LongTermASMScrip", 13},
                                                {"stage4LongTermASMScrip", 14}});
    test::expectIntegerTable<EShortTermASMFlag>(
        {{"stage1ShortTermASMScrip", 11}, {"stage2ShortTermASMScrip", 12}});
}

TEST(ExternalFieldEnumsTest, ReadingFlagsFromTheFieldTexts) {
    const auto gsm = [](std::string text) { return gsmFlag(ExtendedFields{{"GSM flag", std::move(text)}}); };
    EXPECT_EQ(gsm("299"), EGSMFlag::shortlistedUnderGSM);
    EXPECT_EQ(gsm("10"), EGSMFlag::scripsInGSM);
    for (const char* bad : {"15", "300", "12a", "", " 12", "12 ", "1e2", "0x10", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(gsm(bad));
    }
    // The field name is matched without regard to letter case.
    EXPECT_EQ(gsmFlag(ExtendedFields{{"gsm FLAG", "21"}}), EGSMFlag::gsmStage1);
    EXPECT_FALSE(gsmFlag(ExtendedFields{{"GSM flag ", "21"}}));
    EXPECT_FALSE(gsmFlag(ExtendedFields{}));

    EXPECT_FALSE(esmFlag(ExtendedFields{{"ESM flag", "10"}}));
    EXPECT_EQ(esmFlag(ExtendedFields{{"ESM flag", "12"}}), EESMFlag::stage2ESMScrip);
    EXPECT_EQ(longTermASMFlag(ExtendedFields{{"Long term ASM flag", "14"}}),
              ELongTermASMFlag::stage4LongTermASMScrip);
    EXPECT_FALSE(longTermASMFlag(ExtendedFields{{"Long term ASM flag", "15"}}));
    EXPECT_EQ(shortTermASMFlag(ExtendedFields{{"short term asm flag", "+11"}}),
              EShortTermASMFlag::stage1ShortTermASMScrip);
    // A flag is read only from its own field.
    EXPECT_FALSE(esmFlag(ExtendedFields{{"GSM flag", "12"}}));
}

// A field received twice in different letter cases: the later one wins, however
// many other fields surround them and whatever their names hash to.
TEST(ExternalFieldEnumsTest, TheLaterOfTwoLetterCasesWins) {
    const std::pair<const char*, const char*> spellings[] = {
        {"GSM flag", "gsm FLAG"}, {"gsm flag", "GSM FLAG"}, {"Gsm Flag", "GSM flag"}};
    for (int fillersBefore = 0; fillersBefore < 24; fillersBefore += 3) {
        for (int fillersAfter = 0; fillersAfter < 24; fillersAfter += 5) {
            for (const auto& [first, second] : spellings) {
                for (bool swap : {false, true}) {
                    ExtendedFields fields;
                    for (int i = 0; i < fillersBefore; ++i)
                        fields.set("Extra " + std::to_string(i), "x");
                    fields.set(swap ? second : first, "21");
                    fields.set(swap ? first : second, "22");
                    for (int i = 0; i < fillersAfter; ++i)
                        fields.set("Later " + std::to_string(i), "y");
                    SCOPED_TRACE(std::to_string(fillersBefore) + "/" + std::to_string(fillersAfter));
                    EXPECT_EQ(gsmFlag(fields), EGSMFlag::gsmStage2);
                    EXPECT_EQ(externalFieldText(fields, InstrumentExternalFieldType::gsmFlag), "22");
                }
            }
        }
    }
    // Built from a list: the same rule, in list order.
    EXPECT_EQ(gsmFlag(ExtendedFields{{"gsm flag", "22"}, {"GSM flag", "21"}}), EGSMFlag::gsmStage1);
    const ExtendedFields fields{{"Lot size", "10"}, {"lot SIZE", "20"}, {"Token", "7"}};
    EXPECT_EQ(fields.size(), 2u);
    ASSERT_NE(fields.find("LOT SIZE"), nullptr);
    EXPECT_EQ(*fields.find("LOT SIZE"), "20");
    EXPECT_EQ(fields.find("Series"), nullptr);
}

TEST(ExternalFieldEnumsTest, FlagTextsAreTheirCaseNames) {
    EXPECT_EQ(localizationKey(EShortTermASMFlag::stage1ShortTermASMScrip), "stage1ShortTermASMScrip");
    EXPECT_EQ(localizationKey(EGSMFlag::gsmStage1), "gsmStage1");
    {
        test::ScopedStringTable strings({{"stage1ShortTermASMScrip", "ST-ASM 1"}});
        EXPECT_EQ(localizedText(EShortTermASMFlag::stage1ShortTermASMScrip), "ST-ASM 1");
        EXPECT_EQ(localizedText(EESMFlag::stage2ESMScrip), "stage2ESMScrip"); // missing: the key itself
    }
}

} // namespace
} // namespace quantelo
