// checksum.cpp: FNV-1a over 64 bits, and its hex digits.
#include "base/checksum.h"

namespace drennik {

std::uint64_t checksum(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    // A plain char may be signed: without the cast, byte 0xff would sign-extend and flip the upper
    // 56 bits too, giving another hash.
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string checksum_hex(const std::string& bytes) {
  const char* const digits = "0123456789abcdef";
  std::uint64_t hash = checksum(bytes);
  std::string text(16, '0');
  // Filled from the right, lowest four bits first, so leading zeros stay.
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 0xf];
  return text;
}

}  // namespace drennik
