// Writes the closed torus the benchmarks use as a binary PLY file, for the fresh-process
// comparisons (the big files are generated where they are needed, never kept).
//
//   make_torus_ply 100k|1M|10M OUT.ply
//   make_torus_ply RINGS SIDES OUT.ply        (2 x RINGS x SIDES faces)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../bench_meshes.h"

int main(int argc, char** argv) {
  int rings = 0, sides = 0;
  const char* out = nullptr;
  if (argc == 3) {
    for (const auto& t : bench::kTorusSizes)
      if (std::string(argv[1]) == t.name) rings = t.rings, sides = t.sides;
    out = argv[2];
  } else if (argc == 4) {
    rings = std::atoi(argv[1]);
    sides = std::atoi(argv[2]);
    out = argv[3];
  }
  if (rings < 3 || sides < 3 || !out) {
    std::fputs("usage: make_torus_ply 100k|1M|10M OUT.ply | make_torus_ply RINGS SIDES OUT.ply\n", stderr);
    return 2;
  }
  if (!bench::WriteTorusPly(out, rings, sides)) {
    std::fprintf(stderr, "make_torus_ply: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
