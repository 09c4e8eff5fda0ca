/*
 * Builds decimal text digit by digit in the caller's buffer; FormatReal uses FormatUnsigned for
 * integer parts that fit 32 bits and works out the fraction itself.
 */
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/format_number.h"

char* FormatUnsigned(uint32_t value, char* destination) {
  char digits[10];
  int n = 0;
  // Digits come out lowest first: 120 is held as 0, 2, 1 and then copied backwards.
  do {
    digits[n++] = char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (n > 0) *destination++ = digits[--n];
  *destination++ = 0;
  return destination;
}

char* FormatReal(float value, char* destination, int fractionDigits) {
  if (std::signbit(value)) *destination++ = '-';
  long double rest = std::fabs(static_cast<long double>(value));
  if (!std::isfinite(rest)) {
    const char* word = std::isnan(rest) ? "nan" : "inf";
    std::memcpy(destination, word, 3);
    return destination + 3;
  }
  const long double whole = std::trunc(rest);
  rest -= whole;
  if (whole < 4294967296.0L) {
    // Stepping back one lands on the zero byte FormatUnsigned wrote, so the point overwrites it.
    destination = FormatUnsigned(uint32_t(whole), destination) - 1;
  } else {
    // Beyond 32 bits the integer part of a float is still exact; print all of its digits.
    destination += std::snprintf(destination, 48, "%.0Lf", whole);
  }
  *destination++ = '.';
  if (fractionDigits < 1) fractionDigits = 1;
  if (fractionDigits > 16) fractionDigits = 16;
  for (int i = 0; i < fractionDigits; ++i) {
    rest *= 10;
    // Digits are cut off, not rounded: 2.75 with one fraction digit gives 2.7.
    const int digit = int(rest);
    rest -= digit;
    *destination++ = char('0' + digit);
    if (rest == 0) break;
  }
  return destination;
}
