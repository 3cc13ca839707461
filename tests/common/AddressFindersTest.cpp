// Web and e-mail addresses found inside note texts.
#include <gtest/gtest.h>

#include "common/Main.h"

namespace drovel {
namespace {

struct TFindCase {
  const char* Text;
  const char* Web;
  const char* Email;
};

TEST(AddressFinders, FirstWebAndEmailWordOfANote) {
  const TFindCase cases[] = {
      {"Hill Estate\r\n12 Vine Rd\r\nwww.hillestate.com.au\r\ncellar@hillestate.com.au", "www.hillestate.com.au",
       "cellar@hillestate.com.au"},
      // The whole word around the token, whatever comes before it on the line.
      {"Web:http://www.hill.com/shop?x=1 more", "Web:http://www.hill.com/shop?x=1", ""},
      {"Visit WWW.Hill.COM today", "WWW.Hill.COM", ""},
      // The first of the two kinds wins; the other is passed over.
      {"see www.hill.com or file:///home/u/hill.html", "www.hill.com", ""},
      {"file:///home/u/hill.html then www.hill.com", "file:///home/u/hill.html", ""},
      // A file link needs no domain; a web or mail word does.
      {"file:///tmp/notes", "file:///tmp/notes", ""},
      {"www.hill.zzz and ask@hill.zzz", "", ""},
      {"no address here", "", ""},
      {"", "", ""},
      {"Call\tinfo@cellar.org\ttoday", "", "info@cellar.org"},
  };
  for (const TFindCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(MainFindWebAddress(c.Text), c.Web);
    EXPECT_EQ(MainFindEmailAddress(c.Text), c.Email);
  }
}

TEST(AddressFinders, FileTokenGivenInsideALongerToken) {
  EXPECT_EQ(MainFindWordWith("see file://", "a file://x/y b"), "file://x/y");
  EXPECT_EQ(MainFindWordWith("", "www.hill.com"), "");
}

}  // namespace
}  // namespace drovel
