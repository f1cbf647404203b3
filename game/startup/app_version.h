#pragma once

namespace Vaskel {

// The app's own version, as the version server compares it.
inline constexpr const char* ApplicationVersion = "0.1.0";

}  // namespace Vaskel
