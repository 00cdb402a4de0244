// The player's line: what the offers on the table say, or the answer the talk mode calls for.
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"

namespace {

std::string Key(const char* format, std::initializer_list<FormatArg> args) {
    return FormatText(format, args);
}

std::string Text(const std::string& key, std::initializer_list<FormatArg> args = {}) {
    return FormatText(QueryGameText("Diplomacy", key.c_str()), args);
}

uint64_t Shares(const classCivilization& c) {
    return uint64_t(c.QueryMilitaryShare()) + c.QueryEconomicShare();
}

} // namespace

// One of the rejection lines: the upper three for a partner that is still on good terms.
std::string TradeTable::RejectionKey(int32_t relation, int32_t threshold) {
    // For a draw of 0 or more, Draw(3) + 11 gives 11..13 and Draw(11) gives 0..10, so the groups
    // do not overlap. A relation equal to the threshold falls in the lower group.
    return relation > threshold ? Key("HumanRejection_%d", {Draw(3) + 11}) : Key("HumanRejection_%d", {Draw(11)});
}

// The offers decide first, and the talk mode is answered only when both are empty. Offers on the
// table overwrite the mode, so a caller that needs the old one must read it before this call. The
// returned reference is to playerLine_, which the next call replaces.
const SpokenLine& TradeTable::ComposePlayerLine() {
    classGalaxy* galaxy = QueryGalaxy();
    const classCivilization* partner = QueryPartner();
    const classCivilization* player = QueryPlayer();
    if (!galaxy || !partner || !player) {
        playerLine_ = {"", ""};
        return playerLine_;
    }
    const bool playerGives = !QueryOffer(kPlayerSide).empty();
    const bool partnerGives = !QueryOffer(kPartnerSide).empty();
    if (playerGives) {
        talkMode_ = partnerGives ? kTalkNegotiation : kTalkPlayerGift;
        if (talkMode_ == kTalkPlayerGift) {
            playerLine_ = {"Human_Give", FormatText("%s %s.", {Text("Human_Give"), OfferText(kPlayerSide)})};
            return playerLine_;
        }
        const float r = partner->QueryDiplomacyRatio(player);
        const char* stanceKey = r > 1.2f   ? "Human_Diplomacy_1"
                                : r > 1.1f ? "Human_Diplomacy_2"
                                : r < 0.6f ? "Human_Diplomacy_3"
                                : r < 0.9f ? "Human_Diplomacy_4"
                                           : "Human_Diplomacy_5";
        const std::string stance = Text(stanceKey, {partner->QueryName()});
        const int32_t tone = r > 1.5f ? 1 : r < 0.5f ? 3 : 2;
        std::string dealKey;
        std::string deal;
        // The flag decides here, not a search of the offers, so it must be up to date before the
        // line is composed. SetPartner clears it.
        if (talkFlags_ & kTalkPeaceOnTable) {
            // Military counts one and a half times, and the added 1.0 keeps the divisor above zero
            // for a partner without shares. With 30 and 30 against 5 and 5, q is 75 / 13.5, about
            // 5.6, which picks the strong line.
            const double q = (1.5 * player->QueryMilitaryShare() + player->QueryEconomicShare()) /
                             (1.5 * partner->QueryMilitaryShare() + 1.0 + partner->QueryEconomicShare());
            const char* format = q > 3.0   ? "Human_Trade_Peace_Strong_%d"
                                 : q < 0.4 ? "Human_Trade_Peace_Weak_%d"
                                           : "Human_Trade_Peace_Equal_%d";
            dealKey = Key(format, {tone});
            deal = Text(dealKey);
        } else {
            dealKey = Key("Human_Trade_%d", {tone});
            const std::string give = FormatText("%s %s", {Text(dealKey), OfferText(kPlayerSide)});
            deal = FormatText("%s %s %s.", {give, Text("Human_Trade2"), OfferText(kPartnerSide)});
        }
        playerLine_ = {dealKey, FormatText("%s \n \n%s", {stance, deal})};
        return playerLine_;
    }
    if (partnerGives) {
        // Weakness outranks alignment: a player with the smaller sum gets the first line however
        // good or evil. Otherwise alignments of exactly 40 and 80 still get the plain line.
        const char* key = Shares(*player) < Shares(*partner) ? "Human_ThreatDumb"
                          : player->QueryAlignment() < 40    ? "Human_ThreatEvil"
                          : player->QueryAlignment() > 80    ? "Human_ThreatGood"
                                                             : "Human_Threat";
        playerLine_ = {key, FormatText("%s %s.", {Text(key), OfferText(kPartnerSide)})};
        talkMode_ = kTalkPlayerDemand;
        return playerLine_;
    }
    std::string key;
    std::string text;
    switch (talkMode_) {
    case kTalkStarbaseConcern: {
        const float r = player->QueryDiplomacyRatio(partner);
        std::string stance = " ";
        int32_t n = 0;
        if (r < 0.8f) {
            stance = Text("Human_Diplomacy_1", {partner->QueryName()});
            // The concern lines are numbered in groups of three. A draw of 2 at equal shares gives
            // 12, since equality does not count as stronger.
            n = Draw(3) + (Shares(*player) > Shares(*partner) ? 7 : 10);
        } else if (r > 1.4f) {
            n = Draw(3) + 13;
        } else {
            n = Draw(3) + (player->QueryAlignment() < 40 ? 4 : 1);
        }
        key = Key("Human_StarBaseConcern_%d", {n});
        text = FormatText("%s \n \n%s", {stance, Text(key)});
        break;
    }
    case kTalkWarning: {
        const int32_t leader = galaxy->FindLeadingCivilization();
        key = Key("Human_Warning_%d", {Draw(3) + (player->QueryRelation(leader) >= 6 ? 4 : 1)});
        text = Text(key);
        break;
    }
    case kTalkCallForHelp:
        key = Key("Human_HelpResponse_%d", {Draw(3) + (Shares(*partner) > 29 ? 1 : 4)});
        text = Text(key);
        break;
    case kTalkStarbaseRefused:
        // Threshold 5 asks for a relation of at least 6 for the upper lines; the tribute refusal
        // below passes 4, so there 5 is enough.
        key = RejectionKey(partner->QueryRelation(0), 5);
        text = Text(key);
        break;
    case kTalkTributeRefused:
        if (player->QueryAlignment() >= 90) {
            key = "Human_Reject_Good";
        } else {
            key = RejectionKey(partner->QueryRelation(0), 4);
        }
        text = Text(key);
        break;
    case kTalkDemandAccepted:
        if (player->QueryRelation(partnerIndex_) >= 6)
            key = "Human_Grovel_Friend";
        else if (player->QueryAlignment() >= 90)
            key = "Human_Grovel_Good";
        else if (player->QueryAlignment() <= 10)
            key = "Human_Grovel_Evil";
        else
            key = Key("Human_Grovel_%d", {Draw(6)});
        text = Text(key);
        break;
    case kTalkGreeting:
        break;
    case kTalkPlayerGift:
        // Reached with both offers empty, so there is no gift left to name. The mode falls back to
        // greeting, and a further call then gives an empty line.
        text = " ";
        talkMode_ = kTalkGreeting;
        break;
    default:
        key = "Human_Greeting";
        text = Text(key);
        break;
    }
    playerLine_ = {key, text};
    return playerLine_;
}
