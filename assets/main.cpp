// The content generator: writes every picture, mesh, sound and data file
// the game and the launcher load into the game folder.
//
//   quorvane_assets <game folder> <font folder>
//
// The output depends on nothing but the generator itself and the fonts, so
// two runs give identical files.

#include <cstdio>
#include <exception>

#include "assets/Generate.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <game folder> <font folder>\n", argv[0]);
        return 2;
    }
    try {
        int count = GenerateAll(argv[1], argv[2]);
        std::printf("quorvane_assets: wrote %d files into %s\n", count, argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane_assets: %s\n", e.what());
        return 1;
    }
}
