// Whole-block memory: every owner gets its arrays in one piece, zero-filled or filled with -1,
// and gives them back whole. A failed allocation ends the program with "Memory fail." (see
// GuardMemory): no caller can go on without its block.
#pragma once

#include <functional>

#include "base/memory_blocks.h"

struct Platform;

constexpr const char* kMemoryFailText = "Memory fail.";
constexpr int kMemoryFailExitCode = 3;

// Shows "Memory fail." (a message box through `platform`, or standard error when there is no
// platform or no display) and returns the exit code the program then ends with.
int ReportMemoryFail(const Platform* platform);

// Runs `body` and returns its exit code; when memory runs out anywhere inside it, reports
// "Memory fail." instead and returns kMemoryFailExitCode.
int GuardMemory(const Platform* platform, const std::function<int()>& body);
