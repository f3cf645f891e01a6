// The language of the texts: which of the user's languages the game takes, the catalogue's
// texts through the program, and Russian wherever no catalogue answers.
#include "shell/language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "os/system.h"
#include "shell/board_text.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "tests/support.h"

namespace {

using testing_support::GameTest;

// The expected codes are lower case and end before the first "_", "-" or ".", so
// "ru_RU.UTF-8@euro" gives "ru". "C.UTF-8" comes out as "c", an ordinary code that simply has no
// catalogue, and an empty tag stays empty.
TEST(Language, TheLanguageOfATagOrLocale) {
  const struct {
    const char* tag;
    const char* language;
  } cases[] = {
      {"en_GB.UTF-8", "en"}, {"en-US", "en"}, {"EN", "en"},     {"ru_RU.UTF-8@euro", "ru"},
      {"pt_BR", "pt"},       {"C", "c"},      {"C.UTF-8", "c"}, {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell::LanguageOf(c.tag), c.language) << c.tag;
  }
}

TEST(Language, TheFirstLanguageTheGameSpeaksIsChosenElseRussian) {
  const struct {
    std::vector<std::string> wanted;
    const char* chosen;
  } cases[] = {
      {{}, "ru"},
      {{"ru_RU.UTF-8"}, "ru"},
      {{"en_US.UTF-8"}, "en"},
      {{"en-GB", "ru"}, "en"},
      {{"ru", "en"}, "ru"},
      // "zz" is no language, and so never has a catalogue.
      {{"zz_ZZ.UTF-8"}, "ru"},
      {{"zz-ZZ", "zz", "en"}, "en"},
      {{"", "c", "en"}, "en"},
  };
  for (const auto& c : cases) {
    // The choice is both returned and made the current language, so the two are checked together.
    EXPECT_EQ(shell::ChooseLanguage(c.wanted), c.chosen) << testing::PrintToString(c.wanted);
    EXPECT_EQ(shell::Language(), c.chosen);
  }
  // The last case left English current, so Russian here shows that a refused language falls back
  // to Russian instead of keeping the one before.
  EXPECT_FALSE(shell::SetLanguage("xx"));
  EXPECT_EQ(shell::Language(), "ru");
  // The current language outlives the test, so it is put back for whichever test runs next in the
  // process.
  shell::SetLanguage(shell::SourceLanguage);
}

// The environment of one case, set for its length and put back after.
class Environment {
 public:
  // The order matters: saved_ is filled in it, and the destructor pairs the two by index.
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  Environment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive later changes to the
      // environment. An empty optional stands for an unset variable, which keeps it apart from one
      // set to the empty string.
      saved_.emplace_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
  }
  // A copy would put the saved values back a second time, at the end of its own life.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;
  ~Environment() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        ::setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        ::unsetenv(kNames[i]);
      }
    }
  }
  // Null unsets the variable, while "" sets it to an empty value; the case with an empty LANGUAGE
  // depends on the difference.
  static void Set(const char* name, const char* value) {
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST(Language, TheUsersLanguageFromTheEnvironment) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has the user's interface language instead";
#else
  // A null field means that the variable is unset in that case.
  const struct {
    const char* language;
    const char* all;
    const char* messages;
    const char* lang;
    const char* chosen;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, "ru"},              // unset
      {nullptr, nullptr, nullptr, "C", "ru"},                  // C
      {nullptr, "POSIX", nullptr, "en_US.UTF-8", "ru"},        // POSIX above all
      {"en", nullptr, nullptr, "C.UTF-8", "ru"},               // LANGUAGE counts not under C
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},        // Russian
      {nullptr, nullptr, nullptr, "en_US.UTF-8", "en"},        // English
      {nullptr, nullptr, nullptr, "zz_ZZ.UTF-8", "ru"},        // no catalogue
      {"zz:en", nullptr, nullptr, "zz_ZZ.UTF-8", "en"},        // the list, in its order
      {"en", nullptr, nullptr, "ru_RU.UTF-8", "en"},           // LANGUAGE before the locale
      {"", nullptr, nullptr, "en_GB.UTF-8", "en"},             // an empty LANGUAGE
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", "en_GB", "ru"},  // LC_ALL first
      {nullptr, nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", "en"},  // then LC_MESSAGES
  };
  for (const auto& c : cases) {
    // This must stand before the Set calls, since it saves the real values and clears all four
    // names. Its destructor runs at the end of each pass, so no case sees the variables of
    // another.
    const Environment environment;
    Environment::Set("LANGUAGE", c.language);
    Environment::Set("LC_ALL", c.all);
    Environment::Set("LC_MESSAGES", c.messages);
    Environment::Set("LANG", c.lang);
    // The list from the environment goes through the same choice as in the game. With LANGUAGE
    // "zz:en" and LANG "zz_ZZ.UTF-8", "zz" is passed over for want of a catalogue and "en" is
    // taken.
    EXPECT_EQ(shell::ChooseLanguage(os::UserLanguages()), c.chosen)
        << "LANGUAGE=" << (c.language ? c.language : "(unset)")
        << " LC_ALL=" << (c.all ? c.all : "(unset)")
        << " LC_MESSAGES=" << (c.messages ? c.messages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)");
  }
  shell::SetLanguage(shell::SourceLanguage);
