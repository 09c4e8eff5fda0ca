// Building a text file image piece by piece; numbers are written so that reading them back
// gives the same value (the shortest exact form of a float).
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

class TextOut {
 public:
  void reserve(size_t bytes) { bytes_.reserve(bytes); }
  void text(const char* s) { bytes_.insert(bytes_.end(), s, s + std::strlen(s)); }
  void integer(int64_t value) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    bytes_.insert(bytes_.end(), buffer, end);
  }
  void real(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    bytes_.insert(bytes_.end(), buffer, end);
  }
  std::vector<uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
};
