#pragma once

namespace Vaskel {

// Also selects the file form of the data tables.
enum class VKLoadType : int { Text = 0, Bytes = 1, OnlyTextInEditor = 2 };

enum class QualityLevelType : int { Fastest = 0, Fast = 1, Simple = 2, Good = 3, Beautiful = 4, Fantastic = 5 };

// Distribution channels, advert SDK sets and analytics channels of a build. Only the
// first value is ever configured; the others are given by the build configuration file.
enum class ChannelSetting : int { Default = 0 };
enum class ADSetting : int { Default = 0 };
enum class TDGAChannelSetting : int { Default = 0 };

}  // namespace Vaskel
