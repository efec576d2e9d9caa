#include <cstdio>

#include "app/cli/Commands.hpp"

namespace rb {

int RunValidate(const std::vector<std::string>& files) {
    (void)files;
    std::fprintf(stderr, "validate: the scene loader is not built yet\n");
    return 2;
}

}  // namespace rb
