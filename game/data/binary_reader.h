#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace Vaskel {

// Reads one row's bytes. The reader never looks past the span it was given, so a
// row whose columns run past its declared length fails instead of reading its
// neighbour. Every read answers false with a message and leaves the value alone.
class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }

  bool ReadByte(uint8_t& value, std::string& error);
  bool ReadBool(bool& value, std::string& error);
  // Little-endian groups of 7 bits; at most 5 bytes, a fifth byte with its top bit
  // set is an error rather than a longer read.
  bool Read7BitEncodedInt(int32_t& value, std::string& error);
  bool ReadInt(int& value, std::string& error) { return Read7BitEncodedInt(value, error); }
  bool ReadFloat(float& value, std::string& error);
  bool ReadString(std::string& value, std::string& error);
  bool ReadInt64(int64_t& value, std::string& error);

 private:
  bool Need(size_t count, std::string_view what, std::string& error) const;

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// The exact inverse of BinaryReader, used by the table compiler.
class BinaryWriter {
 public:
  void WriteByte(uint8_t value) { bytes_.push_back(value); }
  void WriteBool(bool value) { bytes_.push_back(value ? 1 : 0); }
  void Write7BitEncodedInt(int32_t value);
  void WriteInt(int value) { Write7BitEncodedInt(value); }
  void WriteFloat(float value);
  void WriteString(std::string_view value);
  void WriteInt64(int64_t value);
  void WriteBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t>& Bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Column types that no current table uses but that row classes may declare.
namespace BinaryReaderExtension {
bool ReadVector2(BinaryReader& reader, vk::engine::Vec2& value, std::string& error);
bool ReadVector3(BinaryReader& reader, vk::engine::Vec3& value, std::string& error);
bool ReadVector4(BinaryReader& reader, float (&value)[4], std::string& error);
bool ReadQuaternion(BinaryReader& reader, vk::engine::Quat& value, std::string& error);
bool ReadRect(BinaryReader& reader, vk::engine::Rect& value, std::string& error);
bool ReadColor(BinaryReader& reader, vk::engine::Color& value, std::string& error);
bool ReadColor32(BinaryReader& reader, uint8_t (&value)[4], std::string& error);
// A date as a signed 64-bit count of 100-nanosecond ticks since 0001-01-01 00:00.
bool ReadDateTime(BinaryReader& reader, int64_t& ticks, std::string& error);
}  // namespace BinaryReaderExtension

}  // namespace Vaskel
