// The debug log: where its lines go, that the file keeps them even if the game dies right after,
// and that lines from several threads stay whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/DebugLog.h"

namespace vornak::engine {
namespace {

namespace fs = std::filesystem;

// Exercises a log that writes to a file, to stderr and to a list in memory, with the last two
// under switches. Each test gets its own temporary folder, removed when the fixture goes away. The
// tests capture stderr around the calls, then compare the captured text, the file's bytes and the
// kept lines with one another. The thread test compares contents without regard to order, since
// the threads may interleave freely.
class DebugLogTest : public testing::Test {
 protected:
  static fs::path MakeFolder() {
    // mkdtemp writes the chosen name over the six X characters, so it needs a string of its own
    // that it may change.
    std::string pattern = (fs::temp_directory_path() / "vornak-log-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
  ~DebugLogTest() override {
    // With an error code remove_all reports failure without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  static std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // Must stay above the file path: members are initialised in the order of declaration, and the
  // path is built from this one.
  fs::path folder = MakeFolder();
  fs::path file = folder / "debug.log";
};

TEST_F(DebugLogTest, WritesEachLineToFileAndStderrWithErrorsMarked) {
  // The unnamed stream closes at the end of the statement, so the old text is on disk before the
  // log opens the file. It must still be there afterwards, as the log appends.
  std::ofstream(file) << "from the last run\n";
  DebugLog log;
  log.SetKeepLines(true);
  log.OpenFile(file);
  testing::internal::CaptureStderr();
  log.Log("services loaded");
  log.LogError("cannot read Inventory.dat");
  // Read while the log is still open, before the capture below flushes every stream: nothing may
  // wait in a buffer for a clean shutdown.
  const std::string inFile = ReadAll(file);
  const std::string echoed = testing::internal::GetCapturedStderr();

  const std::string expected = "services loaded\nerror: cannot read Inventory.dat\n";
  EXPECT_EQ(inFile, "from the last run\n" + expected);
  EXPECT_EQ(echoed, expected);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"services loaded", "error: cannot read Inventory.dat"}));
}

TEST_F(DebugLogTest, EchoAndKeepingCanBeSwitchedOff) {
  DebugLog log;
  log.OpenFile(file);
  log.SetEchoToStderr(false);
  testing::internal::CaptureStderr();
  log.Log("quiet");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // Keeping was not switched on in this test, so the list stays empty although the line was
  // logged.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(ReadAll(file), "quiet\n");
}

TEST_F(DebugLogTest, FileThatCannotBeOpenedIsReportedAndLoggingGoesOn) {
  DebugLog log;
  log.SetKeepLines(true);
  testing::internal::CaptureStderr();
  log.OpenFile(folder);  // a folder, not a file
  log.Log("still here");
  const std::string echoed = testing::internal::GetCapturedStderr();
  EXPECT_NE(echoed.find("error: "), std::string::npos) << echoed;
  EXPECT_NE(echoed.find(folder.string()), std::string::npos) << echoed;
  EXPECT_TRUE(echoed.ends_with("still here\n")) << echoed;
  // The report about the file goes to stderr but not into the kept lines, even with keeping on.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"still here"});
}

TEST_F(DebugLogTest, LinesFromSeveralThreadsStayWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 300;
  // Thread and line number make each text unique, 8 × 300 = 2,400 in total, so a set loses none of
  // them. Only the main thread touches it.
  std::set<std::string> sent;
  {
    DebugLog log;
    log.SetEchoToStderr(false);
    log.SetKeepLines(true);
    log.OpenFile(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The number is captured by value because the loop changes its variable while earlier
      // threads are still running.
      threads.emplace_back([&log, t] {
        for (int i = 0; i < kLines; ++i) {
          std::string line =
              "thread " + std::to_string(t) + " line " + std::to_string(i) + std::string(40, 'x');
          if (i % 2)
            log.LogError(line);
          else
            log.Log(line);
        }
      });
      for (int i = 0; i < kLines; ++i)
        sent.insert((i % 2 ? "error: " : "") +
                    ("thread " + std::to_string(t) + " line " + std::to_string(i)) + std::string(40, 'x'));
    }
    // Joining first makes sure that no thread is still writing when the lines are compared.
    for (auto& thread : threads) thread.join();
    const auto kept = log.Lines();
    // Multisets ignore the order between threads yet still show a line that is missing, doubled or
    // mixed with another.
    EXPECT_EQ(std::multiset<std::string>(kept.begin(), kept.end()),
              std::multiset<std::string>(sent.begin(), sent.end()));
  }
  std::istringstream written(ReadAll(file));
  std::multiset<std::string> inFile;
  for (std::string line; std::getline(written, line);) inFile.insert(line);
  EXPECT_EQ(inFile, std::multiset<std::string>(sent.begin(), sent.end()));
}

}  // namespace
}  // namespace vornak::engine
