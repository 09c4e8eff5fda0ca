// The only source of parallelism: run one routine on `parts` threads at once and wait for all.
#pragma once

#include <cstdint>
#include <functional>

// Part i sees the value (i | flags). Each part must write only its own slice of the output.
void RunJob(const std::function<void(uint32_t part)>& job, int parts, uint32_t flags);
