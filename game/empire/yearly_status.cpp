// The yearly status report: the topic, the figures and the texts. Every text comes from the
// string table and is filled through the checked formatter only.
#include "game/empire/yearly_status.h"

#include "engine/core/debug_log.h"
#include "engine/core/random.h"
#include "engine/core/text_formatter.h"
#include "game/empire/civilization.h"
#include "game/empire/event_message.h"
#include "game/empire/galaxy.h"
#include "game/rules/political_party_type.h"
#include "game/rules/tech_type.h"

namespace {

constexpr const char* kBook = "YearlyStatsWin";
constexpr const char* kPicture = "Message_RobotNeutral.pcx";
// Neither in 0..9 nor equal to kRepeatedTopic, so the first topic chosen can't count as a repeat.
constexpr int32_t kNoTopic = 242;
// Matches no case in Compose and so ends in Summary. It is stored as the last topic too and can't
// equal the next draw of 0..9, so a topic may return after one summary in between.
constexpr int32_t kRepeatedTopic = 100;

// Lives for the program's run: a new or loaded game shows no opening text twice.
struct Memory {
    int32_t lastTopic = kNoTopic;
    // Set once topic 0 has run. Until then Compose keeps to topic 0 as long as the year is not
    // past 2180.
    bool firstReport = false;
    bool tradeOpening = false;
    bool influenceOpening1 = false;
    bool influenceOpening2 = false;
    bool economyOpening = false;
    bool politicsOpening = false;
    bool techOpening1 = false;
    bool techOpening2 = false;
} g_memory;

// The key joins number and part with an underscore: 14 and Title give 14_Title.
const char* Text(int32_t number, const char* part) {
    const std::string key = std::to_string(number) + "_" + part;
    return QueryGameText(kBook, key.c_str());
}

// The figures of the player that several topics share.
struct Figures {
    uint32_t militaryShare = 0;
    uint32_t economicShare = 0;
    uint32_t resourceShare = 0;
    uint32_t techShare = 0;
    int32_t researchShare = 0;
    int32_t income = 0;
    int32_t maintenance = 0;
    double population = 0.0;
    double populationYearAgo = 0.0;
    int32_t tradeShare = 0;
    int32_t ownTradeIncome = 0;
    int32_t foreignTradeIncome = 0;
    int32_t approval = 0;
};

// Builds a single report. GatherFigures fills f_ before a topic method runs; that method picks a
// text by game state, year and chance and puts it into report_ through Use. Some conditions draw a
// random number only when their first part lets them, so reordering them changes both the odds and
// the number of draws.
class Composer {
public:
    Composer(classGalaxy& galaxy, classCivilization& player) : galaxy_(galaxy), player_(player) {}

    YearlyStatusReport Compose();

private:
    // The title goes in unformatted. A branch whose title contains a name has to set report_.title
    // after this call, or the plain title would overwrite it.
    void Use(int32_t number, const char* branch, std::string text) {
        report_.title = Text(number, "Title");
        report_.text = std::move(text);
        report_.branch = branch;
    }
    void UsePlain(int32_t number, const char* branch) { Use(number, branch, Text(number, "Message")); }
    std::string Message(int32_t number, std::initializer_list<FormatArg> args) {
        return FormatText(Text(number, "Message"), args);
    }
    std::string General() {
        return Message(
            9, {player_.QueryName(), player_.QueryName(), f_.militaryShare, f_.economicShare, f_.resourceShare});
    }
    void GatherFigures();
    void Trade();
    void Influence();
    void Rivals(int32_t topic);
    void Economy();
    void Politics();
    void Technology();
    void Summary();

