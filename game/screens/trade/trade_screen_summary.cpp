// The summary panel over the portrait: the partner's trade, its standing among the empires, or
// its profile towards the player.
#include <string>

#include "engine/core/text_formatter.h"
#include "engine/windows/bink_window.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "game/rules/art_catalogue.h"
#include "game/screens/trade/trade_screen.h"

namespace {

// Builds the panel's text in three steps: ShowSummary closes the movie and shows the panel's
// controls, one of three helpers composes a string for the chosen mode, and the result is copied
// into texts_.summary before the fields are updated. Each helper takes its wording from the game
// texts of kBook and its figures from the civilizations passed to it. They run while ShowSummary
// holds the galaxy lock and take no lock themselves.
constexpr const char* kBook = "TradeScreen";

std::string Text(const char* key) {
    return QueryGameText(kBook, key);
}

std::string TradeSummary(classCivilization& partner) {
    const int64_t total = partner.QueryIncome();
    const int64_t trade = partner.CalcTradeIncome();
    const int64_t withPlayer = partner.QueryTradeWith(0);
    // Multiplying before dividing keeps the fraction that integer division would lose: trade 30 of
    // income 200 gives 3000 / 200 = 15 percent. A zero income gives 0 instead of a division by
    // zero.
    const int a = total != 0 ? int(trade * 100 / total) : 0;
    const int b = total != 0 ? int(withPlayer * 100 / total) : 0;
    return FormatText("%s\n%s", {FormatText(QueryGameText(kBook, "Info_Trade_Summary"), {partner.QueryName(), a}),
                                 FormatText(QueryGameText(kBook, "Info_Trade_Humans"), {b})});
}

std::string DiplomacySummary(const classGalaxy& galaxy, const classCivilization& partner) {
    std::string text = FormatText("%s\n\n", {Text("DiplomacyStatus")});
    for (int32_t i = 0; i < kCivSlots; ++i) {
        const classCivilization* other = galaxy.FindCivilization(i);
        if (!IsLivingCivilization(other))
            continue;
        const int32_t relation = partner.QueryRelation(i);
        // Any other relation leaves the key null, and that empire gets no line.
        const char* key = relation == kRelationWar        ? "AtWarWith"
                          : relation == kRelationAlliance ? "AlliedWith"
                          : relation == 8                 ? "FriendsWith"
                                                          : nullptr;
        if (key)
            text += FormatText("%s %s\n", {Text(key), other->QueryName()});
    }
    return text;
}

std::string ProfileSummary(const classCivilization& partner, const classCivilization& player) {
    const float grudge = partner.QueryGrudge(0);
    // The equality matters: exactly 1.0 is grade 2, anything below it grade 1, and 2.0 is still
    // grade 3.
    const int viewpoint = grudge > 2.0f ? 4 : grudge > 1.0f ? 3 : grudge == 1.0f ? 2 : 1;
    const float ratio = player.QueryDiplomacyRatio(&partner);
    // The bounds are strict and tested from the top, so the first match wins: 1.0 gives 3, 1.5
    // gives 5.
    const int diplomatic = ratio > 1.5f    ? 6
                           : ratio > 1.2f  ? 5
                           : ratio > 1.1f  ? 4
                           : ratio > 0.95f ? 3
                           : ratio > 0.8f  ? 2
                           : ratio > 0.7f  ? 1
                                           : 0;
    const int32_t start = partner.QueryStartValue();
    const int aggression = start > 7 ? 3 : start >= 5 ? 2 : 1;
    auto graded = [](const char* word, int grade) {
        // The grade becomes part of the text key, so grade 2 of "Viewpoint" looks up
        // "Viewpoint_2".
        return FormatText("%s %s\n", {Text(word), QueryGameText(kBook, FormatText("%s_%d", {word, grade}).c_str())});
    };
    return graded("Viewpoint", viewpoint) + graded("Diplomatic", diplomatic) + graded("Aggression", aggression);
}

} // namespace

void TradeScreen::ShowSummary(int32_t mode) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* partner = table_.QueryPartner();
    classCivilization* player = table_.QueryPlayer();
    summaryMode_ = mode;
    if (auto* video = static_cast<BinkWindow*>(QueryControl(kMovie)))
        video->CloseAndRestore();
    for (uint16_t key : {kSummary, kSummaryBackground, kLogo, kSummaryDone})
        ShowControl(key, true);
    // Stays as the text when the galaxy or either side is absent, or the mode is not 1 to 3.
    std::string text = "Eat bugs!";
    if (galaxy && partner && player) {
        GalaxyLock hold(*galaxy);
        if (mode == 1)
            text = TradeSummary(*partner);
        else if (mode == 2)
            text = DiplomacySummary(*galaxy, *partner);
        else if (mode == 3)
            text = ProfileSummary(*partner, *player);
    }
    CopyText(texts_.summary, kSummarySize, text.c_str());
    if (MWin* logo = QueryControl(kLogo))
        logo->SetBitmap(art::Name(art::kTradeLogo, long(table_.QueryPartnerIndex())).c_str());
    UpdateFields();
}
