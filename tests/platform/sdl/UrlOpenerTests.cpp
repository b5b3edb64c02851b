// Which links the game hands to the desktop's opener.
#include <gtest/gtest.h>

#include "platform/sdl/UrlOpener.h"

namespace vornak::sdl {
namespace {

TEST(UrlOpener, OpensOnlyWebPagesOverHttps) {
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://discord.gg/vornak", true},
      {"https://example.org/terms?lang=pl#top", true},
      {"http://example.org", false},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {" https://example.org", false},
      {"https://", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << "'" << c.url << "'";
}

TEST(UrlOpener, RefusesOtherLinksBeforeStartingTheOpener) {
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  EXPECT_FALSE(UrlOpener::Open("--version"));
}

}  // namespace
}  // namespace vornak::sdl
