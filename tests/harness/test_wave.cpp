/*
 * Builds a PCM wave file in memory: a 44-byte header written field by field in little-endian
 * order, then either constant silence or a sine tone.
 */
#include "harness/test_wave.h"

#include <cmath>

namespace vk::test {

std::vector<uint8_t> MakeWave(double seconds, int sampleRate, bool audible) {
  const int bytesPerSample = audible ? 2 : 1;
  const auto samples = static_cast<uint32_t>(seconds * sampleRate);
  // Half a second at 1000 Hz is 500 samples: 500 bytes when silent, 1000 when audible.
  const uint32_t dataSize = samples * bytesPerSample;
  std::vector<uint8_t> b;
  b.reserve(44 + dataSize);
  // Byte by byte: GCC 12 misreads a four-byte range insert into an empty vector as an overflow.
  auto tag = [&](const char* s) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(s[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
  };
  tag("RIFF");
  // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data chunk
  // header, plus the samples.
  u32(36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<uint32_t>(sampleRate));
  u32(static_cast<uint32_t>(sampleRate * bytesPerSample));
  u16(static_cast<uint16_t>(bytesPerSample));
  u16(static_cast<uint16_t>(8 * bytesPerSample));
  tag("data");
  u32(dataSize);
  if (!audible) {
    // 8-bit PCM is unsigned, so silence is the midpoint 128, not 0.
    b.insert(b.end(), dataSize, 128);
    return b;
  }
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / sampleRate))));
  return b;
}

}  // namespace vk::test
