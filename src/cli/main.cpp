#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("velmora-cli %s\n", VELMORA_VERSION);
        return 0;
    }
    std::printf("usage: velmora-cli [--help] [--version]\n");
    return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}
