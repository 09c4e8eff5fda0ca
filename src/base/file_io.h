// Whole-file reading and writing: readers parse a complete image in memory and writers build a
// complete image before writing it in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the whole named file into a fresh `image`. Returns false, leaving `image` untouched,
// when the file cannot be opened or read, is not a regular file (a named pipe or a device is
// refused before anything waits on it), is empty (nothing to parse) or does not fit a 32-bit
// size; `failure`, when given, then says why in a few words ("no such file", "permission
// denied", "it is not a regular file", ...).
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& image, std::string* failure = nullptr);

// Creates or replaces the named file (a plain name lands in the current directory) with
// `size` bytes. The bytes go to a temporary file in the same folder first, which replaces the
// target only after every byte was written and flushed, so a failed write leaves the old file
// as it was and no fragment behind. Returns whether the file was written; `failure`, when
// given, then says why ("no such folder", "permission denied", "the disk is full", ...).
// Folders, pipes and devices are refused as targets.
bool WriteWholeFile(const std::string& name, const void* data, size_t size, std::string* failure = nullptr);

// Whether WriteWholeFile could write `name`: its folder exists and may be written, and the name
// is not a folder, pipe or device. Nothing is created. `failure` as for WriteWholeFile.
bool CheckWritable(const std::string& name, std::string* failure = nullptr);

// True when both paths name the same existing file (also through links or other spellings).
bool SameFile(const std::string& a, const std::string& b);

// The words for a failed write's errno value ("the disk is full", ...).
const char* WriteFailureReason(int error);
