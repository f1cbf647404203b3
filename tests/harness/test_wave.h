#pragma once
#include <cstdint>
#include <vector>

namespace vk::test {

// A mono RIFF/WAVE file that sound code can measure and decode: `seconds` long at
// `sampleRate`, 8-bit silence by default, or 16-bit samples of a 440 Hz tone when
// `audible` (the mixer must hear something to decode).
std::vector<uint8_t> MakeWave(double seconds, int sampleRate = 1000, bool audible = false);

}  // namespace vk::test
