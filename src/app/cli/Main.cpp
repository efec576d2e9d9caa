#include <cstdio>

int main() {
    std::puts("ragbots");
    return 0;
}
