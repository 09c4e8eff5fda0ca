// The render sub-command of the real program: a PNG of the requested size, the timing line on
// standard error, and clear failures for unusable input.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the built program through the shell, once or more per test, and judges it by what a user
// would see: exit code, captured text and the PNG written. Each test gets its own scratch
// directory, from which `Out` builds output paths, while `Model` names the input models. `Run`
// replaces `err` and `out` every time, so they must be checked before the next call. `ReadPng`
// then turns a picture into plain integers that the tests count, search and compare exactly.
struct RenderCli : ::testing::Test {
  std::filesystem::path dir;
  std::string err, out;
  void SetUp() override {
    // The process id and the test's name together keep tests that run at the same time in
    // different processes out of each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("quarnel_render_cli_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // `args` goes into a shell command as it stands, so callers put single quotes around paths. Both
  // streams go to files that are read back after the program ends. A run longer than 120 seconds
  // is ended by `timeout`, which then exits with 124, so a hang shows up as a wrong exit code
  // instead of blocking the suite. The result is -1 if the shell did not exit normally.
  int Run(const std::string& args) {
    const std::string errPath = (dir / "stderr.txt").string(), outPath = (dir / "stdout.txt").string();
    const int status = std::system(("timeout 120 " + std::string(QUARNEL_EXE) + " render " +
                                    args + " >" + outPath + " 2>" + errPath)
                                       .c_str());
    err = ReadText(errPath);
    out = ReadText(outPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // A file that can't be opened gives an empty string, not an error.
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Out(const char* name) const { return (dir / name).string(); }
};

std::string Model(const std::string& relative) {
  return std::string(QUARNEL_TEST_DATA) + "/models/" + relative;
}

// Reads an RGB PNG written by the command: width, height and the pixels as 0x00RRGGBB.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels) {
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // BGRA bytes read as a little-endian 32-bit integer give 0xAARRGGBB: opaque red is stored as 00
  // 00 FF FF and reads as 0xFFFF0000. The mask below drops the alpha byte, leaving 0x00FF0000.
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> buffer(size_t(image.width) * image.height);
  // A row stride of 0 means tightly packed rows, which is what `buffer` is sized for. The caller's
  // variables are set only after this succeeds, so a failed read leaves them as they were.
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) return false;
  width = int(image.width);
  height = int(image.height);
  pixels.clear();
  for (uint32_t p : buffer) pixels.push_back(p & 0x00FFFFFF);
  return true;
}

// Counts the pixels that aren't black. It relies on `ReadPng` having cleared the alpha byte, since
// opaque black would otherwise count as lit.
size_t Lit(const std::vector<uint32_t>& pixels) {
  size_t lit = 0;
  for (uint32_t p : pixels) lit += p != 0;
  return lit;
}

}  // namespace

TEST_F(RenderCli, DrawsTheObjectAtTheRequestedSize) {
  ASSERT_EQ(Run("'" + Model("md2/sydney.md2") + "' -o '" + Out("a.png") +
                "' --mode 2 --size 320x240 --angles 0,0,127 --frames 3"),
            0)
      << err;
  EXPECT_NE(err.find("ms per frame: "), std::string::npos) << err;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(ReadPng(Out("a.png"), w, h, pixels));
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
  EXPECT_GT(Lit(pixels), 500u);
  EXPECT_EQ(pixels[0], 0u);  // background stays black
}

// Modes 1 and 10 must match pixel for pixel, which is a fair demand only because model, size and
// angles are the same in both runs. The node picture has a lower bound of just one pixel because
// several vertices can fall on the same one.
TEST_F(RenderCli, FlatModesAgreeAndNodesAreWhite) {
  const std::string model = "'" + Model("3ds/RotatingCube.3DS") + "' --size 200x160 --angles 20,30,40 ";
  ASSERT_EQ(Run(model + "--mode 1 -o '" + Out("1.png") + "'"), 0) << err;
  ASSERT_EQ(Run(model + "--mode 10 -o '" + Out("10.png") + "'"), 0) << err;
  ASSERT_EQ(Run(model + "--mode 14 -o '" + Out("14.png") + "'"), 0) << err;
  int w, h;
  std::vector<uint32_t> one, ten, nodes;
  ASSERT_TRUE(ReadPng(Out("1.png"), w, h, one));
  ASSERT_TRUE(ReadPng(Out("10.png"), w, h, ten));
  ASSERT_TRUE(ReadPng(Out("14.png"), w, h, nodes));
  EXPECT_EQ(one, ten);
  EXPECT_GT(Lit(one), 1000u);
  for (uint32_t p : nodes) EXPECT_TRUE(p == 0 || p == 0x00FFFFFF);
  EXPECT_GE(Lit(nodes), 1u);
  EXPECT_LE(Lit(nodes), 26u);  // one pixel per vertex at most
}

