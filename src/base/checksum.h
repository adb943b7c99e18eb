// checksum.h: a short fingerprint of bytes, the same on every machine and build (64-bit FNV-1a).
#pragma once

#include <cstdint>
#include <string>

namespace drennik {

std::uint64_t checksum(const std::string& bytes);
// The checksum as 16 lower-case hex digits.
std::string checksum_hex(const std::string& bytes);

}  // namespace drennik
