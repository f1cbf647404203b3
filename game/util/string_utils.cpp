#include "util/string_utils.h"

// Has to come before pcre2.h, which uses it to map the generic names such as pcre2_compile to the
// 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>
#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "util/utf8.h"

namespace Vaskel {

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Strips ASCII blanks only, so an ideographic space at either end stays and makes the parsers
// below refuse the text. The result is a view into the caller's buffer.
std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

struct CodeDeleter {
  void operator()(pcre2_code* c) const { pcre2_code_free(c); }
};

// Patterns are few and fixed (the game passes one), so compiled forms are kept.
class PatternCache {
 public:
  // The cache keeps ownership of the returned pointer. Entries are never erased and map nodes do
  // not move, so it stays usable after the lock is released.
  pcre2_code* Get(std::string_view pattern, std::string* error) {
    std::lock_guard lock(mutex_);
    std::string key(pattern);
    auto it = codes_.find(key);
    if (it != codes_.end()) return it->second.get();
    int errorCode = 0;
    PCRE2_SIZE offset = 0;
    // PCRE2_UTF reads pattern and subject as code points; without it a class of full-width marks
    // would match single bytes of other characters.
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(key.data()), key.size(), PCRE2_UTF | PCRE2_UCP,
                                     &errorCode, &offset, nullptr);
    // A failed pattern is not stored, so each call with it compiles again and reports the error
    // again.
    if (!code) {
      if (error) {
        PCRE2_UCHAR buf[256];
        pcre2_get_error_message(errorCode, buf, sizeof buf);
        *error = "IsPunctuation: pattern \"" + key + "\" does not compile at offset " + std::to_string(offset) +
                 ": " + reinterpret_cast<const char*>(buf);
      }
      return nullptr;
    }
    // The result can be ignored: without JIT support pcre2_match falls back to the interpreter.
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    return codes_.emplace(key, std::unique_ptr<pcre2_code, CodeDeleter>(code)).first->second.get();
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::unique_ptr<pcre2_code, CodeDeleter>> codes_;
};

PatternCache& Patterns() {
  static PatternCache cache;
  return cache;
}

}  // namespace

