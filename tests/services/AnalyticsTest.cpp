/*
 * Checks how events travel from Analytics to its sinks and how one sink writes them to a log file.
 * The first tests attach recording sinks and look at delivery, draining and logging from several
 * threads. The others call EventLogFile directly: first its JSON line format, then the file itself
 * in a fresh temporary folder. There a virtual clock fixes the time stamps, and a debug log that
 * keeps its lines shows what the sink reports when it cannot write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/DateTime.h"
#include "engine/DebugLog.h"
#include "engine/LocalClock.h"
#include "services/Analytics.h"
#include "services/EventLogFile.h"
#include "services/RecordingAnalytics.h"

namespace vornak {
namespace {

class ThrowingSink final : public AnalyticsSink {
 public:
  void LogEvent(const AnalyticsEvent&) override { throw std::runtime_error("transport down"); }
};

// getline drops the line break, so a final newline adds no empty entry. A file that cannot be
// opened gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AnalyticsTest, EveryConnectedSinkGetsTheEventEvenWhenOneThrows) {
  Analytics analytics;
  RecordingAnalytics before;
  ThrowingSink broken;
  // Added behind the throwing sink, so it gets the event only if delivery goes on after the
  // exception.
  RecordingAnalytics after;
  analytics.AddSink(before);
  analytics.AddSink(broken);
  analytics.AddSink(after);

  EXPECT_NO_THROW(analytics.LogEvent(
      "heal", {{"currency", std::string("gold")}, {"cost", int64_t{50000}}, {"player_lvl", int64_t{12}}}));

  for (const RecordingAnalytics* sink : {&before, &after}) {
    const auto events = sink->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "heal");
    const AnalyticsParams expected{
        {"currency", std::string("gold")}, {"cost", int64_t{50000}}, {"player_lvl", int64_t{12}}};
    // The comparison covers the order of the parameters and the type held in each value, so a cost
    // stored as text would not match.
    EXPECT_EQ(events[0].params, expected);
  }
}

TEST(AnalyticsTest, TakeEventsHandsOverOnlyWhatCameSinceTheLastTake) {
  Analytics analytics;
  RecordingAnalytics recorder;
  analytics.AddSink(recorder);
  analytics.LogEvent("login");
  analytics.LogEvent("enter_ruins", {{"player_lvl", int64_t{3}}});

  const auto first = recorder.TakeEvents();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].name, "login");
  EXPECT_EQ(first[1].name, "enter_ruins");
  // Nothing was logged since the first take, so this shows that taking empties the recorder,
  // whereas Events leaves its contents in place.
  EXPECT_TRUE(recorder.TakeEvents().empty());

  analytics.LogEvent("toggle_sound", {{"status", std::string("inactive")}});
  const auto second = recorder.TakeEvents();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].name, "toggle_sound");
}

// The login event arrives from a worker thread while the main thread keeps logging.
TEST(AnalyticsTest, EventsFromSeveralThreadsAllArriveWhole) {
  Analytics analytics;
  RecordingAnalytics recorder;
  analytics.AddSink(recorder);
  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes t while the threads run. The
    // reference to analytics holds because all threads are joined before the test ends.
    threads.emplace_back([&analytics, t] {
      for (int i = 0; i < kEach; ++i)
        analytics.LogEvent("fight", {{"thread", int64_t{t}}, {"index", int64_t{i}}});
    });
  }
  for (auto& thread : threads) thread.join();

  // The order in which threads interleave is open, so the 800 pairs of thread and index are
  // compared as sets. A lost event leaves a gap, and one with mixed-up parameters can put a pair
  // in the wrong place.
  std::set<std::pair<int64_t, int64_t>> seen;
  for (const auto& event : recorder.Events()) {
    // Both values are read by position below, so they have to be there first.
    ASSERT_EQ(event.params.size(), 2u);
    seen.emplace(std::get<int64_t>(event.params[0].second), std::get<int64_t>(event.params[1].second));
  }
  std::set<std::pair<int64_t, int64_t>> expected;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kEach; ++i) expected.emplace(t, i);
  EXPECT_EQ(seen, expected);
}

// Each parameter is written as a two-element array inside a list, which fixes the order in the
// text. The lowest int64_t must come out with all 19 digits, neither as a floating-point number
// nor in quotes.
TEST(AnalyticsTest, JsonLineKeepsParameterOrderAndValueTypes) {
  const struct {
    AnalyticsEvent event;
    std::string line;
  } cases[] = {
      {{"login", {}}, R"({"name":"login","params":[]})"},
      {{"fight",
        {{"monster", std::string("Rat")},
         {"monster_lvl", int64_t{1}},
         {"result", std::string("win")},
         {"gold", std::numeric_limits<int64_t>::min()}}},
       R"({"name":"fight","params":[["monster","Rat"],["monster_lvl",1],["result","win"],)"
       R"(["gold",-9223372036854775808]]})"},
      // Keys are kept in the order given, not sorted, and texts are escaped.
      {{"buy_item", {{"player_lvl", int64_t{7}}, {"item_id", std::string("Sword \"Oath\"\n")}}},
       R"({"name":"buy_item","params":[["player_lvl",7],["item_id","Sword \"Oath\"\n"]]})"},
  };
  for (const auto& c : cases) EXPECT_EQ(EventLogFile::ToJsonLine(c.event), c.line) << c.event.name;
}

// Gives each test a folder named after the seed and the test, so tests that append or rotate do
// not meet each other's files.
class EventLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("vornak-events-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same name may have left, since a leftover log would
    // add lines to the expected ones.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    log_.SetEchoToStderr(false);
    // Keeps the log in memory, where the tests count and read its lines.
    log_.SetKeepLines(true);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  // Stands still until a test advances it, so the expected lines can spell out the time in full.
  engine::VirtualClock clock_{engine::DateTime::FromCivil(2024, 3, 5, 14, 7, 9)};
  engine::DebugLog log_;
};

TEST_F(EventLogFileTest, AppendsOneTimeStampedLinePerEventAfterWhatWasThere) {
  const auto file = folder_ / "events.log";
  { std::ofstream(file) << R"({"time":"2024-03-04 10:00:00","name":"login","params":[]})" << '\n'; }

  EventLogFile sink(file, clock_, log_);
  sink.LogEvent({"enter_ruins", {{"player_lvl", int64_t{3}}}});
  // 61.5 seconds after 14:07:09 is 14:08:10.5, and the stamp drops the half second.
  clock_.Advance(61.5);
  sink.LogEvent({"toggle_sound", {{"status", std::string("active")}}});

  const std::vector<std::string> expected{
      R"({"time":"2024-03-04 10:00:00","name":"login","params":[]})",
      R"({"time":"2024-03-05 14:07:09","name":"enter_ruins","params":[["player_lvl",3]]})",
      R"({"time":"2024-03-05 14:08:10","name":"toggle_sound","params":[["status","active"]]})",
  };
  EXPECT_EQ(ReadLines(file), expected);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(EventLogFileTest, AFileThatCannotBeWrittenIsReportedOnceAndNeverThrows) {
  // The folder "gone" is not created yet, so opening the file fails. Building the sink must still
  // succeed.
  const auto file = folder_ / "gone" / "events.log";
  EventLogFile sink(file, clock_, log_);

  EXPECT_NO_THROW(sink.LogEvent({"login", {}}));
  EXPECT_NO_THROW(sink.LogEvent({"login", {}}));
  const auto lines = log_.Lines();
  // Two events failed, but only the first failure may add a line; otherwise a lasting fault would
  // fill the log.
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 looks only at the start of the text, so this is a test for the prefix.
  EXPECT_EQ(lines[0].rfind("error: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("events.log"), std::string::npos) << lines[0];

  // Once the folder is back, events are written again.
  std::filesystem::create_directories(file.parent_path());
  // The same sink is used, so an earlier failure must not switch it off for good.
  sink.LogEvent({"login", {}});
  EXPECT_EQ(ReadLines(file),
            std::vector<std::string>{R"({"time":"2024-03-05 14:07:09","name":"login","params":[]})"});
}

// At 10 MB the file becomes the one old generation: the event that would pass the limit starts a
// new file, and the next rotation replaces the older generation.
TEST_F(EventLogFileTest, TheFileRotatesAtTenMegabytesKeepingOneOldGeneration) {
  const auto file = folder_ / "events.log";
  const auto old = folder_ / "events.log.1";
  EventLogFile sink(file, clock_, log_);
  // Serves both as the expected text and as the measure of how many bytes one event takes; the
  // clock does not move, so each event gives this line.
  const std::string line = R"({"time":"2024-03-05 14:07:09","name":"login","params":[]})";
  // The round's name becomes the first line of the file, which later tells which generation was
  // kept.
  for (const char* round : {"first", "second"}) {
    SCOPED_TRACE(round);
    { std::ofstream(file, std::ios::trunc) << round << '\n'; }
    // Room for exactly one more line: it goes into this file.
    std::filesystem::resize_file(file, EventLogFile::maxBytes - line.size() - 1);
    // The line and its newline fill the file to exactly maxBytes, so the limit may be reached but
    // not passed. The test has rewritten the file behind the sink's back, so the sink has to go by
    // the size on disk and not by a running count of its own.
    sink.LogEvent({"login", {}});
    EXPECT_EQ(std::filesystem::file_size(file), EventLogFile::maxBytes);
    // Even one more line would pass the limit, so the full file moves to events.log.1 and this
    // event is alone in a new one.
    sink.LogEvent({"login", {}});
    EXPECT_EQ(ReadLines(file), std::vector<std::string>{line});
    std::ifstream kept(old);
    std::string first;
    std::getline(kept, first);
    // In the second round this must read "second", which shows that the older generation was
    // replaced and not kept.
    EXPECT_EQ(first, round);
    EXPECT_EQ(std::filesystem::file_size(old), EventLogFile::maxBytes);
  }
  EXPECT_FALSE(std::filesystem::exists(folder_ / "events.log.2"));
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace vornak
