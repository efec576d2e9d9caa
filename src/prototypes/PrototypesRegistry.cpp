/*
 * Ties the side scenes' scripts to the component registry through a single call, adding one entry
 * per script type.
 */
#include "prototypes/PrototypesRegistry.hpp"

#include "platform/sceneio/ComponentRegistry.hpp"
#include "prototypes/AddRb.hpp"
#include "prototypes/BombExploid.hpp"
#include "prototypes/PlatformShow.hpp"
#include "prototypes/PushingText.hpp"
#include "prototypes/RobberInCOL.hpp"
#include "prototypes/RobberPizza.hpp"
#include "prototypes/RobberRun.hpp"
#include "prototypes/RopeCut.hpp"
#include "prototypes/TangetsRope.hpp"
#include "prototypes/uNLOCK.hpp"

namespace rb {

// Each type is a template argument of Add, so a new script needs both its header included above
// and a line here.
void RegisterPrototypesComponents(ComponentRegistry& registry) {
    registry.Add<RobberInCOL>();
    registry.Add<RobberPizza>();
    registry.Add<RopeCut>();
    registry.Add<PlatformShow>();
    registry.Add<BombExploid>();
    registry.Add<PushingText>();
    registry.Add<AddRb>();
    registry.Add<RobberRun>();
    registry.Add<TangetsRope>();
    registry.Add<uNLOCK>();
}

}  // namespace rb
