// Which links the game hands to the desktop's opener.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sdl/UrlOpener.h"

namespace vornak::sdl {
namespace {

// A data folder with one document, and a file beside it that is not the game's.
class UrlOpenerTest : public ::testing::Test {
 protected:
  // Each test gets a fresh tree, because TearDown deletes it and the next test builds the same
  // path again. A leftover link would make create_symlink throw.
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("vornak-url-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "data" / "legal");
    std::ofstream(root / "data" / "legal" / "terms.html") << "<p>terms</p>";
    std::ofstream(root / "secret.txt") << "not a document";
    // By name and place the link is a document of the data folder, but it resolves to the file
    // outside. A check on the path text alone would accept it.
    std::filesystem::create_symlink(root / "secret.txt", root / "data" / "legal" / "sneaky.html");
  }
  // remove_all deletes the link itself and does not follow it.
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path Data() const { return root / "data"; }
  std::filesystem::path root;
};

TEST_F(UrlOpenerTest, OpensWebPagesOverHttpsAndTheDataFoldersDocuments) {
  const std::string terms = (Data() / "legal" / "terms.html").string();
  // One ".." that comes back to legal stays inside and opens, while two climb from data/legal to
  // the root and reach secret.txt, so that path is refused although the file exists.
  const struct {
    std::string link;
    bool openable;
  } cases[] = {
      {"https://discord.gg/vornak", true},
      {"https://example.org/terms?lang=pl#top", true},
      {terms, true},
      {(Data() / "legal" / ".." / "legal" / "terms.html").string(), true},
      {"http://example.org", false},
      {"file://" + terms, false},
      {"legal/terms.html", false},
      {(Data() / "legal" / ".." / ".." / "secret.txt").string(), false},
      {(Data() / "legal" / "sneaky.html").string(), false},
      {(Data() / "legal").string(), false},
      {Data().string(), false},
      {(Data() / "legal" / "missing.html").string(), false},
      {"/etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {" https://example.org", false},
      {"https://", false},
      {"", false},
  };
  // The quotes in the message make the empty link and the one with a leading space readable in a
  // failure.
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.link, Data()), c.openable) << "'" << c.link << "'";
  // Without a documents folder only web pages open.
  EXPECT_FALSE(UrlOpener::IsOpenable(terms, {}));
}

TEST_F(UrlOpenerTest, RefusesOtherLinksBeforeStartingTheOpener) {
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd", Data()));
  EXPECT_FALSE(UrlOpener::Open("/etc/passwd", Data()));
  EXPECT_FALSE(UrlOpener::Open("--version", Data()));
}

}  // namespace
}  // namespace vornak::sdl
