#pragma once
#include "platform/platform_game_links.h"

namespace Vaskel {

// The bridge's links over the game's running components; start-up hands them to the
// platform component, which knows none of those parts itself.
PlatformGameLinks DefaultPlatformGameLinks();

}  // namespace Vaskel
