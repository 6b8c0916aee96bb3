/*
 * Compares the exact markup that htmlNotes and plainNotes return for a given input. The HTML cases
 * cover kept tags, dropped content, links, lists and spacing, and then very deep nesting and the
 * length limit. Plain text is escaped and keeps its line breaks.
 */
#include <gtest/gtest.h>

#include "updater/notes.h"

namespace tw::updates {
namespace {

// Links survive with http or https and keep just their href; javascript and file links shrink to
// their text. Script, style and iframe lose their content too.
TEST(Notes, HtmlBecomesMarkupWithNothingThatRunsLoadsOrNavigates) {
  struct Case {
    // Blocks are parted by one blank line, and whitespace outside pre shrinks to one space. One br
    // gives one newline, but three in a row still give a single blank line.
    std::string html, markup;
  } cases[] = {
      {"<h2>New</h2><p>Faster <b>flippers</b> &amp; <em>two</em>\n   tables.</p>",
       "<b><big>New</big></b>\n\nFaster <b>flippers</b> &amp; <i>two</i> tables."},
      {"<ul><li>One</li><li> Two <code>a&lt;b</code></li></ul><ol><li>x</li><li>y</li></ol>",
       "• One\n• Two <tt>a&lt;b</tt>\n\n1. x\n2. y"},
      {"<script>alert('x')</script><style>p{}</style>Hi<img src='https://evil.example/t.png'>"
       "<iframe src='https://evil.example/'>inside</iframe>",
       "Hi"},
      {"<a href='https://tiltwick.example/1.4'>notes</a> <a href='javascript:alert(1)'>js</a> "
       "<a href='file:///etc/passwd'>f</a> <a href=' http://x.example/?a=1&amp;b=\"2\" '>q</a>",
       "<a href=\"https://tiltwick.example/1.4\">notes</a> js f "
       "<a href=\"http://x.example/?a=1&amp;b=&quot;2&quot;\">q</a>"},
      {"<a href='https://a.example/'>a <a href='https://b.example/'>b</a></a>",
       "<a href=\"https://a.example/\">a</a> <a href=\"https://b.example/\">b</a>"},
      {"<pre>  two\n    lines</pre>after", "<tt>  two\n    lines</tt>\n\nafter"},
      {"line<br>next<br><br><br>far", "line\nnext\n\nfar"},
      {"<p onclick='x()' style='color:red'>plain</p><span>just text</span>", "plain\n\njust text"},
      {"", ""},
      // Bytes that are not UTF-8 never reach the markup.
      {"<<<>>> &bogus; \xff", "&gt;&gt;&gt; &amp;bogus; \ufffd"},
  };
  for (const auto& c : cases) EXPECT_EQ(htmlNotes(c.html), c.markup) << c.html;
}

TEST(Notes, DeepOrLongNotesAreCutNotCrashed) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<b>";
  EXPECT_EQ(htmlNotes(deep + "x"), "x");  // past the parser's depth, the text stays
  // 300 pairs make 600 open elements. At that depth the script tag is dropped and its content
  // stays as escaped text.
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "<div><b>";
  EXPECT_EQ(htmlNotes(nested + "deep &amp; kept<script>alert(1)"), "deep &amp; kept alert(1)");
  EXPECT_EQ(htmlNotes("<p>" + std::string(50, 'a') + "</p>", 10), "aaaaaaaaaa…");
  // The limit counts characters, not bytes: "café" is four characters in five bytes. The ellipsis
  // comes on top of the limit and before the closing tag, so the markup stays balanced.
  EXPECT_EQ(htmlNotes("<b>caf\xc3\xa9s</b>", 4), "<b>caf\xc3\xa9…</b>");
}

TEST(Notes, PlainTextKeepsItsLinesAndIsEscaped) {
  EXPECT_EQ(plainNotes("\n- a < b\r\n- <b>c</b>\n\n"), "- a &lt; b\n- &lt;b&gt;c&lt;/b&gt;");
}

}  // namespace
}  // namespace tw::updates