std::string StringUtils::Base64Encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended over their
  // neighbours' bits.
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  // Three bytes become four 6-bit indices: "Man" is 0x4D616E, giving 19, 22, 5, 46 and so "TWFu".
  // Writing i + 2 < size avoids the wrap that size - 2 would have on short input.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (at(i) << 16) | (at(i + 1) << 8) | at(i + 2);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += kBase64[v & 63];
  }
  size_t rest = bytes.size() - i;
  // One byte fills two characters, the second padded with zero bits: "M" gives "TQ==".
  if (rest == 1) {
    uint32_t v = at(i) << 16;
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    uint32_t v = (at(i) << 16) | (at(i + 1) << 8);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += kBase64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> StringUtils::Base64Decode(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  // Line breaks and blanks may wrap a long answer; they carry nothing.
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean += c;
  // Text without its padding is refused here; an empty text passes and decodes to an empty string.
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(clean.size() / 4 * 3);
  for (size_t i = 0; i < clean.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = clean[i + k];
      if (c == '=') {
        // Padding only at the very end, and only in the last two places.
        if (i + 4 != clean.size() || k < 2) return std::nullopt;
        ++pad;
        v[k] = 0;
      } else {
        // Once a '=' has been seen, only another may follow, so "TQ=u" is refused.
        if (pad) return std::nullopt;
        v[k] = value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    uint32_t n = (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
    out += static_cast<char>((n >> 16) & 0xFF);
    // One '=' leaves two bytes in the group, two leave one.
    if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(n & 0xFF);
  }
  return out;
}

std::string StringUtils::CompressString(std::string_view text) {
  // Raw deflate with a hand-written header, because zlib's own gzip header would
  // carry a zero time stamp and the server's decoder expects these exact bytes.
  z_stream zs{};
  // Negative window bits make zlib leave out its own header and trailer, so the gzip trailer has
  // to be appended below as well.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(reinterpret_cast<const char*>(GzipHeader), sizeof GzipHeader);
  // deflateBound gives the worst-case size, which lets one deflate call with Z_FINISH take the
  // whole input; body is then cut to total_out.
  std::string body(deflateBound(&zs, text.size()), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(body.data());
  zs.avail_out = static_cast<uInt>(body.size());
  deflate(&zs, Z_FINISH);
  body.resize(zs.total_out);
  deflateEnd(&zs);
  out += body;
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  uint32_t size = static_cast<uint32_t>(text.size());
  // The trailer holds the CRC-32 and the length of the uncompressed text, lowest byte first: a
  // length of 300 is written as 2C 01 00 00.
  for (int k = 0; k < 4; ++k) out += static_cast<char>((crc >> (8 * k)) & 0xFF);
  for (int k = 0; k < 4; ++k) out += static_cast<char>((size >> (8 * k)) & 0xFF);
  return Base64Encode(out);
}

std::optional<std::string> StringUtils::DecompressString(std::string_view text, std::string* error,
                                                         size_t maxBytes) {
  auto fail = [&](std::string message) -> std::optional<std::string> {
    if (error) *error = "DecompressString: " + std::move(message);
    return std::nullopt;
  };
  auto bytes = Base64Decode(text);
  if (!bytes) return fail("the text is not valid Base64");
  if (bytes->size() < 18 || static_cast<unsigned char>((*bytes)[0]) != 0x1f ||
      static_cast<unsigned char>((*bytes)[1]) != 0x8b)
    return fail("the decoded bytes are not a gzip stream");
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return fail("zlib could not start");
  zs.next_in = reinterpret_cast<Bytef*>(bytes->data());
  zs.avail_in = static_cast<uInt>(bytes->size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      std::string why = zs.msg ? zs.msg : "truncated stream";
      inflateEnd(&zs);
      return fail("the gzip stream is damaged (" + why + ")");
    }
    out.append(buf, sizeof buf - zs.avail_out);
    if (out.size() > maxBytes) {
      inflateEnd(&zs);
      return fail("the inflated text is larger than " + std::to_string(maxBytes) + " bytes");
    }
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      inflateEnd(&zs);
      return fail("the gzip stream is truncated");
    }
  }
  inflateEnd(&zs);
  if (!IsValidUtf8(out)) return fail("the inflated bytes are not UTF-8 text");
  return out;
}

bool StringUtils::IsPunctuation(std::string_view text, std::string_view pattern, std::string* error) {
  pcre2_code* code = Patterns().Get(pattern, error);
  if (!code) return false;
  pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
  // Invalid UTF-8 in the subject is an error of PCRE2, answered as "no match".
  int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, md, nullptr);
  pcre2_match_data_free(md);
  // Negative values cover both "no match" and errors; the match may lie anywhere in the text.
  return rc >= 0;
}

std::string StringUtils::RemovePunctuation(std::string_view text, std::string_view pattern) {
  auto chars = SplitUtf8(text);
  std::vector<bool> keep(chars.size(), true);
  // The test runs before the decrement, so three characters visit 2 and 1, and an empty text
  // visits none.
  for (size_t i = chars.size(); i-- > 1;)
    if (chars[i].valid && IsPunctuation(chars[i].bytes, pattern)) keep[i] = false;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < chars.size(); ++i)
    if (keep[i]) out += chars[i].bytes;
  return out;
}

// from_chars takes no leading '+', so it is removed here; "+-5" must then be refused, or it would
// read as -5. Overflow and trailing characters, as in "12a", give nullopt.
std::optional<int64_t> StringUtils::ParseInt64(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> StringUtils::ParseDouble(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  double v = 0;
  // from_chars never consults the locale: "1,5" stays malformed on every machine.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars accepts "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<bool> StringUtils::ParseBool(std::string_view text) {
  text = Trim(text);
  // Only the text is lowered, so word must be lower case. "TRUE" matches; "1" does not.
  auto eq = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    return true;
  };
  if (eq("true")) return true;
  if (eq("false")) return false;
  return std::nullopt;
}

std::string StringUtils::FormatDouble(double value) {
  char buf[64];
  // Without a precision to_chars writes the shortest form that reads back exactly, so 0.1 gives
  // "0.1".
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

}  // namespace Vaskel
