// Addresses in the log: whatever the scheme, no user name, password, query
// or fragment is written, and text around an address stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/log_scrub.h"

namespace tr {
namespace {

TEST(LogScrub, EveryAddressLosesItsCredentialsAndQuery) {
  const std::string cases[][2] = {
      {"ftp://user:secret@127.0.0.1/x?key=SECRETQ", "ftp://127.0.0.1/x"},
      {"http://user:secret@example.com:8080/a/b?k=v#f", "http://example.com:8080/a/b"},
      {"https://token@host", "https://host"},
      {"sftp://a:b@c@host/p", "sftp://host/p"},  // the last '@' ends the credentials
      {"git+ssh://u@h/r.git", "git+ssh://h/r.git"},
      {"file:///tmp/x?y", "file:///tmp/x"},
      {"http://host?k=v", "http://host"},
      {"http://host#frag", "http://host"},
      {"mailto:me@example.com?subject=S", "mailto:me@example.com"},
      {"market:details?id=com.x", "market:details"},
      {"/plain/path?not=an-address", "/plain/path?not=an-address"},
      {"", ""},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(scrubAddress(in), out) << in;
}

TEST(LogScrub, AddressesInsideALineAreScrubbedAndTheRestKept) {
  const std::string cases[][2] = {
      {"from ftp://u:p@h/x?k=1 not updated: Failed to connect to h", "from ftp://h/x not updated: Failed to connect to h"},
      {"'https://u:p@h/a?b' and \"gopher://x@y/z#q\"", "'https://h/a' and \"gopher://y/z\""},
      {"(http://h/?q=1), then http://k@j", "(http://h/), then http://j"},
      {"no address: a://", "no address: a://"},
      {"://nothing before", "://nothing before"},
      {"plain text", "plain text"},
  };
  for (auto& [in, out] : cases) EXPECT_EQ(scrubAddressesIn(in), out) << in;
}

TEST(LogScrub, TheLogScrubsWhateverItIsGiven) {
  LogCapture log;
  Log::warning("Net@ftp://u:pw@h/?k=1", "fetching ftp://user:secret@127.0.0.1/x?key=SECRETQ failed");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].message, "fetching ftp://127.0.0.1/x failed");
  EXPECT_EQ(log.lines()[0].context, "Net@ftp://h/");
}

}  // namespace
}  // namespace tr
