/*
 * Turns the command's words into one deal on a TradeTable over a newly generated galaxy, and
 * prints how the partner priced and answered it. TradeMain parses every option first, so a
 * malformed ITEM ends in the usage text before any galaxy is built. It then starts the game, plays
 * the requested turns and hands over to Trade, which puts the items on the table, seeds the random
 * draws, evaluates the deal and only then asks for the partner's line. Exit status 2 means bad
 * usage or a refused item, 1 a galaxy or turn that failed, 0 a deal that was answered.
 */
#include "tools/galaxy/trade_command.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/ai/trade_table.h"
#include "game/empire/civilization.h"
#include "game/empire/galaxy.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/galaxy_turns.h"

namespace galaxy_tool {

namespace {

// One parsed ITEM. Bare words such as peace leave both numbers at 0, and months is filled only by
// money's xMONTHS suffix.
struct TradeItem {
    std::string word;
    int64_t value = 0;
    int64_t months = 0;
};

// A number of the item's text, all of it digits; false otherwise.
bool ReadNumber(const std::string& text, int64_t* value) {
    // Ten digits at most keeps the result far inside int64_t, so strtoll cannot overflow. A sign,
    // a space or an empty string fails here, and *value is then left untouched.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

// Splits WORD:NUMBER and accepts only the known words. money:100x3 gives word money, value 100 and
// months 3, while tech: fails because its number is empty.
bool ParseItem(const std::string& text, TradeItem* item) {
    const size_t colon = text.find(':');
    item->word = text.substr(0, colon);
    // Without a colon substr has taken the whole text, and only the three items that need no
    // number are valid in that form.
    if (colon == std::string::npos)
        return item->word == "peace" || item->word == "alliance" || item->word == "surrender";
    std::string value = text.substr(colon + 1);
    if (item->word == "money") {
        // The x is looked for in money alone, so tech:5x2 reaches ReadNumber whole and is refused
        // for its letter.
        const size_t x = value.find('x');
        if (x != std::string::npos) {
            if (!ReadNumber(value.substr(x + 1), &item->months))
                return false;
            value = value.substr(0, x);
        }
    }
    // peace, alliance and surrender are absent from this list, so peace:1 is refused as well.
    static const char* const kWords[] = {"money", "influence", "tech", "star", "ship", "good", "attack", "makepeace"};
    for (const char* word : kWords)
        if (item->word == word)
            return ReadNumber(value, &item->value);
    return false;
}

// Appends the items of a comma-separated list. Repeating --give or --ask therefore adds to the
// earlier items, and on failure the items parsed before the bad one stay in the vector.
bool ParseItems(const std::string& text, std::vector<TradeItem>* items) {
    size_t from = 0;
    // The test is <= so that the empty piece after a trailing comma is still parsed and refused:
    // for "peace," from becomes 6, equal to the size. An empty list fails the same way.
    while (from <= text.size()) {
        const size_t comma = text.find(',', from);
        TradeItem item;
        if (!ParseItem(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from), &item))
            return false;
        items->push_back(item);
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    return true;
}

// Only the upper end is limited because ReadNumber yields no negative values. 9999999999 becomes
// 2147483647 instead of wrapping in the cast.
int32_t Clamp32(int64_t value) {
    return int32_t(value > INT32_MAX ? INT32_MAX : value);
}

// Puts one item into a side's offer; false (told) when the side cannot give it.
bool PutItem(TradeTable& table, int32_t side, const TradeItem& item, std::ostream& errors) {
    // The offer's length is the measure of success for the items below: one that adds no entry
    // counts as refused.
    const size_t before = table.QueryOffer(side).size();
    const int32_t value = Clamp32(item.value);
    // Money and influence return at once, without the length check that the other kinds go
    // through.
    if (item.word == "money") {
        table.AddMoneyOffer(value, Clamp32(item.months), side);
        return true;
    }
    if (item.word == "influence") {
        table.AddInfluenceOffer(value, side);
        return true;
    }
    // Takes the one row with this key. Writing selected on every row also clears earlier
    // selections, so TakeRows does not pick up rows left marked by a previous item. An unknown key
    // selects nothing.
    auto take = [&table, side](int32_t kind, int32_t key) {
        for (TradeCategoryRow& row : table.QueryCategoryList(side, kind))
            row.selected = row.key == key;
        table.TakeRows(side, kind);
    };
    if (item.word == "tech")
        take(kTradeTech, value);
    else if (item.word == "star")
        take(kTradeStar, value);
    else if (item.word == "ship")
        take(kTradeShip, value);
    else if (item.word == "good")
        take(kTradeGoods, value);
    else if (item.word == "peace")
        table.AddPeaceBothSides();
    else if (item.word == "alliance")
        table.AddAllianceBothSides();
    else if (item.word == "surrender")
        take(kTradeTreaty, kTreatySurrender);
    else if (item.word == "attack")
        table.AddTargetedTreaty(side, kTreatyAttack, value);
    else if (item.word == "makepeace")
        table.AddTargetedTreaty(side, kTreatyMakePeace, value);
    if (table.QueryOffer(side).size() > before)
        return true;
    errors << "galaxy: " << (side == TradeTable::kPlayerSide ? "the player" : "the partner") << " cannot offer "
           << item.word;
    if (item.value || item.word.find(':') != std::string::npos)
        errors << ':' << item.value;
    errors << "\n";
    return false;
}

const char* ResultName(int32_t result) {
    return result == kDealAccept ? "accept" : result == kDealReject ? "reject" : "nothing offered";
}

void WriteOffer(const TradeTable& table, int32_t side, std::ostream& out) {
    out << (side == TradeTable::kPlayerSide ? "player gives:" : "partner gives:");
    if (table.QueryOffer(side).empty())
        out << " nothing";
    for (const TradeOfferEntry& entry : table.QueryOffer(side))
        out << " [" << entry.text << "]";
    out << "\n";
}

void WriteTreasuries(const char* when, const classCivilization& player, const classCivilization& partner,
                     std::ostream& out) {
    out << "treasury " << when << ": player " << player.QueryTreasury() << " bc, partner " << partner.QueryTreasury()
        << " bc; influence: player " << player.QueryInfluenceTotal() << ", partner " << partner.QueryInfluenceTotal()
        << "\n";
}

// What each side could give, kind by kind, with the keys the items are named by.
void WriteLists(const TradeTable& table, std::ostream& out) {
    // Kinds are numbered from 1 and this array from 0, hence kind - 1 below. The names must stay
    // in the order of the kTrade kinds and number at least kTradeKinds.
    static const char* const kKinds[] = {"money", "goods", "treaties", "stars", "techs", "ships"};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t kind = 1; kind <= kTradeKinds; ++kind) {
            out << (side == TradeTable::kPlayerSide ? "player " : "partner ") << kKinds[kind - 1] << ":";
            for (const TradeCategoryRow& row : table.QueryCategoryList(side, kind))
                out << " " << row.key << "=" << row.text << ";";
            out << "\n";
        }
}

// Builds, evaluates and reports one deal in the galaxy already set up. Index 0 is the player, so
// it is refused as a partner along with civilizations that are not living.
int Trade(int32_t partnerIndex, const std::vector<TradeItem>& give, const std::vector<TradeItem>& ask, uint32_t seed,
          bool list, std::ostream& out, std::ostream& errors) {
    classGalaxy* galaxy = QueryGalaxy();
    classCivilization* player = galaxy->FindCivilization(0);
    classCivilization* partner = galaxy->FindCivilization(partnerIndex);
    if (!IsLivingCivilization(player) || !IsLivingCivilization(partner) || partnerIndex == 0) {
        errors << "galaxy: no civilization " << partnerIndex << " to trade with\n";
        return 2;
    }
    TradeTable table;
    table.SetPartner(partnerIndex);
    // The lists come before any item is put down, so they show the table as it stands with nothing
    // offered.
    if (list)
        WriteLists(table, out);
    // PutItem stands left of && so that it still runs after a failure, and each refused item gets
    // its own message. With && ok first, the loop would stop trying at the first refusal.
    bool ok = true;
    for (const TradeItem& item : give)
        ok = PutItem(table, TradeTable::kPlayerSide, item, errors) && ok;
    for (const TradeItem& item : ask)
        ok = PutItem(table, TradeTable::kPartnerSide, item, errors) && ok;
    if (!ok)
        return 2;
    out << "partner: " << partnerIndex << " " << partner->QueryName() << ", relation " << partner->QueryRelation(0)
        << "\n";
    WriteOffer(table, TradeTable::kPlayerSide, out);
    WriteOffer(table, TradeTable::kPartnerSide, out);
    WriteTreasuries("before", *player, *partner, out);
    // Seeding right before the lines and the evaluation makes their draws depend on the seed, not
    // on how many draws the galaxy and the played turns used up.
    SeedRandom(seed);
    table.ComposePlayerLine();
    out << "talk mode: " << table.QueryTalkMode() << "\n";
    out << "player line: " << table.QueryPlayerLine().key << "\n";
    // The gain and cost printed next are results of this call, so it has to come before them, and
    // before the partner's spoken answer.
    const int32_t result = table.EvaluateDeal();
    out << "gain: " << table.QueryEvaluatedGain() << "\n";
    out << "cost: " << table.QueryEvaluatedCost() << "\n";
    out << "result: " << ResultName(result) << " (" << result << ")\n";
    const SpokenLine line = table.SpeakPartnerLine();
    out << "line: " << (line.key.empty() ? "(none)" : line.key) << "\n";
    out << "text: " << line.text << "\n";
    WriteTreasuries("after", *player, *partner, out);
    return 0;
}

} // namespace

int TradeMain(int argc, char** argv, std::ostream& out, std::ostream& errors) {
    auto usage = [&errors]() {
        errors << "usage: galaxy trade --partner N [--give ITEM[,ITEM...]] [--ask ITEM[,ITEM...]]\n"
                  "                    [--list] [--seed S] [--size N] [--turns T] [--game FOLDER]\n"
                  "ITEM: money:AMOUNT[xMONTHS] influence:POINTS tech:ID star:INDEX ship:SERIAL good:SLOT\n"
                  "      peace alliance surrender attack:CIV makepeace:CIV\n";
        return 2;
    };
    NewGameOptions options;
    options.sectors = 4;
    int32_t partner = -1;
    std::vector<TradeItem> give, ask;
    bool list = false;
    // The options start at index 2, after the program name and the mode word.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        // An option that lacks its value as the last word matches no branch below and falls
        // through to usage.
        const bool hasValue = i + 1 < argc;
        if (word == "--partner" && hasValue) {
            int64_t value = 0;
            // The upper bound is checked here while the value is still 64 bits wide. Zero passes
            // this test and is caught after the loop, together with the -1 of a missing --partner.
            if (!ReadNumber(argv[++i], &value) || value >= kCivSlots)
                return usage();
            partner = int32_t(value);
        } else if (word == "--give" && hasValue) {
            if (!ParseItems(argv[++i], &give))
                return usage();
        } else if (word == "--ask" && hasValue) {
            if (!ParseItems(argv[++i], &ask))
                return usage();
        } else if (word == "--list") {
            list = true;
        } else if (word == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (word == "--size" && hasValue) {
            options.sectors = std::atoi(argv[++i]);
        } else if (word == "--turns" && hasValue) {
            options.turns = std::atoi(argv[++i]);
        } else if (word == "--game" && hasValue) {
            options.gameFolder = argv[++i];
        } else {
            return usage();
        }
    }
    if (partner < 1 || options.turns < 0)
        return usage();
    // The work runs inside this callback because the galaxy is supplied there. The null test comes
    // first, so StartNewGame is not reached without one.
    return RunOnGameModel(options.gameFolder, "trade", [&](classGalaxy* galaxy, const std::filesystem::path& log) {
        if (!galaxy || StartNewGame(*galaxy, options) != 0) {
            errors << "galaxy: the galaxy could not be generated (see " << log.string() << ")\n";
            return 1;
        }
        // Turns played first let the empires' research, treasuries and stars draw apart; their
        // own report is not printed.
        std::ostringstream turns;
        // The turns run after the galaxy is generated and before the deal, and a failed turn ends
        // the command with 1 before any table is built.
        if (options.turns > 0 && PlayTurns(*galaxy, options.turns, turns, errors) != 0)
            return 1;
        return Trade(partner, give, ask, options.seed, list, out, errors);
    });
}

} // namespace galaxy_tool
