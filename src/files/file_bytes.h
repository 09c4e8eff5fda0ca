// Small helpers for reading numbers and finding text in a file image. Callers check bounds
// before reading; these only assemble bytes.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "mesh/mesh.h"

// A reader's refusal: keeps the first reason given and returns false.
inline bool Refuse(std::string* failure, std::string_view why) {
  if (failure && failure->empty()) failure->assign(why);
  return false;
}

inline uint16_t ReadU16LE(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint16_t ReadU16BE(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
inline uint32_t ReadU32LE(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t ReadU32BE(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
inline float FloatFromBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}
inline float ReadF32LE(const uint8_t* p) { return FloatFromBits(ReadU32LE(p)); }
inline float ReadF32BE(const uint8_t* p) { return FloatFromBits(ReadU32BE(p)); }

inline void WriteU16LE(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void WriteU32LE(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void WriteF32LE(uint8_t* p, float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  WriteU32LE(p, bits);
}

constexpr size_t kNotFound = size_t(-1);

// Offset of the first occurrence of text at or after from, or kNotFound.
inline size_t FindText(std::span<const uint8_t> image, size_t from, std::string_view text) {
  if (text.empty() || from > image.size() || image.size() - from < text.size()) return kNotFound;
  const size_t last = image.size() - text.size();
  for (size_t i = from; i <= last; ++i) {
    const void* hit = std::memchr(image.data() + i, text[0], last - i + 1);
    if (!hit) return kNotFound;
    i = size_t(static_cast<const uint8_t*>(hit) - image.data());
    if (std::memcmp(image.data() + i, text.data(), text.size()) == 0) return i;
  }
  return kNotFound;
}

// Coordinates the later centring and scaling can work with: finite and far from the float
// range limits, where the extent of the bounding box would overflow.
inline bool UsableVertex(const Vec3& v) {
  constexpr float kLimit = 1e18f;
  return std::fabs(v.x) <= kLimit && std::fabs(v.y) <= kLimit && std::fabs(v.z) <= kLimit;
}

inline bool FaceInRange(const Face& f, int64_t vertexCount) {
  return f.a >= 0 && f.b >= 0 && f.c >= 0 && f.a < vertexCount && f.b < vertexCount &&
         f.c < vertexCount;
}
