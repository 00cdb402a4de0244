// galaxy: the game model without a screen (see galaxy_commands.h).
#include <cstring>
#include <iostream>

#include "tools/galaxy/battle_command.h"
#include "tools/galaxy/galaxy_commands.h"
#include "tools/galaxy/pace_report.h"
#include "tools/galaxy/trade_command.h"

// Dispatches on the first argument and passes the argument list on unshifted, so PaceMain, for
// one, reads its options from index 2. With no argument, or a word matched by none of the tests,
// Main decides.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "battle") == 0)
        return galaxy_tool::BattleMain(argc, argv, std::cout, std::cerr);
    if (argc >= 2 && std::strcmp(argv[1], "trade") == 0)
        return galaxy_tool::TradeMain(argc, argv, std::cout, std::cerr);
    if (argc >= 2 && std::strcmp(argv[1], "pace") == 0)
        return galaxy_tool::PaceMain(argc, argv, std::cout, std::cerr);
    return galaxy_tool::Main(argc, argv, std::cout, std::cerr);
}
