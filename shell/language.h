// The language of the program's texts. The texts are written in Russian, which is also what a
// player sees when none of the user's languages has a catalogue; a catalogue (po/LANG.po,
// built into the program) gives each text in another language. The front end chooses the
// language once at start, before it shows any text; every text then goes through Tr.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Marks a text for the catalogue's template (po/kvaril.pot, made by xgettext) where it is
// written; it does not translate: Tr does that where the text is shown.
constexpr const char* N_(const char* text) {
  return text;
}

// The language of the program's own texts, "ru".
inline constexpr std::string_view SourceLanguage = "ru";

// The language part of a locale or language tag, in lower case: "en_GB.UTF-8" and "en-GB"
// give "en", "C.UTF-8" gives "c" (a language of none).
std::string LanguageOf(std::string_view tag);

// Chooses the first of the user's languages (most wanted first, each a locale name such as
// "en_GB.UTF-8" or a tag such as "en-GB") that the program speaks, Russian or a catalogue's,
// and makes it the language of the texts; with none of them, Russian. Returns the language
// chosen.
std::string ChooseLanguage(const std::vector<std::string>& wanted);

// Makes LANGUAGE ("ru", or a catalogue's, such as "en") the language of the texts; false, and
// Russian, when there is no catalogue for it.
bool SetLanguage(std::string_view language);

// The language of the texts now.
std::string_view Language();

// The languages with a catalogue, besides Russian.
std::vector<std::string_view> CatalogueLanguages();

// A text in the language chosen: its translation, or the text itself where the catalogue has
// none (and always in Russian). The result lives as long as the program.
const char* Tr(const char* text);

}  // namespace shell
