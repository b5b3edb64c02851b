/*
 * Checks that Emit calls listeners in the order they connected, and that connecting one from
 * inside a listener leaves the current round unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Signal.h"

namespace vornak::engine {
namespace {

TEST(SignalTest, ListenersRunInOrderAndOneAddedMeanwhileRunsFromTheNextTime) {
  Signal<int> signal;
  std::vector<std::string> heard;
  signal.Connect([&](int value) { heard.push_back("a" + std::to_string(value)); });
  signal.Connect([&](int value) {
    heard.push_back("b" + std::to_string(value));
    // The check on 1 keeps the second Emit from connecting another copy.
    if (value == 1) signal.Connect([&](int later) { heard.push_back("c" + std::to_string(later)); });
  });
  signal.Emit(1);
  signal.Emit(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2", "c2"}));
}

}  // namespace
}  // namespace vornak::engine
