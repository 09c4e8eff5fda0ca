// The only source of parallelism: run one routine on `parts` threads at once and wait for all.
#pragma once

#include <cstdint>
#include <functional>

// Part i sees the value (i | flags); a count below 1 runs one part. Each part must write only
// its own slice of the output. Returns after every part has ended; if a part threw, the first
// such exception (in part order) is thrown again here.
void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags);
