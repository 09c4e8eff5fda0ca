// The monkey: seeded random input (clicks and drags over the whole window, keys, wheel, drops,
// resizes) fed to the real program under the dummy video driver. Any crash or sanitizer report
// ends the program with a non-zero status. scripts/monkey runs the same for longer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../shell/temp_dir.h"

namespace {

// Small files of every kind the program reads, good and broken, to drop on the window.
void FillDrops(const std::filesystem::path& drops) {
  namespace fs = std::filesystem;
  fs::create_directories(drops);
  const std::string models = std::string(QUARNEL_TEST_DATA) + "/models/";
  for (const char* file : {"3ds/RotatingCube.3DS", "ply/cube_binary.ply", "ply/cube.ply",
                           "md2/faerie.md2", "lwo/simple_cube.lwo", "invalid/empty.3ds",
                           "md2/malformed_zero_numvertices.md2", "bmp/white.bmp"})
    fs::copy_file(models + file, drops / fs::path(file).filename());
  const struct {
    const char* name;
    const char* text;
  } own[] = {{"quad.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3 4\n"},
             {"broken.obj", "v 0 0 0\nf 1 2 3\n"},
             {"tri.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
             {"tri.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                         "vertex 0 1 0\nendloop\nendfacet\nendsolid t\n"}};
  for (const auto& o : own) std::ofstream(drops / o.name, std::ios::binary) << o.text;
}

int RunMonkey(const std::filesystem::path& dir, unsigned seed, int events) {
  const std::string script = "monkey:" + std::to_string(seed) + "," + std::to_string(events) +
                             ",1024,768," + (dir / "drops").string() + ";close";
  const std::string command = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy " +
                              "SDL_AUDIODRIVER=dummy QUARNEL_TEST_EVENTS='" + script +
                              "' timeout 900 " + QUARNEL_EXE + " drops/RotatingCube.3DS " +
                              "> monkey.log 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Monkey, SeededRandomInputEndsCleanly) {
  TempDir dir;
  FillDrops(dir.path / "drops");
  for (const unsigned seed : {1u, 2u}) {
    EXPECT_EQ(RunMonkey(dir.path, seed, 1500), 0)
        << "seed " << seed << ": scripts/monkey shows how to repeat it\n"
        << std::ifstream(dir.path / "monkey.log").rdbuf();
  }
}

}  // namespace