#endif
}

// The text must not be null; an empty one has no Cyrillic.
bool HasCyrillic(const char* text) {
  // Cyrillic letters are U+0400..U+04FF: in UTF-8, lead bytes 0xD0..0xD3.
  for (const char* c = text; *c != '\0'; ++c) {
    // Plain char may be signed, and a byte such as 0xD0 would then be negative and miss the range
    // below.
    const auto byte = static_cast<unsigned char>(*c);
    // Continuation bytes in UTF-8 are 0x80..0xBF, so a byte in this range can only be a lead byte
    // and the text need not be decoded.
    if (byte >= 0xD0 && byte <= 0xD3) {
      return true;
    }
  }
  return false;
}

// Every Russian text of the tables has its translation in every catalogue: the built-in
// catalogue is found and read, text for text.
TEST(Language, EveryCatalogueTranslatesTheTablesTexts) {
  // Holds the tables' own pointers, not copies, which the address comparisons further down rely
  // on.
  std::vector<const char*> all;
  for (const shell::CommandText& c : shell::kCommands) {
    all.insert(all.end(), {c.caption, c.hint, c.buttonHint, c.accessibleName,
                           c.accessibleDescription, c.keyItem, c.shiftKeyItem});
  }
  for (const shell::MenuText& m : shell::kMainMenu) {
    all.insert(all.end(), {m.caption, m.hint});
  }
  for (const shell::SettingText& t : shell::kSettings) {
    all.insert(all.end(), {t.caption, t.hint, t.notANumber, t.outOfRange});
  }
  namespace texts = shell::texts;
  all.insert(all.end(), texts::GridNames.begin(), texts::GridNames.end());
  all.insert(all.end(), texts::ColourCaptions.begin(), texts::ColourCaptions.end());
  all.insert(all.end(), {texts::ApplicationTitle, texts::CloseQuestion, texts::SettingsDeleted,
                         texts::DamagedBoard, texts::PageLoadFailed, texts::KeysNote,
                         texts::SteerEnd, texts::HelpCaption});
  // With no catalogue the loop below would check nothing and still pass.
  ASSERT_FALSE(shell::CatalogueLanguages().empty());
  for (const std::string_view language : shell::CatalogueLanguages()) {
    ASSERT_TRUE(shell::SetLanguage(language));
    for (const char* text : all) {
      // Texts without Cyrillic letters are left out, as they may rightly read the same in both
      // languages.
      if (HasCyrillic(text)) {
        EXPECT_FALSE(HasCyrillic(shell::Tr(text))) << language << ": " << text;
      }
    }
    // The help is asked for after the language is set, and its first line stands for the rest.
    EXPECT_FALSE(HasCyrillic(texts::HelpLines().front().c_str())) << language;
    // A text the catalogue does not have stays as it is.
    const char* unknown = "Не текст игры";
    // On two char pointers EXPECT_EQ compares addresses, so Tr must hand back the very pointer it
    // was given.
    EXPECT_EQ(shell::Tr(unknown), unknown);
    EXPECT_STREQ(shell::Tr(""), "");
  }
  shell::SetLanguage(shell::SourceLanguage);
  for (const char* text : all) {
    // Addresses are compared again: under Russian no text is looked up or copied.
    EXPECT_EQ(shell::Tr(text), text) << "Russian is the texts as they are";
  }
}

