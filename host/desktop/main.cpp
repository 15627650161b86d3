#include <cstdio>

int main() {
    std::puts("brawler: not yet playable");
    return 0;
}
