// A cursor over a text file image for the text readers (OBJ, ASCII STL, OFF, ASCII PLY): blanks,
// line ends, words and numbers, with the line number for messages. Every step checks the end
// of the image; nothing reads past it.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/readers.h"

struct TextScan {
  const char* p;
  const char* end;
  int64_t line = 1;

  explicit TextScan(FileImage image)
      : p(reinterpret_cast<const char*>(image.data())), end(p + image.size()) {}

  bool atEnd() const { return p >= end; }
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

  // Skips blanks within the line.
  void skipBlanks() {
    while (p < end && IsBlank(*p)) ++p;
  }
  // Skips blanks and line ends (counting lines).
  void skipSpace() {
    while (p < end && (IsBlank(*p) || *p == '\n')) {
      if (*p == '\n') ++line;
      ++p;
    }
  }
  // True at the end of the line (or of the image) after blanks; a '#' starts a comment that
  // runs to the end of the line.
  bool atLineEnd() {
    skipBlanks();
    return p >= end || *p == '\n' || *p == '#';
  }
  // Moves to the start of the next line.
  void nextLine() {
    while (p < end && *p != '\n') ++p;
    if (p < end) {
      ++p;
      ++line;
    }
  }
  // The next run of non-blank characters on this line (empty at the line end).
  std::string_view word() {
    skipBlanks();
    const char* start = p;
    while (p < end && !IsBlank(*p) && *p != '\n') ++p;
    return std::string_view(start, size_t(p - start));
  }
  // A finite decimal number (sign, digits, point, exponent) followed by a blank, a line end,
  // the end of the image or one of `stops`. False for anything else (NaN, infinity, garbage).
  bool real(float& value, std::string_view stops = {}) {
    skipBlanks();
    const char* start = p;
    if (start < end && *start == '+') ++start;
    const auto [next, error] = std::from_chars(start, end, value);
    if (error != std::errc() || !std::isfinite(value) || !endsToken(next, stops)) return false;
    p = next;
    return true;
  }
  // A decimal integer with an optional sign, followed as for real().
  bool integer(int64_t& value, std::string_view stops = {}) {
    skipBlanks();
    const char* start = p;
    if (start < end && *start == '+') ++start;
    const auto [next, error] = std::from_chars(start, end, value);
    if (error != std::errc() || !endsToken(next, stops)) return false;
    p = next;
    return true;
  }

 private:
  bool endsToken(const char* at, std::string_view stops) const {
    return at >= end || IsBlank(*at) || *at == '\n' || stops.find(*at) != std::string_view::npos;
  }
};

// The largest vertex or face count a reader accepts: the arrays get spare room on top and
// every index must fit an int32.
constexpr int64_t kMaxReadCount = int64_t(INT32_MAX) - 100000;

// Why and where a text file is refused.
struct ReadProblem {
  int64_t line = 0;
  const char* what = "the file cannot be read";
};

// Notes why and where a text file is refused; false, for `return FailAt(...)`.
inline bool FailAt(ReadProblem& problem, int64_t line, const char* what) {
  problem = {line, what};
  return false;
}

// "line 12: reason" (or the reason alone without a line) into `failure`, when given.
inline void DescribeProblem(const ReadProblem& problem, std::string* failure) {
  if (!failure) return;
  *failure = problem.line > 0 ? "line " + std::to_string(problem.line) + ": " + problem.what
                              : std::string(problem.what);
}

// A count pass over a routine that says why it refuses.
template <bool (*Check)(FileImage, ObjectCounts&, ReadProblem&)>
bool CountReporting(FileImage image, ObjectCounts& counts, std::string* failure) {
  ReadProblem problem;
  if (Check(image, counts, problem)) return true;
  DescribeProblem(problem, failure);
  return false;
}

// A reader whose one parse routine counts, and fills the arrays as well when it is given them
// (`room` then holds the counts the arrays were made for).
using ParsePass = bool (*)(FileImage image, ObjectCounts& counts, ReadProblem& problem,
                           Vec3* vertices, Face* faces, ObjectCounts room);

// The count pass of such a reader.
template <ParsePass Parse>
bool CountParsed(FileImage image, ObjectCounts& counts, std::string* failure) {
  ReadProblem problem;
  if (Parse(image, counts, problem, nullptr, nullptr, {})) return true;
  DescribeProblem(problem, failure);
  return false;
}

// The load pass of such a reader, into arrays made for `counts`.
template <ParsePass Parse>
bool LoadParsed(FileImage image, ObjectCounts counts, Vec3* vertices, Face* faces,
                std::string* failure) {
  ReadProblem problem;
  ObjectCounts found;
  if (Parse(image, found, problem, vertices, faces, counts)) return true;
  DescribeProblem(problem, failure);
  return false;
}
