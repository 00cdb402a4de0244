/*
 * Passes the command line to sprite_tool::Main and returns its result.
 */
#include "tools/sprite/sprite_commands.h"

int main(int argc, char** argv) {
    return sprite_tool::Main(argc, argv);
}
