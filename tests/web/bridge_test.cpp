// The calls between the module and the page (web/page/bridge.d.ts), through the glue made from
// their declaration, against a page that records what it receives (bridge_page_stub.js): texts
// reach the page and come back byte for byte, and numbers and booleans arrive as the kinds of
// value the page's type check takes them for.
#include "web/bridge.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// What the module's entry points received, for the calls that the suite makes from the page.
struct Received {
  std::vector<std::string> entries;
  std::vector<bool> ticked;
  int key = 0;
  bool shift = false;
  double scale = 0;
};

Received& Got() {
  static Received got;
  return got;
}

}  // namespace

// clang-format off
EM_JS(int, recorded_count, (), { return Module.calls.length; });
EM_JS(void, forget_calls, (), { Module.calls = []; Module.answers = {}; });
// The kind of an argument of a recorded call as the page received it: "number", "boolean" or
// "string", written into out.
EM_JS(void, recorded_kind, (int call, int arg, char* out, int size), {
  stringToUTF8(typeof Module.calls[call][arg + 1], out, size);
});
EM_JS(double, recorded_number, (int call, int arg), { return +Module.calls[call][arg + 1]; });
// The length in UTF-16 units of a text that the page received.
EM_JS(int, recorded_length, (int call, int arg), { return Module.calls[call][arg + 1].length; });
EM_JS(void, answer, (const char* call, double value, bool boolean), {
  Module.answers[UTF8ToString(call)] = boolean ? value !== 0 : value;
});
EM_JS(void, page_script, (const char* code), { eval(UTF8ToString(code)); });
// clang-format on

extern "C" {

// The module's entry points, as the suite's own: each must match its declaration.
void kv_texts(const char* /*languages*/) {}
int kv_start() {
  return 0;
}
const void* kv_picture() {
  return nullptr;
}
int kv_picture_width() {
  return 0;
}
int kv_picture_height() {
  return 0;
}
void kv_set_scale(double scale) {
  Got().scale = scale;
}
void kv_mouse_move(int /*x*/, int /*y*/) {}
void kv_click() {}
void kv_key_down(int key, bool shift) {
  Got().key = key;
  Got().shift = shift;
}
void kv_key_up(int /*key*/, bool /*shift*/) {}
void kv_command(int /*command*/) {}
void kv_setting_entry(int /*row*/, const char* text, bool ticked) {
  Got().entries.emplace_back(text);
  Got().ticked.push_back(ticked);
}
void kv_accept_settings() {}
void kv_close() {}
void kv_cells() {}
void kv_press_cell(int /*col*/, int /*row*/, int /*layer*/) {}
void kv_cell_command(int /*command*/, int /*col*/, int /*row*/, int /*layer*/) {}

}  // extern "C"

namespace {

std::string Kind(int call, int arg) {
  char out[16] = {};
  recorded_kind(call, arg, out, sizeof out);
  return out;
}

class Bridge : public testing::Test {
 protected:
  void SetUp() override {
    forget_calls();
    Got() = Received{};
  }
};

TEST_F(Bridge, TextsReachThePageAndComeBackByteForByte) {
  struct Case {
    const char* text;
    int utf16Length;
  };
  const Case cases[] = {
      {"", 0},
      {"Задержка, при показе", 20},
      {"quotes \" ' backslash \\ solidus / brackets [{}]", 46},
      {"line\rbreak\r\ntab\t", 16},
      {"€ and 😀, a character beyond the first plane", 44},
  };
  int call = 0;
  for (const Case& c : cases) {
    page_text("name", c.text);
    ASSERT_EQ(recorded_count(), call + 1) << c.text;
    EXPECT_EQ(Kind(call, 1), "string");
    EXPECT_EQ(recorded_length(call, 1), c.utf16Length) << c.text;
    ++call;
  }
  ASSERT_EQ(Got().entries.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Got().entries[i], cases[i].text);
    EXPECT_TRUE(Got().ticked[i]);
  }
}

TEST_F(Bridge, NumbersAndBooleansArriveAsTheyWent) {
  page_key_item(123, true, "F12");
  page_key_item(-5, false, "");
  page_grid_box(INT_MIN, INT_MAX, 0, -1, 2, 3, 4);
  ASSERT_EQ(recorded_count(), 3);
  EXPECT_EQ(Kind(0, 0), "number");
  EXPECT_EQ(recorded_number(0, 0), 123);
  EXPECT_EQ(Kind(0, 1), "boolean");
  EXPECT_EQ(recorded_number(0, 1), 1);
  EXPECT_EQ(recorded_number(1, 0), -5);
  EXPECT_EQ(Kind(1, 1), "boolean");
  EXPECT_EQ(recorded_number(1, 1), 0);
  EXPECT_EQ(recorded_number(2, 0), INT_MIN);
  EXPECT_EQ(recorded_number(2, 1), INT_MAX);
  EXPECT_EQ(recorded_number(2, 3), -1);
}

TEST_F(Bridge, TheModuleReadsWhatThePageAnswers) {
  answer("diskFree", 1.5e12, false);
  answer("cursorX", -3, false);
  answer("watchKeyPress", 1, true);
  EXPECT_EQ(page_disk_free(), 1.5e12);
  EXPECT_EQ(page_cursor_x(), -3);
  EXPECT_TRUE(page_watch_key_press(0));
  answer("watchKeyPress", 0, true);
  EXPECT_FALSE(page_watch_key_press(0));
}

// The page calls the entry points with its own values: a boolean, a fraction.
TEST_F(Bridge, ThePagesValuesReachTheEntryPoints) {
  page_script(
      "Module.ccall('kv_key_down', null, ['number', 'number'], [27, true]);"
      "Module.ccall('kv_set_scale', null, ['number'], [1.25]);");
  EXPECT_EQ(Got().key, 27);
  EXPECT_TRUE(Got().shift);
  EXPECT_EQ(Got().scale, 1.25);
}

}  // namespace