    classGalaxy& galaxy_;
    classCivilization& player_;
    Figures f_;
    YearlyStatusReport report_;
};

void Composer::GatherFigures() {
    int32_t owned = 0;
    int32_t visible = 0;
    GalaxyMapLinks& links = classGalaxy::QueryMapLinks();
    links.CountResources(0, &owned, &visible);
    // A whole percentage, cut off: 30 owned of 120 visible gives 25. With nothing visible the
    // share is 0 instead of a division by zero.
    f_.resourceShare = visible > 0 ? static_cast<uint32_t>(owned * 100 / visible) : 0;
    f_.militaryShare = player_.QueryMilitaryShare();
    f_.economicShare = player_.QueryEconomicShare();
    f_.techShare = player_.QueryTechShare();
    f_.researchShare = player_.QueryResearchShare();
    f_.income = player_.QueryIncome();
    f_.maintenance = links.CalcShipMaintenance(0);
    f_.population = player_.CalcPopulation() / 1000.0;
    // Up to month 12 the figure from a year ago is 0, so Economy then takes any population above 0
    // for growth.
    const int32_t elapsed = galaxy_.QueryElapsedMonths();
    f_.populationYearAgo = elapsed >= 13 ? player_.QueryPopulationHistory(elapsed - 12) / 1000 : 0;
    // The route queries leave their value as the empire's trade income; the share puts it back.
    f_.ownTradeIncome = 0;
    // Has to stay ahead of QueryTradeShare below, which restores the trade income that these
    // queries overwrite.
    for (int32_t c = 0; c < kMaxCivilizations; ++c) {
        if (galaxy_.FindCivilization(c))
            f_.ownTradeIncome += player_.QueryTradeTo(c);
    }
    f_.foreignTradeIncome = player_.QueryIncomingTrade();
    f_.tradeShare = player_.QueryTradeShare();
    f_.approval = player_.QueryAverageApproval();
}

// The first match wins: the opening text, no trade in the whole galaxy, a deficit (one draw in
// five), the table of partners, and last the balance text.
void Composer::Trade() {
    report_.kind = 8;
    if (!g_memory.tradeOpening) {
        g_memory.tradeOpening = true;
        UsePlain(14, "1a");
    } else if (galaxy_.SumTradeIncome() == 0) {
        UsePlain(18, "1b");
    } else if (f_.ownTradeIncome < f_.foreignTradeIncome && Random() % 5 == 1) {
        Use(16, "1c", Message(16, {f_.tradeShare, f_.foreignTradeIncome - f_.ownTradeIncome}));
    } else if (f_.tradeShare < 41 || Random() % 5 < 3) {
        // A trade share of 40 or less gets the table without a draw. Above that the table still
        // takes three draws in five, and the other two go to text 17.
        std::string lines;
        for (int32_t i = 1; i <= 5; ++i) {
            classCivilization* c = galaxy_.FindCivilization(i);
            if (!c)
                continue;
            lines += FormatText("%s:  %d / %d \n", {c->QueryName(), player_.QueryTradeTo(i), c->QueryTradeTo(0)});
            // The queries in the line above overwrote the trade income on both sides. The
            // partner's is worked out again here, the player's once after the loop, since each
            // pass disturbs it anew.
            c->CalcTradeIncome();
        }
        player_.CalcTradeIncome();
        Use(38, "1d", FormatText("%s \n \n%s", {Text(38, "Message"), lines}));
        report_.title = FormatText(Text(38, "Title"), {player_.QueryName()});
    } else {
        Use(17, "1e",
            Message(17, {f_.tradeShare, f_.ownTradeIncome - f_.foreignTradeIncome, player_.QueryLeaderName()}));
        report_.title = FormatText(Text(17, "Title"), {player_.QueryName()});
    }
}

// influenceOpening1 is set on leaving, whichever branch ran, so text 15 can come up only on the
// first visit. A first visit in 2190 is too late for it and gets text 19, provided the advantage
// is 69 or less.
void Composer::Influence() {
    report_.kind = 4;
    const int32_t advantage = galaxy_.QueryAdvantageLevel();
    const int32_t year = galaxy_.QueryYear();
    if (!g_memory.influenceOpening1 && advantage <= 69 && year <= 2184) {
        UsePlain(15, "2a");
    } else if (!g_memory.influenceOpening2 && advantage <= 69 && year <= 2194) {
        g_memory.influenceOpening2 = true;
        UsePlain(19, "2b");
    } else {
        uint64_t own = 0;
        uint64_t all = 0;
        const int32_t side = galaxy_.QuerySectorsPerSide();
        for (int32_t x = 0; x < side; ++x) {
            for (int32_t y = 0; y < side; ++y) {
                own += galaxy_.QuerySectorInfluence(x, y, 0);
                for (int32_t c = 0; c < kMaxCivilizations; ++c)
                    all += galaxy_.QuerySectorInfluence(x, y, c);
            }
        }
        // The total includes the player's own influence, and the added 1 keeps a galaxy without
        // influence from dividing by zero. It also holds the result below 100: 100 of 100 gives
        // 10000 / 101 = 99.
        Use(20, "2c", Message(20, {static_cast<unsigned long long>(own * 100 / (1 + all))}));
    }
    g_memory.influenceOpening1 = true;
}

// Topic 3 looks at a random civilization from 0 to 5, topic 4 at the player. The text then depends
// on how the chosen one's military strength compares with its enemies' and on whether the player
// is one of the two sides.
void Composer::Rivals(int32_t topic) {
    int32_t r = topic == 3 ? Random() % 6 : 0;
    classCivilization* rival = galaxy_.FindCivilization(r);
    // One second chance: a pick that is eliminated or has an enemy strength below 20 is replaced
    // by a new draw, which may hit the same one again. This holds for topic 4 too, so the player
    // may give way to another civilization. The new pick is not tested for the limit of 20.
    if (rival && (rival->QueryEliminated() || rival->QueryEnemyStrength() < 20)) {
        r = Random() % 6;
        rival = galaxy_.FindCivilization(r);
    }
    // Without a usable pick the report turns to the player's own standing.
    if (!rival || rival->QueryEliminated()) {
        char alignment[64] = {};
        player_.QueryAlignmentName(alignment, sizeof alignment);
        Use(29, "3a",
            Message(29, {alignment, f_.militaryShare, f_.economicShare, player_.QueryColonyCount(),
                         player_.QueryLeaderName(), f_.approval, f_.foreignTradeIncome}));
        return;
    }
    const int32_t enemyStrength = rival->QueryEnemyStrength();
    const bool isPlayer = r == 0;
    const uint32_t rivalPower = rival->QueryPowerShare();
    // Reached only through the second draw, as a first pick this low has been replaced above.
    if (enemyStrength <= 5) {
        const classTechType* research = galaxy_.QueryTech(rival->QueryCurrentResearch());
        // The values 0 to 30 pass, 31 of 100. The draw stands last, so it is made only for a
        // foreign civilization whose current research was found.
        if (!isPlayer && rival->QueryCurrentResearch() > 0 && research && Random() % 100 <= 30) {
            Use(28, "3b", Message(28, {rival->QueryName(), research->QueryName()}));
            report_.title = FormatText(Text(28, "Title"), {rival->QueryName()});
        } else if (!isPlayer) {
            Use(36, "3c",
                Message(36, {rival->QueryName(), rival->QueryTechScore(), player_.QueryTechScore(),
                             rival->QueryAverageApproval(), rival->QueryMilitaryShare()}));
        } else {
            UsePlain(27, "3d");
        }
        return;
    }
    const int32_t e = rival->FindStrongestEnemy();
    const classCivilization* enemy = galaxy_.FindCivilization(e);
    if (e < 0 || !enemy) {
        Use(22, "3e", FormatText(Text(22, "Message"), {rival->QueryName()}));
        return;
    }
    const uint32_t enemyPower = enemy->QueryPowerShare();
    // Looks at the strongest enemy alone, while the next test uses the enemy strength figure. With
    // a strength of 50, an enemy strength of 70 and a strongest enemy of 40, the pick is
    // outmatched although that enemy is weaker: text 21 for the player, 24 or 23 for another.
    const bool enemyWeaker = enemy->QueryMilitaryStrength() < rival->QueryMilitaryStrength();
    if (rival->QueryMilitaryStrength() < enemyStrength) {
        if (isPlayer && enemyWeaker) {
            Use(21, "3f", Message(21, {rival->QueryMilitaryStrength(), enemyStrength}));
        } else if (isPlayer) {
            Use(4, "3g", Message(4, {enemy->QueryName(), enemy->QueryName(), enemyPower, rivalPower}));
        } else if (enemyWeaker && rival->QueryMilitaryShare() < 121) {
            Use(24, "3h", Message(24, {rival->QueryName(), rival->QueryName()}));
            report_.title = FormatText(Text(24, "Title"), {rival->QueryName()});
        } else if (enemyWeaker) {
            Use(23, "3i", Message(23, {rival->QueryName(), rival->QueryName()}));
        } else {
            Use(2, "3j", Message(2, {rival->QueryName(), enemy->QueryName(), enemy->QueryName(), rival->QueryName()}));
        }
    } else if (!isPlayer && e != 0) {
        // Neither side is the player, and the pick is at least as strong as its enemy strength.
        Use(26, "3k", Message(26, {rival->QueryName(), enemy->QueryName(), enemy->QueryName()}));
        report_.title = FormatText(Text(26, "Title"), {rival->QueryName()});
    } else if (!isPlayer) {
        // Here the strongest enemy is the player, civilization 0.
        Use(25, "3l", Message(25, {rival->QueryName(), rival->QueryName(), rivalPower, enemyPower}));
        report_.title = FormatText(Text(25, "Title"), {rival->QueryName(), enemy->QueryName()});
    } else {
        Use(3, "3m", Message(3, {enemy->QueryName(), enemy->QueryName(), rivalPower, enemyPower}));
    }
}

void Composer::Economy() {
    report_.kind = 3;
    // Payments of 30 with an income of 99 give 3000 / 100 = 30 percent; an income of 0 divides by
    // 1.
    const int32_t leasePercent = player_.QueryLeasePayments() * 100 / (f_.income + 1);
    if (!g_memory.economyOpening && galaxy_.QueryYear() <= 2189) {
        g_memory.economyOpening = true;
        UsePlain(8, "5a");
    } else if (Random() % 50 >= 21 && leasePercent >= 26) {
        // The draw passes for 21 to 49, 29 of 50, and is made before the percentage is looked at.
        // If either part fails, the choice moves on to ship maintenance, then population growth,
        // then the general text.
        Use(10, "5b", Message(10, {leasePercent}));
    } else if (f_.maintenance * 100 / (f_.income + 1) >= 41) {
        Use(11, "5c", Message(11, {f_.maintenance, player_.QueryColonyIncome()}));
    } else if (f_.population > f_.populationYearAgo) {
        Use(6, "5d", Message(6, {f_.population, f_.populationYearAgo, f_.population - f_.populationYearAgo}));
    } else {
        Use(9, "5e", General());
    }
}

void Composer::Politics() {
    const classPoliticalPartyType* party = galaxy_.FindPoliticalParty(player_.QueryParty());
    // An unknown party gives an empty name rather than null, so the texts have a string to insert.
    const char* partyName = party ? party->QueryName() : "";
    const char* leader = player_.QueryLeaderName();
    if (galaxy_.QueryYear() <= 2189 && !g_memory.politicsOpening) {
        g_memory.politicsOpening = true;
        Use(32, "6a", Message(32, {partyName}));
    } else if (f_.approval > 49) {
        Use(13, "6b", Message(13, {leader, f_.approval, partyName}));
    } else if (player_.QueryGovernment() != 0) {
        // Approval is 49 or less from here on. Government 0 gets text 31, which is not given the
        // party name.
        Use(30, "6c", Message(30, {leader, f_.approval, leader, partyName}));
    } else {
        Use(31, "6d", Message(31, {leader, f_.approval, leader}));
    }
}

// Topics 7 and 8 both lead here, two of the ten numbers drawn. The two openings take the first two
// early visits in turn; later visits, or a late start, go to the research texts.
void Composer::Technology() {
    const bool early = galaxy_.QueryYear() <= 2184 && galaxy_.QueryAdvantageLevel() <= 69;
    if (!g_memory.techOpening1 && early) {
        g_memory.techOpening1 = true;
        UsePlain(33, "7a");
    } else if (!g_memory.techOpening2 && early) {
        g_memory.techOpening2 = true;
        UsePlain(34, "7b");
    } else if (f_.researchShare > 9 || Random() % 100 <= 50) {
        // A research share above 9 lands here without a draw. A lower one does so in 51 of 100
        // draws and otherwise gets text 5.
        Use(35, "7c", Message(35, {f_.techShare, f_.researchShare}));
    } else {
        Use(5, "7d", Message(5, {f_.researchShare}));
    }
}

void Composer::Summary() {
    // Without any star population the share is 0 instead of a division by zero.
    const uint32_t starPopulation = galaxy_.SumStarPopulation();
    const double populationShare =
        starPopulation > 0 ? player_.QueryPopulation() * 100.0 / static_cast<double>(starPopulation) : 0.0;
    const int32_t elapsed = galaxy_.QueryElapsedMonths();
    const int32_t before = player_.QueryPopulationHistory(elapsed >= 12 ? elapsed - 12 : elapsed);
    const double growth = (player_.QueryPopulationHistory(elapsed - 1) - before) / 1000.0;
    Use(37, "default",
        Message(37, {populationShare, f_.researchShare, f_.militaryShare, f_.techShare, f_.economicShare,
                     f_.maintenance * 100 / (f_.income + 1), growth, f_.approval}));
}

YearlyStatusReport Composer::Compose() {
    DebugMessage("Yearly Status Dialog");
    GatherFigures();
    int32_t topic = g_memory.firstReport || galaxy_.QueryYear() > 2180 ? Random() % 10 : 0;
    // A draw of 3 right after a 3 becomes 100 and thus a summary.
    if (topic == g_memory.lastTopic)
        topic = kRepeatedTopic;
    g_memory.lastTopic = topic;
    // A default from 0 to 6. Trade, Influence, Economy and topic 0 replace it, while Rivals,
    // Politics, Technology and Summary keep it.
    report_.kind = Random() % 7;
    report_.picture = kPicture;
    switch (topic) {
    case 0:
        // firstReport is set only after this test, so text 1 appears once and only before 2180. A
        // first run of topic 0 in 2180 or later gets the general text.
        if (galaxy_.QueryYear() < 2180 && !g_memory.firstReport) {
            report_.kind = 3;
            UsePlain(1, "0a");
        } else {
            report_.kind = Random() % 3;
            Use(9, "0b", General());
        }
        g_memory.firstReport = true;
        break;
    case 1:
        Trade();
        break;
    case 2:
        Influence();
        break;
    case 3:
    case 4:
        Rivals(topic);
        break;
    case 5:
        Economy();
        break;
    case 6:
        Politics();
        break;
    case 7:
    case 8:
        Technology();
        break;
    default:
        Summary();
        break;
    }
    DebugMessageF("Yearly Status Dialog %s", report_.branch.c_str());
    return report_;
}

} // namespace

