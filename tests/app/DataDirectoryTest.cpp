/*
 * Checks which data folder FindDataDirectory picks from a set of candidate paths. Each test builds
 * a small tree in a temporary directory, fills a DataDirectoryCandidates with paths under it and
 * compares the returned path. A table covers the order of preference, and a second test takes the
 * installed data away to see that nothing replaces it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataDirectory.h"
#include "support/TestScene.h"

namespace vornak {
namespace {

// A build folder with its program, a source tree with data, and an installed prefix with data.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Neither "mine" nor "env" is created, so the cases expecting them also show that such a path
    // is returned without having to exist.
    for (const char* folder : {"build", "src/data/lang", "usr/bin", "usr/share/vornak/lang", "bare"})
      std::filesystem::create_directories(root.path() / folder);
  }
  // A null name gives an empty path, the table's unknown executable.
  std::filesystem::path At(const char* name) const { return name ? root.path() / name : std::filesystem::path(); }
  test::TempDir root;
};

TEST_F(DataDirectoryTest, TheFirstCandidateThatAppliesIsUsed) {
  struct Case {
    const char* what;
    const char* option;
    const char* environment;
    const char* executable;
    const char* expected;  // nullptr: not found
  };
  const Case cases[] = {
      {"the option wins", "mine", "env", "build/vornak", "mine"},
      {"then the environment", nullptr, "env", "build/vornak", "env"},
      {"the build folder's program reads its source tree", nullptr, nullptr, "build/vornak", "src/data"},
      {"an installed program reads share/vornak beside it", nullptr, nullptr, "usr/bin/vornak", "usr/share/vornak"},
      {"a program elsewhere finds nothing", nullptr, nullptr, "bare/vornak", nullptr},
      {"an unknown executable finds nothing", nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    DataDirectoryCandidates candidates;
    if (c.option) candidates.option = At(c.option);
    if (c.environment) candidates.environment = At(c.environment);
    candidates.executable = At(c.executable);
    candidates.buildDir = At("build");
    candidates.sourceDataDir = At("src/data");
    std::optional<std::filesystem::path> found = FindDataDirectory(candidates);
    if (c.expected) {
      ASSERT_TRUE(found) << c.what;
      // Compared in normal form, so usr/bin/../share/vornak would equal usr/share/vornak.
      EXPECT_EQ(found->lexically_normal(), At(c.expected).lexically_normal()) << c.what;
    } else {
      EXPECT_FALSE(found) << c.what << ": " << found.value_or("");
    }
  }
}

TEST_F(DataDirectoryTest, AnInstalledCopyIgnoresTheSourceTreeItWasBuiltFrom) {
  DataDirectoryCandidates candidates;
  candidates.executable = At("usr/bin/vornak");
  candidates.buildDir = At("build");
  candidates.sourceDataDir = At("src/data");
  // src/data is still there and still a candidate; only the program's place outside build rules it
  // out.
  std::filesystem::remove_all(At("usr/share/vornak"));
  EXPECT_FALSE(FindDataDirectory(candidates)) << "the installed program must not fall back to the build's tree";
}

}  // namespace
}  // namespace vornak
