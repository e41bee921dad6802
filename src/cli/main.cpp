#include <cstdio>

int main() {
    std::puts("dxfclean-cli: not built yet");
    return 0;
}
