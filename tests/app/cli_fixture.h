// Running the real program's sub-commands from a test: a scratch directory per test and the
// exit code, standard output and standard error of one run.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

struct CommandRun {
  int exitCode = -1;
  std::string out, err;
};

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Model(const std::string& relative) {
  return std::string(QUARNEL_TEST_DATA) + "/models/" + relative;
}

// Runs a shell command and collects its standard output and exit code.
inline CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), int(buffer.size()), pipe)) run.out += buffer.data();
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct CliTest : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("quarnel_cli_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  CommandRun Run(const std::string& args) {
    const std::string errPath = (dir / "stderr.txt").string();
    CommandRun run =
        RunCommand("timeout 120 " + std::string(QUARNEL_EXE) + " " + args + " 2>" + errPath);
    run.err = ReadText(errPath);
    return run;
  }

  // The "name: value" lines a run printed.
  static std::map<std::string, std::string> Fields(const std::string& out) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      const size_t colon = line.find(": ");
      EXPECT_NE(colon, std::string::npos) << line;
      if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
  }

  // The "name: value" lines of info for a file.
  std::map<std::string, std::string> Info(const std::string& path) {
    const CommandRun run = Run("info '" + path + "'");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Fields(run.out);
  }
};