// The overlays the menu switches on, and what a click on them would pick.
TEST_F(RenderCli, OverlaysShowAndTheirMarkersPick) {
  // All runs share this view, so a marker found in one picture lies at the same pixel in the later
  // `--pick` run.
  const std::string cube = "'" + Model("3ds/RotatingCube.3DS") + "' --size 200x160 --angles 20,30,40 --zoom 40 --mode 14 ";
  int w, h;
  std::vector<uint32_t> plain, chunks, normals, edit;
  ASSERT_EQ(Run(cube + "-o '" + Out("plain.png") + "'"), 0) << err;
  ASSERT_EQ(Run(cube + "--chunks -o '" + Out("chunks.png") + "'"), 0) << err;
  ASSERT_EQ(Run(cube + "--normals vertices -o '" + Out("normals.png") + "'"), 0) << err;
  ASSERT_EQ(Run(cube + "--edit vertex -o '" + Out("edit.png") + "'"), 0) << err;
  ASSERT_TRUE(ReadPng(Out("plain.png"), w, h, plain));
  ASSERT_TRUE(ReadPng(Out("chunks.png"), w, h, chunks));
  ASSERT_TRUE(ReadPng(Out("normals.png"), w, h, normals));
  ASSERT_TRUE(ReadPng(Out("edit.png"), w, h, edit));
  auto count = [](const std::vector<uint32_t>& p, uint32_t c) { return std::count(p.begin(), p.end(), c); };
  // Chunk 0's marker colour 0x7D785901 without its unshown top byte.
  const auto chunk0 = std::find(chunks.begin(), chunks.end(), 0x00785901u);
  ASSERT_NE(chunk0, chunks.end());
  // The plain picture lacks this colour, so the match found above must come from the chunk
  // overlay. The blue of the normals is checked the same way.
  EXPECT_EQ(count(plain, 0x00785901u), 0);
  EXPECT_GT(count(normals, 0x000000FFu), 100);  // blue normals of up to 30 pixels at 26 vertices
  EXPECT_EQ(count(plain, 0x000000FFu), 0);
  const auto yellow = std::find(edit.begin(), edit.end(), 0x00FFFF00u);
  ASSERT_NE(yellow, edit.end());
  // A click on chunk 0's marker picks chunk 0; on a vertex marker a vertex; on the corner nothing.
  const auto at = [&](std::vector<uint32_t>::const_iterator i, const std::vector<uint32_t>& p) {
    const size_t k = size_t(i - p.begin());
    return std::to_string(k % size_t(w)) + "," + std::to_string(k / size_t(w));
  };
  ASSERT_EQ(Run(cube + "--chunks --pick " + at(chunk0, chunks) + " -o '" + Out("p.png") + "'"), 0) << err;
  EXPECT_EQ(out, "pick: 0\n");
  ASSERT_EQ(Run(cube + "--edit vertex --pick " + at(yellow, edit) + " -o '" + Out("p.png") + "'"), 0) << err;
  // `rfind` with position 0 tests only the start of the text. Stopping here on a mismatch keeps
  // `stoi` below from throwing on text without a number; it skips the 6 characters of "pick: " and
  // stops at the newline.
  ASSERT_EQ(out.rfind("pick: ", 0), 0u) << out;
  const int vertex = std::stoi(out.substr(6));
  EXPECT_TRUE(vertex >= 0 && vertex < 26) << out;
  // A pick that hits nothing is a normal result: the exit code stays 0 and the answer is -1.
  ASSERT_EQ(Run(cube + "--chunks --pick 0,0 -o '" + Out("p.png") + "'"), 0) << err;
  EXPECT_EQ(out, "pick: -1\n");
}