// Due at months 6, 18, 30 and so on. Month 6 is special: it is not above 12, so it counts only
// while the window is showing.
int IsYearlyStatusDue(int32_t elapsedMonths, int windowShowing) {
    return elapsedMonths % 12 == 6 && (elapsedMonths > 12 || windowShowing) ? 1 : 0;
}

void ResetYearlyStatusMemory() {
    g_memory = Memory();
}

// The last topic comes first, then the eight flags as 0 or 1. RestoreYearlyStatusMemory reads them
// by position, so the two lists and kYearlyStatusMemoryValues have to change together.
std::vector<int32_t> QueryYearlyStatusMemory() {
    std::vector<int32_t> values = {g_memory.lastTopic};
    for (bool told : {g_memory.firstReport, g_memory.tradeOpening, g_memory.influenceOpening1,
                      g_memory.influenceOpening2, g_memory.economyOpening, g_memory.politicsOpening,
                      g_memory.techOpening1, g_memory.techOpening2})
        values.push_back(told ? 1 : 0);
    return values;
}

void RestoreYearlyStatusMemory(const std::vector<int32_t>& values) {
    // A list of another length is ignored as a whole and leaves the memory as it was.
    if (values.size() != kYearlyStatusMemoryValues)
        return;
    g_memory.lastTopic = values[0];
    const int32_t* v = values.data() + 1;
    for (bool* told : {&g_memory.firstReport, &g_memory.tradeOpening, &g_memory.influenceOpening1,
                       &g_memory.influenceOpening2, &g_memory.economyOpening, &g_memory.politicsOpening,
                       &g_memory.techOpening1, &g_memory.techOpening2})
        *told = *v++ != 0;
}

