// The site's title in a frame: the first <title> element's text replaced, every
// empty site-title span filled, everything else as it was.
#include "chart/markup/page_titles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PageTitles, TheFirstTitleAndEverySpan) {
  const std::string title = "T";
  struct Case {
    const char* frame;
    const char* made;
  } cases[] = {
      {"<head><title>Old</title></head>", "<head><title>T</title></head>"},
      {"<TITLE\nlang=x>Old</Title><title>2</title>", "<TITLE\nlang=x>T</Title><title>2</title>"},
      {"<title></title>", "<title>T</title>"},
      // Not a title element, or one never closed: nothing is replaced.
      {"<titles>Old</titles>", "<titles>Old</titles>"},
      {"<title>Old", "<title>Old"},
      {"<title", "<title"},
      {"no title", "no title"},
      {"<span class=\"site-title\"></span><title>x</title><span class=\"site-title\"></span>",
       "<span class=\"site-title\">S&amp;</span><title>T</title><span class=\"site-title\">S&amp;"
       "</span>"},
      {"<span class=\"site-title\">kept</span><span class=\"site-title\" ></span>",
       "<span class=\"site-title\">kept</span><span class=\"site-title\" ></span>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chart::withSiteTitle(c.frame, &title, "S&"), c.made) << c.frame;
  }
  // The tail: no title to replace.
  EXPECT_EQ(chart::withSiteTitle("<title>x</title>", nullptr, "S"), "<title>x</title>");
}

TEST(PageTitles, ChartAndIndexTitles) {
  EXPECT_EQ(chart::chartTitle("Ann &amp; Bo", 40000, "Lee <1>"),
            "Ann &amp; Bo, chart 40000 &#8211; Lee &lt;1&gt;");
  EXPECT_EQ(chart::chartTitle("", 3, "Lee"), "Chart 3 &#8211; Lee");
  EXPECT_EQ(chart::chartTitle("Ann", -5, ""), "Ann, chart -5");
  EXPECT_EQ(chart::indexTitle("\"Lee\""), "Index of names &#8211; &quot;Lee&quot;");
  EXPECT_EQ(chart::indexTitle(""), "Index of names");
}

}  // namespace
