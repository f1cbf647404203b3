#pragma once

namespace Vaskel {

// Lets templates name the growth screen's and the growth scene's components.
void RegisterGrowthComponents();

}  // namespace Vaskel