// Composing alone already advances the memory of told texts, even if the report is never shown.
// Without a player the report stays empty, and ShowYearlyStatus then shows nothing.
YearlyStatusReport classGalaxy::ComposeYearlyStatus() {
    classCivilization* player = FindCivilization(0);
    if (!player) {
        DebugMessage("Yearly Status Dialog: no player");
        return {};
    }
    return Composer(*this, *player).Compose();
}

namespace {

// While this is null, reports go to the message queue.
YearlyStatusWindow g_yearlyWindow = nullptr;

} // namespace

void SetYearlyStatusWindow(YearlyStatusWindow show) {
    g_yearlyWindow = show;
}

void classGalaxy::ShowYearlyStatus() {
    const YearlyStatusReport report = ComposeYearlyStatus();
    if (!report.text.empty())
        ShowYearlyStatusReport(report);
}

void ShowYearlyStatusReport(const YearlyStatusReport& report) {
    // A registered window gets the report directly, and nothing is queued.
    if (g_yearlyWindow) {
        g_yearlyWindow(report);
        return;
    }
    // The yearly statistics window takes the report from the queue of messages for the player.
    EventMessage message;
    message.text = report.text;
    message.text2 = report.title;
    message.picture = report.picture;
    message.forced = 1;
    // The report's kind travels as the advisor; its branch is not passed on.
    message.advisor = report.kind;
    PostEventMessage(message);
}
