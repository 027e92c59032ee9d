// The benchmark's database generator at sizes where its family tree is reallocated
// many times over: it must finish (also under the sanitizers) and write every
// individual it was asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/e2e.h"

namespace {

TEST(BenchDatabase, LargeDatabasesAreWrittenWhole) {
  std::string program = std::string(TOOLS_DIR) + "/../bench/make_database";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "the benchmark programs are not built";
  testsupport::ScratchDir dir;
  testsupport::RunSpec command;
  command.program = program;
  command.args = {"20000", dir.path()};
  testsupport::RunResult result = testsupport::runProgram(command);
  ASSERT_EQ(result.status, 0) << result.err;
  std::string individuals = dir.read("indiv2.dat");
  EXPECT_EQ(individuals.size(), 92u * 20001);
  EXPECT_EQ(individuals.substr(0, 10), " 20000    ");
}

}  // namespace