class English : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Set after the base fixture is ready, so the texts each test asks for come in English.
    shell::SetLanguage("en");
  }
};

TEST_F(English, AMoveTheConfirmationsAndTheScoreInEnglish) {
  Play(0, 0, 0, 0);
  ASSERT_EQ(ui.popups.size(), 1u);
  ASSERT_EQ(ui.popups[0].items.size(), 3u);
  EXPECT_EQ(ui.popups[0].items[0].caption, "Red");
  EXPECT_EQ(ui.popups[0].items[2].caption, "Blue");
  // Two marks after one move: the player's nought and the computer's cross in reply.
  EXPECT_EQ(Status(), "Noughts to move. Marks placed: 2. Crosses' points: 0. Noughts' points: 0");
  program->Run(shell::Command::Score);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The scores are level\rX: 0; 0: 0");
  // One refusal for each question below, the new game first and then the closing; the second makes
  // CloseQuery return false.
  ui.confirmAnswers = {false, false};
  program->Run(shell::Command::NewGame);
  EXPECT_FALSE(program->CloseQuery());
  ASSERT_EQ(ui.confirms.size(), 2u);
  EXPECT_EQ(ui.confirms[0].caption, "Confirm: new game");
  EXPECT_EQ(ui.confirms[1].text, "       The game is not over. Close the game?\r\r");
  // The crosses' points come first: 5 to 3 is their win, 4 to 4 a draw.
  EXPECT_EQ(shell::EndOfGameText(5, 3), "Game over. The crosses have won.");
  EXPECT_EQ(shell::EndOfGameText(4, 4), "Game over. It is a draw.");
}

TEST_F(English, TheSettingsDialogsWarningsInEnglish) {
  shell::SettingsForm form;
  shell::SettingEntries entries;
  entries[0].text = "abc";
  EXPECT_FALSE(form.Accept(ui, entries));
  // One past the upper limit of 120, so the text is a number and the refusal is for its range.
  entries[0].text = "121";
  EXPECT_FALSE(form.Accept(ui, entries));
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "The pause must be a number.\rThe pause must be from 1 to 120 s.");
  EXPECT_EQ(ui.messages[1].text, "The pause must be from 0 to 120 s.");
}

// What a screen reader says of the board in English: a cell, a mark, the colour menu, a line of
// the display, a column of the board's table.
TEST_F(English, TheScreenReadersWordsInEnglish) {
  // The indices are column, row, grid and colour, counted from 0. The spoken text names the grid
  // first, then row and column counted from 1, so {0, 1, 2} is "right 2 1".
  state.Board[game::CellIndex(0, 1, 2, 0)] = game::Nought;
  state.Board[game::CellIndex(0, 1, 2, 2)] = game::Cross;
  EXPECT_EQ(shell::CellText(state, {0, 1, 2, 0}), "right 2 1. Red nought, blue cross.");
  EXPECT_EQ(shell::CellText(state, {1, 1, 1, 0}), "middle 2 2. Empty.");
  EXPECT_EQ(shell::MarkText({2, 0, 0, 1}, game::Cross), "Cross, left 1 3 green");
  EXPECT_EQ(shell::ColourMenuText({1, 1, 1, 0}), "Colour of the nought, middle 2 2");
  EXPECT_EQ(shell::LineText(game::Nought, {game::Cell{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 2, 2}}),
            "A line of noughts. left 1 1 red. middle 1 1 green. right 1 1 blue.");
  // Columns run on across the three grids from 0: 4 is one full grid of three and then index 1,
  // the middle grid's column 2.
  EXPECT_EQ(shell::BoardColumnText(4), "middle grid, column 2");
}

}  // namespace
