/*
 * Picks the default asset directory at compile time, falling back to "assets".
 */
#include "platform/sceneio/LoadOptions.hpp"

namespace rb {

std::filesystem::path LoadOptions::DefaultAssetRoot() {
#ifdef RAGBOTS_ASSET_DIR
    return RAGBOTS_ASSET_DIR;
#else
    return "assets";
#endif
}

}  // namespace rb
