// The built-in objects standing in for a file in the sub-commands, and the sound that render
// writes, read back by independent readers where they are installed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../shell/temp_dir.h"

namespace {

struct Output {
  int exitCode = -1;
  std::string out;  // standard output and error together
};

Output Shell(const std::string& command) {
  Output result;
  FILE* pipe = popen(("timeout 300 " + command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) result.out += buffer.data();
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

Output Quarnel(const std::string& args) { return Shell(std::string(QUARNEL_EXE) + " " + args); }

bool Have(const std::string& program) { return Shell("command -v " + program).exitCode == 0; }

TEST(BuiltInObjectsCli, InfoCountsOfEveryObject) {
  const struct {
    const char* name;
    const char* counts;
  } cases[] = {
      {"@teapot", "vertices: 2304\nfaces: 3840\n"},    {"@teacup", "vertices: 1872\nfaces: 3120\n"},
      {"@teaspoon", "vertices: 1152\nfaces: 1920\n"},  {"@box", "vertices: 432\nfaces: 720\n"},
      {"@tetrahedron", "vertices: 4\nfaces: 4\n"},
      // 64 rings of 9 around the Bezier curve of 8 segments; the last ring joins nothing.
      {"@pipe", "vertices: 567\nfaces: 1116\n"},       {"@wall", "vertices: 567\nfaces: 1116\n"},
  };
  for (const auto& c : cases) {
    const Output run = Quarnel(std::string("info ") + c.name);
    ASSERT_EQ(run.exitCode, 0) << c.name << run.out;
    EXPECT_EQ(run.out.substr(0, 16), "kind: built-in\nv") << c.name;
    EXPECT_NE(run.out.find(c.counts), std::string::npos) << c.name << "\n" << run.out;
  }
  // The heart and the triangle vary in detail; they exist and have faces.
  for (const char* name : {"@heart", "@triangle"}) {
    const Output run = Quarnel(std::string("info ") + name);
    ASSERT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(run.out.find("faces: 0\n"), std::string::npos) << run.out;
  }
  const Output unknown = Quarnel("info @kettle");
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_NE(unknown.out.find("@teapot"), std::string::npos) << unknown.out;
  EXPECT_EQ(unknown.out.find('\n'), unknown.out.size() - 1);
}

TEST(BuiltInObjectsCli, TeapotConvertsToAFileThatLoadsBack) {
  TempDir dir;
  const std::string ply = dir.file("teapot.ply");
  ASSERT_EQ(Quarnel("convert @teapot '" + ply + "'").exitCode, 0);
  const Output back = Quarnel("info '" + ply + "'");
  ASSERT_EQ(back.exitCode, 0) << back.out;
  EXPECT_NE(back.out.find("kind: PLY\nvertices: 2304\nfaces: 3840\n"), std::string::npos) << back.out;
}

TEST(BuiltInObjectsCli, RenderWritesTheSoundOfItsFrame) {
  TempDir dir;
  const std::string png = dir.file("pot.png"), wav = dir.file("pot.wav"), mod = dir.file("pot.mod");
  const Output run = Quarnel("render @teapot --size 320x240 --mode 2 -o '" + png + "' --wav '" + wav +
                             "' --mod '" + mod + "'");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  ASSERT_TRUE(std::filesystem::exists(png));
  // One sample per drawn column: the teapot covers part of the 320 columns.
  const auto wavBytes = std::filesystem::file_size(wav);
  const auto samples = (wavBytes - 44) / 2;
  EXPECT_EQ((wavBytes - 44) % 2, 0u);
  EXPECT_GT(samples, 50u);
  EXPECT_LT(samples, 320u);
  EXPECT_EQ(std::filesystem::file_size(mod), 1084u + 1024u + (samples + 1) / 2 * 2);

  if (Have("python3")) {
    const Output read = Shell("python3 -c \"import wave; w = wave.open('" + wav +
                              "'); print(w.getframerate(), w.getnframes())\"");
    EXPECT_EQ(read.out, "44100 " + std::to_string(samples) + "\n");
  }
  if (Have("openmpt123")) {
    const Output read = Shell("openmpt123 --info '" + mod + "'");
    EXPECT_EQ(read.exitCode, 0) << read.out;
    EXPECT_NE(read.out.find("ProTracker MOD (M.K.)"), std::string::npos) << read.out;
  }

  // An empty view (no object in sight) still gives valid, empty sound files.
  const std::string emptyWav = dir.file("empty.wav");
  ASSERT_EQ(Quarnel("render @teapot --size 64x64 --zoom 0.001 --wav '" + emptyWav + "'").exitCode, 0);
  EXPECT_LE(std::filesystem::file_size(emptyWav), 44u + 2u);
}

}  // namespace
