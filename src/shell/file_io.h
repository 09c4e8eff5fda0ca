// Whole-file reading and writing: readers parse a complete image in memory and writers build a
// complete image before writing it in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole named file into a fresh `image`. Returns false, leaving `image` untouched,
// when the file cannot be opened or read, is not a regular file, is empty (nothing to parse)
// or does not fit a 32-bit size.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& image);

// Creates or replaces the named file (a plain name lands in the current directory) with
// `size` bytes. Nothing is reported to the user; the result tells callers that care whether
// every byte was written.
bool WriteWholeFile(const std::string& name, const void* data, size_t size);