TEST_F(RenderCli, UnusableInputFailsClearly) {
  struct Case {
    std::string args;
    int exitCode;
    const char* message;
  };
  // Exit code 1 stands for files that can't be read or written, 2 for a command line that is
  // refused. Some values sit just past a limit: a picture 64 pixels wide has columns 0 to 63, so
  // `--pick 64,0` is outside it.
  const Case cases[] = {
      {"'" + Model("invalid/empty.ply") + "' -o '" + Out("x.png") + "'", 1, "quarnel render: "},
      {"'" + Model("bmp/white.bmp") + "' -o '" + Out("x.png") + "'", 1, "quarnel render: "},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --mode 22", 2, "--mode"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --size 0x5", 2, "--size"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --angles 1,2", 2, "--angles"},
      {"'" + Model("md2/sydney.md2") + "' --mode 1", 2, "-o"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --normals faces", 2, "--normals"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --edges all", 2, "--edges"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --edit chunk", 2, "--edit"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --pick 5", 2, "--pick"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --size 64x64 --pick 64,0", 2,
       "--pick"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.png") + "' --rp-bumps 4", 2,
       "--rp-bumps"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("none/x.png") + "' --size 64x64", 1,
       "none/x.png: no such folder"},
      {"'" + Model("md2/sydney.md2") + "' -o '" + Out("x.jpg") + "'", 2, "must end in .png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.exitCode) << c.args;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.args << "\n" << err;
  }
  // The cases share one directory, so a single look at the end shows that none of them left a
  // picture behind.
  EXPECT_FALSE(std::filesystem::exists(Out("x.png")));
  EXPECT_FALSE(std::filesystem::exists(Out("x.jpg")));
}

// An output that would replace the input is refused, and an output that cannot be written is
// found before any frame is drawn.
TEST_F(RenderCli, OutputsAreCheckedBeforeDrawing) {
  // A model under a picture's name: only the name tells the two apart.
  const std::string model = Out("model.png");
  std::filesystem::copy_file(Model("md2/sydney.md2"), model);
  const auto size = std::filesystem::file_size(model);
  EXPECT_EQ(Run("'" + model + "' -o '" + model + "' --size 64x64"), 2);
  EXPECT_NE(err.find("would replace the input"), std::string::npos) << err;
  // The same file spelled differently: comparing the two paths as text would miss it.
  EXPECT_EQ(Run("'" + model + "' -o '" + dir.string() + "/./model.png' --size 64x64"), 2);
  // An unchanged size shows that neither refused run wrote over the model.
  EXPECT_EQ(std::filesystem::file_size(model), size);

  // The folder's name ends in .png, so it passes the check on the ending and the failure has to
  // come from the output being a folder.
  std::filesystem::create_directory(dir / "folder.png");
  EXPECT_EQ(Run("'" + Model("md2/sydney.md2") + "' -o '" + Out("folder.png") + "' --size 64x64"), 1);
  EXPECT_NE(err.find("it is a folder"), std::string::npos) << err;
  EXPECT_EQ(err.find("ms per frame"), std::string::npos) << "no frame should have been drawn\n" << err;
}

TEST_F(RenderCli, PerPixelModesWithShadowsAndBumps) {
  const std::string model = "'" + Model("3ds/RotatingCube.3DS") + "' --size 240x200 --angles 20,30,40 ";
  int w, h;
  std::vector<uint32_t> plain, shadowed;
  ASSERT_EQ(Run(model + "--mode 15 -o '" + Out("plain.png") + "'"), 0) << err;
  // The shadow and bump options are switched on together, so the comparison below shows that they
  // change the picture but not which of them did.
  ASSERT_EQ(Run(model + "--mode 15 --shadow --rp-shadows --rp-bumps 3 -o '" + Out("s.png") + "'"),
            0)
      << err;
  ASSERT_TRUE(ReadPng(Out("plain.png"), w, h, plain));
  ASSERT_TRUE(ReadPng(Out("s.png"), w, h, shadowed));
  EXPECT_GT(Lit(plain), 1000u);
  EXPECT_EQ(plain[0], 0u);
  // The corner pixel is black in the plain picture, so a lit one here comes from the added options
  // and not from the object.
  EXPECT_NE(shadowed[0], 0u);  // the texture background of the planar shadow
  EXPECT_NE(plain, shadowed);
  for (int mode = 16; mode <= 21; ++mode) {
    // This local `out` is the picture's path and hides the fixture's captured standard output
    // inside the loop.
    const std::string out = Out(("m" + std::to_string(mode) + ".png").c_str());
    ASSERT_EQ(Run(model + "--mode " + std::to_string(mode) + " --frames 2 -o '" + out + "'"), 0)
        << mode << err;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(ReadPng(out, w, h, pixels));
    EXPECT_GT(Lit(pixels), 1000u) << mode;
  }
}
