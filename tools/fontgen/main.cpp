// fontgen: fonts rendered from DejaVu faces into font sprite books, and lines drawn with them.
#include "tools/fontgen/fontgen_commands.h"

int main(int argc, char** argv) {
    return fontgen::Main(argc, argv);
}
