// libmd's SHA-256 on the desktop and in the browser (there from Debian's libmd source,
// compiled with the page): nothing more of a cryptography library is loaded for it.
#include <array>
#include <cstdio>
#include <memory>

extern "C" {
#include <sha2.h>
}

#include "startup/package_manifest.h"

namespace Vaskel {

std::optional<std::string> Sha256OfFile(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
  if (!in) {
    error = "is missing or cannot be read";
    return std::nullopt;
  }
  SHA2_CTX ctx;
  SHA256Init(&ctx);
  std::array<unsigned char, 65536> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0) SHA256Update(&ctx, buffer.data(), n);
  if (std::ferror(in.get())) {
    error = "cannot be read to its end";
    return std::nullopt;
  }
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256Final(digest, &ctx);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (uint8_t b : digest) {
    hex += kHex[b >> 4];
    hex += kHex[b & 15];
  }
  return hex;
}

}  // namespace Vaskel
