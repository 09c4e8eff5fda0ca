/*
 * Fills a run inside a larger buffer of guard words, then reads the whole buffer back. Both tests
 * take each value through every span in kSpans: FilledBetweenGuards builds the buffer and calls
 * the fill, and the loop expects the value inside the run and kGuard elsewhere.
 */
#include "base/fill_words.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t kGuard = 0x5A5A5A5A;

// Fills `length` words from `offset` of a guarded buffer and returns the buffer.
template <class T, class Fill>
std::vector<T> FilledBetweenGuards(size_t offset, size_t length, T value, Fill fill) {
  // Seven guard words follow the run, so a fill that rounds its length up to a whole 16-byte
  // vector still lands inside the buffer and is seen.
  std::vector<T> words(offset + length + 7, std::bit_cast<T>(kGuard));
  fill(words.data() + offset, length, value);
  return words;
}

struct Span {
  size_t offset, length;
};
// Starts on and off 16-byte boundaries; lengths below, at and past one vector and a long run.
constexpr Span kSpans[] = {{0, 0}, {1, 1}, {3, 3}, {0, 4}, {1, 5}, {2, 63}, {0, 64}, {3, 1000}, {0, 1520 * 3 + 1}};

}  // namespace

TEST(FillWords, WritesExactlyTheRunWithTheValue) {
  for (uint32_t value : {0u, 0xFFFFFFFFu, 0x00FF0080u}) {
    for (Span s : kSpans) {
      const auto words = FilledBetweenGuards<uint32_t>(s.offset, s.length, value, FillWords);
      for (size_t i = 0; i < words.size(); ++i) {
        const bool inside = i >= s.offset && i < s.offset + s.length;
        ASSERT_EQ(words[i], inside ? value : kGuard) << "value " << value << " offset " << s.offset
                                                     << " length " << s.length << " at " << i;
      }
    }
  }
}

TEST(FillWords, FloatsKeepEveryBitOfTheFill) {
  // NaN is unequal to itself and -0.0f equals 0.0f, so the check below compares bit patterns.
  const float nan = std::bit_cast<float>(0x7FC01234u);
  for (float value : {60000.1f, -0.0f, nan, 1.0f}) {
    for (Span s : kSpans) {
      const auto floats = FilledBetweenGuards<float>(s.offset, s.length, value, FillFloats);
      for (size_t i = 0; i < floats.size(); ++i) {
        const bool inside = i >= s.offset && i < s.offset + s.length;
        ASSERT_EQ(std::bit_cast<uint32_t>(floats[i]), inside ? std::bit_cast<uint32_t>(value) : kGuard)
            << "offset " << s.offset << " length " << s.length << " at " << i;
      }
    }
  }
}
