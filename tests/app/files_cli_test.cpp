// The info and convert sub-commands of the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

using FilesCli = CliTest;

// The cube's output is compared whole, so the order and wording of its lines count too. Its 12
// triangles share each edge between two, giving 12 x 3 / 2 = 18 edges and no border.
TEST_F(FilesCli, InfoPrintsKindAndCounts) {
  const CommandRun run = Run("info '" + Model("ply/cube_binary.ply") + "'");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "kind: PLY\nvertices: 8\nfaces: 12\nedges: 18\nborder edges: 0\nchunks: 1\n");
  EXPECT_EQ(run.err, "");
  const auto md2 = Info(Model("md2/sydney.md2"));
  EXPECT_EQ(md2.at("kind"), "MD2");
  EXPECT_EQ(md2.at("faces"), "679");
}

TEST_F(FilesCli, UnusableFilesGiveOneLineAndStatusOne) {
  // Broken files of the everyday formats: the reason names the line.
  const struct {
    // In turn: a face that uses index 4 of three vertices, a nan coordinate, a facet cut off after
    // one vertex, and a header announcing 999999999 vertices with no data behind it.
    const char* name;
    const char* text;
  } broken[] = {{"bad.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n"},
                {"bad.off", "OFF\n3 1 0\n0 0 0\n1 0 nan\n0 1 0\n3 0 1 2\n"},
                {"bad.stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"},
                {"bad.ply", "ply\nformat ascii 1.0\nelement vertex 999999999\nend_header\n"}};
  std::vector<std::string> files;
  for (const auto& b : broken) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // program reads it.
    std::ofstream((dir / b.name).string(), std::ios::binary) << b.text;
    files.push_back((dir / b.name).string());
  }
  for (const char* file : {"invalid/empty.ply", "lwo/simple_cube.lwo",
                           "md2/malformed_zero_numvertices.md2", "bmp/white.bmp", "no/such/file.3ds"})
    files.push_back(Model(file));
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    for (const std::string& command : {"info '" + file + "'",
                                       "convert '" + file + "' '" + (dir / "out.ply").string() + "'"}) {
      const CommandRun run = Run(command);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "");
      // This has to come before the newline check: with empty text, find gives npos and size() - 1
      // wraps to the same value, so that check would pass.
      ASSERT_FALSE(run.err.empty());
      EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
      // Only the four files written above match; the model files need not name a line.
      if (file.find("/bad.") != std::string::npos) {
        EXPECT_NE(run.err.find(": line "), std::string::npos) << run.err;
      }
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.ply"));
}

TEST_F(FilesCli, ConvertedFilesHoldTheSameObject) {
  const auto source = Info(Model("3ds/fels.3ds"));
  const int faces = std::stoi(source.at("faces")), chunks = std::stoi(source.at("chunks"));
  // The first entry fixes the pair type for the brace lists after it. The upper-case OFF, like
  // fels.STL below, checks that the case of an extension does not matter.
  for (auto [ext, kind] : {std::pair{"ply", "PLY"}, {"asc", "ASC"}, {"3ds", "3DS"}, {"obj", "OBJ"},
                           {"OFF", "OFF"}}) {
    const std::string out = (dir / (std::string("fels.") + ext)).string();
    ASSERT_EQ(Run("convert '" + Model("3ds/fels.3ds") + "' '" + out + "'").exitCode, 0) << ext;
    auto converted = Info(out);
    EXPECT_EQ(converted.at("kind"), kind);
    // The kind follows the format, so it is left out; every other count must survive the
    // conversion.
    converted.erase("kind");
    auto expected = source;
    expected.erase("kind");
    EXPECT_EQ(converted, expected) << ext;
  }
  const std::string stl = (dir / "fels.STL").string(), bin = (dir / "fels.bin").string();
  ASSERT_EQ(Run("convert '" + Model("3ds/fels.3ds") + "' '" + stl + "'").exitCode, 0);
  // Binary STL has an 80-byte header, a 4-byte count and 50 bytes per triangle, so 12 faces would
  // take 684 bytes.
  EXPECT_EQ(std::filesystem::file_size(stl), 84u + 50u * unsigned(faces));
  ASSERT_EQ(Run("convert '" + Model("3ds/fels.3ds") + "' '" + bin + "'").exitCode, 0);
  // Two bytes per face and 16 per chunk: 12 faces in one chunk would take 40.
  EXPECT_EQ(std::filesystem::file_size(bin), 2u * unsigned(faces) + 16u * unsigned(chunks));
}

// Files that cannot be used and names that cannot be written: refused at once, the cause named.
TEST_F(FilesCli, RefusalsNameTheirCause) {
  // Opening a pipe that has no writer blocks, so the program must check the file type first or it
  // hangs until Run's timeout ends it.
  const std::string pipe = (dir / "pipe.ply").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string degenerate = (dir / "degenerate.ply").string();
  {
    // The enclosing block closes the stream, so the file is complete before the commands run.
    std::ofstream out(degenerate, std::ios::binary);
    out << "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
           "property float y\nproperty float z\nelement face 1\n"
           "property list uchar int vertex_indices\nend_header\n";
    // Three vertices of three floats take 36 bytes; the list length and three 4-byte indices take
    // 13. The bytes after the 3 are not listed and therefore zero, so every corner is vertex 0.
    const char data[36 + 13] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3};
    out.write(data, sizeof data);  // the face (0, 0, 0)
  }
  // The name has a writable extension, so the refusal can only come from its being a folder.
  std::filesystem::create_directory(dir / "folder.ply");
  const std::string cube = Model("ply/cube_binary.ply");
  const struct {
    std::string command, message;
  } cases[] = {
      {"info '" + pipe + "'", "pipe.ply: it is not a regular file"},
      {"convert '" + pipe + "' '" + (dir / "out.ply").string() + "'", "it is not a regular file"},
      {"info '" + degenerate + "'", "degenerate.ply: the file holds no triangles"},
      {"convert '" + degenerate + "' '" + (dir / "out.stl").string() + "'", "the file holds no triangles"},
      {"convert '" + cube + "' '" + (dir / "none" / "out.ply").string() + "'", "out.ply: no such folder"},
      {"convert '" + cube + "' '" + (dir / "folder.ply").string() + "'", "folder.ply: it is a folder"},
  };
  for (const auto& c : cases) {
    const CommandRun run = Run(c.command);
    EXPECT_EQ(run.exitCode, 1) << c.command;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.command << "\n" << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.ply"));
  EXPECT_FALSE(std::filesystem::exists(dir / "out.stl"));
}

TEST_F(FilesCli, HelpAndUsage) {
  for (const char* command : {"info --help", "convert --help"}) {
    const CommandRun run = Run(command);
    EXPECT_EQ(run.exitCode, 0) << command;
    EXPECT_NE(run.out.find("usage: quarnel"), std::string::npos) << command;
  }
  // Wrong usage gives status 2, unusable files status 1. The test never creates a.ply, so the last
  // case also shows that the output extension is judged before the input is read.
  for (const char* command : {"info", "convert only-one.ply", "convert a.ply b.xyz"}) {
    const CommandRun run = Run(command);
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_FALSE(run.err.empty()) << command;
  }
}

}  // namespace
