// Number-to-text routines shared by the on-screen texts and the text file writers.
#pragma once

#include <cstdint>

// Writes the decimal digits of `value` and a zero byte to `destination` (at most 11 bytes);
// returns the position after the zero byte.
char* FormatUnsigned(uint32_t value, char* destination);

// Room FormatReal needs for any float and up to 16 fraction digits.
constexpr int kFormatRealMax = 64;

// Writes `value` in decimal with at most `fractionDigits` (1 to 16) fraction digits, stopping
// early once the rest is exactly zero but always writing at least one; a set sign bit gives a
// leading "-". No zero byte is written; returns the position after the last character.
char* FormatReal(float value, char* destination, int fractionDigits);
