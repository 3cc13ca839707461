// Wine pages filled from templates.
#include <gtest/gtest.h>

#include <string>

#include "bodrel/BodrelFields.h"
#include "common/Csv.h"
#include "common/FieldNames.h"
#include "common/IniFile.h"
#include "common/SettingsPrinting.h"
#include "common/Utils.h"
#include "reports/DoHtml.h"
#include "TestSupport.h"

namespace drovel {
namespace {

// Checks how template text becomes a page for one wine, and how empty template paths get their
// defaults. For each fixture test SetUp readies the field names and captions first, since Set
// finds a field by its name, then gives a blank wine five known values. Fill runs a template
// against that wine, and the tests compare the whole page, or only its size where values name
// tokens. The last test stands outside the fixture and works on the global path settings.
class HtmlFill : public ::testing::Test {
 protected:
  void SetUp() override {
    IniInitFieldNames();
    IniInitRegVariables();
    IniDefaultUserFieldCaptions();
    Wine = BlankBodrel;
    Set("Vintage", "2012");
    Set("Winery", "Smith & Sons");
    Set("Label", "Old Vine");
    Set("Variety", "Shiraz");
    Set("Brief Region", "Barossa");
  }
  void Set(const std::string& field, const std::string& value) {
    IOBodrelSetField(std::string(), Wine, FieldIDByName(field), value);
  }
  std::string Fill(const std::string& text) { return DoHtmlFillTemplate(std::string(), Wine, text); }
  TBodrel Wine;
};

TEST_F(HtmlFill, TokensCaptionsAndLeftovers) {
  struct TCase {
    const char* Template;
    const char* Page;
  };
  // Token names match without regard to case, and "Region" and "2005Region" both read the Brief
  // Region value. A name ending in " Text" gives the caption instead of the value, and for an
  // unknown field the caption is the name itself.
  const TCase cases[] = {
      {"<h1>[-Winery-]</h1>[-winery-] and [-WINERY-]", "<h1>Smith &amp; Sons</h1>Smith &amp; Sons and Smith &amp; Sons"},
      {"[-Vintage-] [-Label-] [-Variety-]", "2012 Old Vine Shiraz"},
      {"[-Region-]/[-2005Region-]/[-Brief Region-]", "Barossa/Barossa/Barossa"},
      {"[-Winery Text-]: [-Nonsense Text-]", "Winery: Nonsense"},
      // An unknown token stays, and the tokens after it are filled.
      {"[-Nonsense-] [-Label-]", "[-Nonsense-] Old Vine"},
      // A "[-" without a later "-]" ends the fill there.
      {"[-Label-] [-Winery and [-Variety", "Old Vine [-Winery and [-Variety"},
      {"no tokens", "no tokens"},
      {"", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Template);
    EXPECT_EQ(Fill(c.Template), c.Page);
  }
}

TEST_F(HtmlFill, UserFieldCaptionComesFromTheUsersCaption) {
  UserFieldCaptions[0] = "Cellar Book";
  EXPECT_EQ(Fill("[-User Field 1 Text-]"), "Cellar Book");
}

TEST_F(HtmlFill, ValuesAreEscapedBeforeTheirLineBreaks) {
  // The value holds two kinds of line break, a written "/n" and a real CR LF, and both become a br
  // tag. Escaping after that step would turn the new tags into visible text.
  IOBodrelSetField(std::string(), Wine, fid::UserNotes1, "Bright <red> fruit/nSecond line\r\nThird & last");
  EXPECT_EQ(Fill("<p>[-Notes-]</p>"), "<p>Bright &lt;red&gt; fruit<br>Second line<br>Third &amp; last</p>");
}

TEST_F(HtmlFill, TheWebTokenGivesOnlyAWebAddress) {
  struct TCase {
    const char* Stored;
    const char* Link;
  };
  const TCase cases[] = {
      {"https://smith.example/wine?a=1&b=2", "https://smith.example/wine?a=1&amp;b=2"},
      {"www.smith.example", "http://www.smith.example"},
      {"javascript:alert(1)", ""},
      {"file:///etc/passwd", ""},
      {"\"><script>", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Stored);
    // The wine's own address, checked this guide year.
    IOBodrelSetField(std::string(), Wine, fid::Www, StrListToCsv({c.Stored, "2999"}));
    EXPECT_EQ(Fill("<a href=\"[-http:-]\">"), std::string("<a href=\"") + c.Link + "\">");
  }
}

TEST_F(HtmlFill, ValuesNamingTokensStillEnd) {
  // A value holding its own token, and two values naming each other.
  Set("Label", "[-Label-] [-Label-]");
  // Each fill of this token brings in two more, so filling without a limit would never end. The
  // test fixes only a bound on the size, not the text.
  const std::string own = Fill("[-Label-]");
  EXPECT_LT(own.size(), 4096u);
  Set("Label", "[-Variety-]");
  Set("Variety", "[-Label-]x");
  // Each trip round the ring adds one "x" and brings the Label token back.
  const std::string ring = Fill("<[-Label-]>");
  EXPECT_LT(ring.size(), 4096u);
  EXPECT_EQ(ring.front(), '<');
  // A value bringing another field's token in has it filled.
  Set("Variety", "Shiraz");
  // Label still holds the Variety token from the ring above, so the fill has to go through two
  // values.
  EXPECT_EQ(Fill("[-Label-]"), "Shiraz");
}

TEST(HtmlDefaults, EmptyTemplatePathsBecomeTheShippedTemplates) {
  UtilSetDataFolders();
  HtmlWineTemplate.clear();
  HtmlWinelistHeader = "/my/own header.txt";
  HtmlWinelistBody.clear();
  HtmlWinelistFooter.clear();
  // Three paths are empty and one is set, so this call must fill in the three and leave the header
  // path alone.
  DoHtmlDefaultPaths();
  EXPECT_EQ(HtmlWineTemplate, TemplatesFolder + "Sample Wine Template.html");
  EXPECT_EQ(HtmlWinelistHeader, "/my/own header.txt");
  EXPECT_EQ(HtmlWinelistBody, TemplatesFolder + "Sample Winelist Body.txt");
  EXPECT_EQ(HtmlWinelistFooter, TemplatesFolder + "Sample Winelist Footer.txt");
}

}  // namespace
}  // namespace drovel
