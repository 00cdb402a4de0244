// zkl: lists, extracts from and packs resource libraries.
#include "tools/zkl/zkl_commands.h"

int main(int argc, char** argv) {
    return zkl::Main(argc, argv);
}
