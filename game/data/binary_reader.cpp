/*
 * Decodes and encodes the byte form of table rows. A read checks what is left and then moves the
 * one shared position on, so values must be read in the order they were written. Strings and
 * integers share the 7-bit encoding, while floats and 64-bit values have a fixed width, low byte
 * first. The extension functions combine these primitives and fill a local array first, so a
 * failure halfway leaves the caller's value alone.
 */
#include "data/binary_reader.h"

#include <bit>
#include <cstring>

namespace Vaskel {

// Compares against the bytes left instead of adding count to the position, so a huge count cannot
// wrap round and pass.
bool BinaryReader::Need(size_t count, std::string_view what, std::string& error) const {
  if (Remaining() >= count) return true;
  error = "bytes end early: " + std::string(what) + " needs " + std::to_string(count) + " byte(s) at offset " +
          std::to_string(position_) + ", " + std::to_string(Remaining()) + " left";
  return false;
}

bool BinaryReader::ReadByte(uint8_t& value, std::string& error) {
  if (!Need(1, "a byte", error)) return false;
  value = bytes_[position_++];
  return true;
}

bool BinaryReader::ReadBool(bool& value, std::string& error) {
  uint8_t b = 0;
  if (!ReadByte(b, error)) return false;
  // Any non-zero byte counts as true, though the writer only emits 1.
  value = b != 0;
  return true;
}

// Each byte gives its low seven bits, lowest group first, and its top bit says that another
// follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. On failure the position goes
// back to the first byte.
bool BinaryReader::Read7BitEncodedInt(int32_t& value, std::string& error) {
  uint32_t result = 0;
  const size_t start = position_;
  // The shifts are 0, 7, 14, 21 and 28, which makes five bytes the limit.
  for (int shift = 0; shift < 35; shift += 7) {
    if (AtEnd()) {
      error = "bytes end early: 7-bit encoded integer at offset " + std::to_string(start) + " is cut off";
      position_ = start;
      return false;
    }
    const uint8_t b = bytes_[position_++];
    // Bits beyond 32 fall off: the fifth byte carries only the top four bits.
    result |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) {
      value = static_cast<int32_t>(result);
      return true;
    }
  }
  error = "7-bit encoded integer at offset " + std::to_string(start) + " is longer than 5 bytes";
  position_ = start;
  return false;
}

bool BinaryReader::ReadFloat(float& value, std::string& error) {
  if (!Need(4, "a float", error)) return false;
  // Building the value by shifts keeps it independent of the host's byte order. The casts come
  // before the shifts because a byte would otherwise be promoted to a signed int, whose sign bit
  // the shift by 24 can reach.
  uint32_t bits = static_cast<uint32_t>(bytes_[position_]) | static_cast<uint32_t>(bytes_[position_ + 1]) << 8 |
                  static_cast<uint32_t>(bytes_[position_ + 2]) << 16 | static_cast<uint32_t>(bytes_[position_ + 3]) << 24;
  position_ += 4;
  value = std::bit_cast<float>(bits);
  return true;
}

bool BinaryReader::ReadInt64(int64_t& value, std::string& error) {
  if (!Need(8, "an 8-byte integer", error)) return false;
  uint64_t bits = 0;
  // The shift goes up to 56, so each byte is widened to 64 bits before it.
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(bytes_[position_ + i]) << (8 * i);
  position_ += 8;
  value = static_cast<int64_t>(bits);
  return true;
}

// The length prefix counts bytes, not characters. When the text does not fit, the position returns
// to before the prefix, not just to before the text.
bool BinaryReader::ReadString(std::string& value, std::string& error) {
  const size_t start = position_;
  int32_t length = 0;
  if (!Read7BitEncodedInt(length, error)) return false;
  // The length is outside input: a negative or oversized one must not become a huge
  // allocation or a read past the row.
  if (length < 0 || static_cast<size_t>(length) > Remaining()) {
    error = "text length " + std::to_string(length) + " at offset " + std::to_string(start) + " exceeds the " +
            std::to_string(Remaining()) + " byte(s) left in the row";
    position_ = start;
    return false;
  }
  value.assign(reinterpret_cast<const char*>(bytes_.data() + position_), static_cast<size_t>(length));
  position_ += static_cast<size_t>(length);
  return true;
}

// The value is handled as unsigned so that negatives work: -1 becomes 0xFFFFFFFF and takes five
// bytes, FF FF FF FF 0F. As a signed number it would fail the loop test at once and leave a single
// byte that promises another.
void BinaryWriter::Write7BitEncodedInt(int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  while (v >= 0x80) {
    // The cast keeps the low eight bits, that is, the next seven of the value with the
    // continuation bit set.
    bytes_.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(v));
}

void BinaryWriter::WriteFloat(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void BinaryWriter::WriteInt64(int64_t value) {
  const uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void BinaryWriter::WriteString(std::string_view value) {
  // The size goes first so that the reader knows where the text ends; an empty text is the single
  // byte 0.
  Write7BitEncodedInt(static_cast<int32_t>(value.size()));
  bytes_.insert(bytes_.end(), value.begin(), value.end());
}

namespace BinaryReaderExtension {

namespace {
// Stops at the first float that fails. The floats before it stay consumed, so the reader's
// position is not put back to the start of the group.
bool ReadFloats(BinaryReader& reader, float* out, int count, std::string& error) {
  for (int i = 0; i < count; ++i)
    if (!reader.ReadFloat(out[i], error)) return false;
  return true;
}
}  // namespace

bool ReadVector2(BinaryReader& reader, vk::engine::Vec2& value, std::string& error) {
  float f[2];
  if (!ReadFloats(reader, f, 2, error)) return false;
  value = {f[0], f[1]};
  return true;
}
bool ReadVector3(BinaryReader& reader, vk::engine::Vec3& value, std::string& error) {
  float f[3];
  if (!ReadFloats(reader, f, 3, error)) return false;
  value = {f[0], f[1], f[2]};
  return true;
}
bool ReadVector4(BinaryReader& reader, float (&value)[4], std::string& error) {
  float f[4];
  if (!ReadFloats(reader, f, 4, error)) return false;
  std::memcpy(value, f, sizeof f);
  return true;
}
// The component order in the bytes is x, y, z, w, with w last.
bool ReadQuaternion(BinaryReader& reader, vk::engine::Quat& value, std::string& error) {
  float f[4];
  if (!ReadFloats(reader, f, 4, error)) return false;
  value.x = f[0];
  value.y = f[1];
  value.z = f[2];
  value.w = f[3];
  return true;
}
bool ReadRect(BinaryReader& reader, vk::engine::Rect& value, std::string& error) {
  float f[4];
  if (!ReadFloats(reader, f, 4, error)) return false;
  value = {f[0], f[1], f[2], f[3]};
  return true;
}
bool ReadColor(BinaryReader& reader, vk::engine::Color& value, std::string& error) {
  float f[4];
  if (!ReadFloats(reader, f, 4, error)) return false;
  value = {f[0], f[1], f[2], f[3]};
  return true;
}
// Takes four single bytes, not four floats as ReadColor does, so the two forms are not
// interchangeable in a row.
bool ReadColor32(BinaryReader& reader, uint8_t (&value)[4], std::string& error) {
  uint8_t b[4];
  for (auto& x : b)
    if (!reader.ReadByte(x, error)) return false;
  std::memcpy(value, b, sizeof b);
  return true;
}
bool ReadDateTime(BinaryReader& reader, int64_t& ticks, std::string& error) { return reader.ReadInt64(ticks, error); }

}  // namespace BinaryReaderExtension
}  // namespace Vaskel
