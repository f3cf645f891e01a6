// The JSON that the module and the page exchange: the settings dialog's entries there and back
// (the page's JSON.stringify writes them back), a menu's items, and the key events of a watch
// with the answer which of them steered it.
#include "web/protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using shell::SettingEntries;

TEST(SettingEntriesJson, EntriesComeBackAsTheyWent) {
  const SettingEntries tricky{{{"12 \"q\" \\ /\n\t\r", false}, {"", true}, {"Задержка €", false}}};
  const SettingEntries plain{{{"2", false}, {"", false}, {"", true}}};
  for (const SettingEntries& entries : {tricky, plain}) {
    const std::optional<SettingEntries> read =
        web::ReadSettingEntries(web::SettingEntriesJson(entries));
    ASSERT_TRUE(read.has_value()) << web::SettingEntriesJson(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ((*read)[i].text, entries[i].text) << i;
      EXPECT_EQ((*read)[i].ticked, entries[i].ticked) << i;
    }
  }
}

TEST(ReadSettingEntries, TakesWhatABrowserWrites) {
  struct Case {
    const char* json;
    const char* firstText;
    bool lastTicked;
  };
  const Case cases[] = {
      // Keys in either order, blanks between the tokens.
      {R"( [ {"ticked":false , "text":"7"}, {"text":"","ticked":true},
           {"text":"","ticked":true} ] )",
       "7", true},
      // \u escapes: a Cyrillic letter, a character beyond the first plane as its two halves, a
      // control character, the solidus; a half without its other becomes U+FFFD.
      {R"([{"text":"\u0416\ud83d\ude00\u0001\/","ticked":false},{"text":"","ticked":false},)"
       R"({"text":"","ticked":false}])",
       "Ж😀\x01/", false},
      {R"([{"text":"\ud83dx\ude00","ticked":false},{"text":"","ticked":false},)"
       R"({"text":"","ticked":false}])",
       "\xEF\xBF\xBDx\xEF\xBF\xBD", false},
  };
  for (const Case& c : cases) {
    const std::optional<SettingEntries> read = web::ReadSettingEntries(c.json);
    ASSERT_TRUE(read.has_value()) << c.json;
    EXPECT_EQ((*read)[0].text, c.firstText) << c.json;
    EXPECT_EQ((*read)[2].ticked, c.lastTicked) << c.json;
  }
}

TEST(ReadSettingEntries, RefusesAnythingElse) {
  const std::string one = R"({"text":"2","ticked":false})";
  const std::string two = one + "," + one;
  const char* const refused[] = {
      "",
      "[]",
      "null",
      "[{\"text\":\"2\",\"ticked\":false}]",  // too few
      "{\"text\":\"2\",\"ticked\":false}",    // no array
  };
  for (const char* json : refused) {
    EXPECT_FALSE(web::ReadSettingEntries(json).has_value()) << json;
  }
  const std::string refusedToo[] = {
      "[" + two + "," + one + "," + one + "]",                    // too many
      "[" + two + "," + one + "] x",                              // more after it
      "[" + two + "," + one,                                      // not closed
      "[" + two + R"(,{"text":"2"}])",                            // a key missing
      "[" + two + R"(,{"text":"2","ticked":false,"text":"3"}])",  // a key twice
      "[" + two + R"(,{"text":"2","ticked":false,"other":1}])",   // a key unknown
      "[" + two + R"(,{"text":2,"ticked":false}])",               // a number for a text
      "[" + two + R"(,{"text":"2","ticked":"yes"}])",             // a text for a box
      "[" + two + R"(,{"text":"2,"ticked":false}])",              // a quote missing
      "[" + two + ",{\"text\":\"a\nb\",\"ticked\":false}]",       // a raw line break
      "[" + two + R"(,{"text":"\x41","ticked":false}])",          // no such escape
      "[" + two + R"(,{"text":"\u00g1","ticked":false}])",        // not hexadecimal
      "[" + two + R"(,{"text":"\u00)",                            // cut in an escape
  };
  for (const std::string& json : refusedToo) {
    EXPECT_FALSE(web::ReadSettingEntries(json).has_value()) << json;
  }
}

TEST(MenuJson, ItemsInOrderWithTheirState) {
  EXPECT_EQ(web::MenuJson({{"Красный", true}, {"\"Синий\"", false}}),
            R"([{"caption":"Красный","enabled":true},{"caption":"\"Синий\"","enabled":false}])");
  EXPECT_EQ(web::MenuJson({}), "[]");
}

TEST(ReadKeyEvents, TakesTheWatchsEventsInOrder) {
  const std::optional<std::vector<shell::KeyEvent>> none = web::ReadKeyEvents(" [ ] ");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  const std::optional<std::vector<shell::KeyEvent>> read = web::ReadKeyEvents(
      R"([{"key":16,"press":true},{"press":true,"key":27},{"key":0,"press":false},)"
      R"({"key":-1,"press":false}])");
  ASSERT_TRUE(read.has_value());
  const std::vector<std::pair<int, bool>> expected = {
      {16, true}, {27, true}, {0, false}, {-1, false}};
  ASSERT_EQ(read->size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ((*read)[i].key, expected[i].first) << i;
    EXPECT_EQ((*read)[i].press, expected[i].second) << i;
  }
}

TEST(ReadKeyEvents, RefusesAnythingElse) {
  const char* const refused[] = {
      "",
      "[",
      "[,]",
      R"([{"key":27,"press":true},])",          // a comma with nothing after it
      R"([{"key":27}])",                        // a key missing
      R"([{"key":27,"press":true,"key":16}])",  // a key twice
      R"([{"key":"27","press":true}])",         // a text for a number
      R"([{"key":27.5,"press":true}])",         // a fraction
      R"([{"key":2e1,"press":true}])",          // an exponent
      R"([{"key":027,"press":true}])",          // a leading zero
      R"([{"key":1234567890,"press":true}])",   // too many digits
      R"([{"key":-,"press":true}])",            // a sign alone
      R"([{"key":27,"press":1}])",              // a number for a truth value
      R"([{"key":27,"press":true}] [])",        // more after it
  };
  for (const char* json : refused) {
    EXPECT_FALSE(web::ReadKeyEvents(json).has_value()) << json;
  }
}

TEST(SteeredJson, OneTruthValuePerEvent) {
  EXPECT_EQ(web::SteeredJson({true, false, true}), "[true,false,true]");
  EXPECT_EQ(web::SteeredJson({}), "[]");
}

}  // namespace
