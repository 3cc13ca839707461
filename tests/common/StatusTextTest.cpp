/*
 * Checks that MainStatusText decodes entities, line breaks and doubled backslashes, and keeps the
 * old line when given an address.
 */
#include <gtest/gtest.h>

#include "common/Main.h"

namespace drovel {
namespace {

TEST(StatusText, ShowsListFileTextsDecoded) {
  MainStatusText("Caf&#233; &#43; more\r\nsecond \\\\ line");
  EXPECT_EQ(MainStatusLine, "Caf\xE9 + more second \\ line");
  MainStatusText("see www.example.com");
  EXPECT_EQ(MainStatusLine, "Caf\xE9 + more second \\ line");
}

}  // namespace
}  // namespace drovel
