// galaxy: the game model without a screen (see galaxy_commands.h).
#include <cstring>
#include <iostream>

#include "tools/galaxy/battle_command.h"
#include "tools/galaxy/galaxy_commands.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "battle") == 0)
        return galaxy_tool::BattleMain(argc, argv, std::cout, std::cerr);
    return galaxy_tool::Main(argc, argv, std::cout, std::cerr);
}
