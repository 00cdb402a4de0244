// galaxy: the game model without a screen (see galaxy_commands.h).
#include <iostream>

#include "tools/galaxy/galaxy_commands.h"

int main(int argc, char** argv) {
    return galaxy_tool::Main(argc, argv, std::cout, std::cerr);
}
