#include <cstdio>

#include "app/cli/Commands.hpp"

namespace rb {

int RunSim(const SimOptions& options) {
    (void)options;
    std::printf("sim: nothing to run yet\n");
    return 0;
}

}  // namespace rb
