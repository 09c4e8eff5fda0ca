// quarnel apply: menu commands run on a file without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.h"

namespace {

struct ApplyCli : CliTest {
  std::string cube;  // a private copy of a closed cube (8 vertices, 12 faces)
  void SetUp() override {
    CliTest::SetUp();
    cube = (dir / "cube.ply").string();
    std::filesystem::copy_file(Model("ply/cube_binary.ply"), cube);
  }
  std::string Out(const char* name) const { return (dir / name).string(); }
};

TEST_F(ApplyCli, RunsCommandsInOrderAndPrintsTheResult) {
  const std::string before = ReadText(cube);
  struct Case {
    const char* steps;
    const char* faces;
    const char* vertices;
    const char* chunks;
  } cases[] = {
      {"tesselate-selected-part", "48", "26", "1"},
      {"tesselate-selected-part tesselate-selected-part", "192", "98", "1"},
      {"make-serie", "24", "16", "2"},
      {"make-serie chunk=1 delete-chunk", "12", "8", "1"},
      {"chunk=0 tesselate-chunk", "48", "26", "1"},
      {"process-optimization", "12", "8", "1"},  // a closed cube has no hole to fill
      // Every corner of a lone cube is seen from outside: nothing is inside, nothing deleted.
      {"chunk=0 mark-inside-vertices-in-chunk delete-front-faces-in-chunk", "12", "8", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const std::string out = Out("result.ply");
    const CommandRun run = Run("apply '" + cube + "' -o '" + out + "' " + c.steps);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto printed = Fields(run.out);
    EXPECT_EQ(printed.at("kind"), "PLY");
    EXPECT_EQ(printed.at("faces"), c.faces);
    EXPECT_EQ(printed.at("vertices"), c.vertices);
    EXPECT_EQ(printed.at("chunks"), c.chunks);
    EXPECT_EQ(printed.at("border edges"), "0");
    // What it printed is what it wrote.
    EXPECT_EQ(Info(out), printed);
    EXPECT_EQ(ReadText(cube), before);
  }
}

TEST_F(ApplyCli, SettingsSteerTheCommandsAfterThem) {
  // Only the faces whose corners lie in the left half of the view are split (the cube spans
  // view x 256..1264 at zoom 504); the crop then keeps the right half.
  CommandRun run = Run("apply '" + cube + "' -o '" + Out("a.ply") +
                       "' target=area area=0,-1,761,1010 tesselate-selected-part");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const int tessellated = std::stoi(Fields(run.out).at("faces"));
  EXPECT_GT(tessellated, 12);
  EXPECT_LT(tessellated, 48);
  run = Run("apply '" + cube + "' -o '" + Out("b.stl") + "' area=700,-1,1520,1010 crop-faces");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const int cropped = std::stoi(Fields(run.out).at("faces"));
  EXPECT_GT(cropped, 0);
  EXPECT_LT(cropped, 12);
  EXPECT_EQ(std::filesystem::file_size(Out("b.stl")), 84u + 50u * unsigned(cropped));
  // Seen from the front only the faces toward the viewer stay.
  run = Run("apply '" + cube + "' -o '" + Out("c.asc") + "' angles=20,30,10 crop-front");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_LT(std::stoi(Fields(run.out).at("faces")), 12);
}

TEST_F(ApplyCli, BadCommandsAndValuesNameTheValidOnes) {
  struct Case {
    const char* steps;
    const char* named;  // a valid choice the message must list
  } cases[] = {
      {"tessellate-everything", "tesselate-selected-part"},
      {"optimization=smooth process-optimization", "fill-holes"},
      {"z-care=maybe merge-vertices", "chunk"},
      {"colour=red", "transparent"},
      {"chunk=-3 delete-chunk", "0 to 2147483647"},
      {"angles=1,2 crop-front", "Y,Z,X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    const CommandRun run = Run("apply '" + cube + "' -o '" + Out("x.ply") + "' " + c.steps);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(Out("x.ply")));
}

TEST_F(ApplyCli, UnusableInputAndOutput) {
  struct Case {
    std::string args;
    int exitCode;
  } cases[] = {
      {"'" + Model("invalid/empty.ply") + "' -o '" + Out("x.ply") + "' merge-vertices", 1},
      {"'" + Out("missing.ply") + "' -o '" + Out("x.ply") + "'", 1},
      {"'" + cube + "' -o '" + Out("x.dxf") + "' merge-vertices", 2},
      {"'" + cube + "' -o '" + cube + "' make-serie", 2},  // would overwrite its input
      {"'" + cube + "' merge-vertices", 2},
      {"'" + cube + "' -o '" + Out("no/such/dir/x.ply") + "'", 1},
  };
  const std::string before = ReadText(cube);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun run = Run("apply " + c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(ReadText(cube), before);
  EXPECT_FALSE(std::filesystem::exists(Out("x.ply")));
  const CommandRun help = Run("apply --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("process-optimization"), std::string::npos);
}

}  // namespace
