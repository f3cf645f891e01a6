/*
 * Builds one JSON object out of the shell's tables of commands, menus, layout, settings and texts.
 * A single Json writer goes from the first brace to the last, and the helpers for rectangles and
 * windows append to that same writer, so brackets must close in the order of their nesting. Menus,
 * tool buttons and commands meet through the integer value of shell::Command. No game state is
 * read and nothing is kept between calls.
 */
#include "web/page_texts.h"

#include <algorithm>
#include <vector>

#include "shell/board_picture.h"
#include "shell/commands.h"
#include "shell/layout.h"
#include "shell/settings.h"
#include "shell/texts.h"
#include "web/json.h"

namespace web {

namespace texts = shell::texts;

namespace {

namespace layout = shell::layout;

// Between a key's name and its command in the menu of keys.
constexpr const char* KeyGap = "      ";

// A rectangle as [x, y, width, height].
void Place(Json& j, const char* key, const layout::Rect& r) {
  j.Key(key).Open('[').Number(r.x).Number(r.y).Number(r.width).Number(r.height).Close(']');
}

// A window as its place on the screen, its client area's size and its font.
void Window(Json& j, const char* key, const layout::Window& w) {
  j.Key(key).Open('{');
  j.Key("x").Number(w.x).Key("y").Number(w.y);
  j.Key("width").Number(w.client.width).Key("height").Number(w.client.height);
  // The font is an array read by position, two texts and then a number, so swapping or inserting
  // an element changes what a reader of the array gets.
  j.Key("font").Open('[').Text(w.font.face).Text(w.font.substitute).Number(w.font.pixelHeight);
  j.Close(']').Close('}');
}

}  // namespace

std::string PageTexts() {
  Json j;
  j.Open('{');
  j.Key("title").Text(texts::ApplicationTitle);
  j.Key("caption").Text(texts::MainWindowCaption);
  j.Key("picture").Open('{');
  j.Key("top").Number(shell::PictureTop);
  j.Key("width").Number(shell::PictureWidth).Key("height").Number(shell::PictureHeight);
  j.Close('}');
  j.Key("commands").Open('[');
  for (const shell::CommandText& c : shell::kCommands) {
    // Elements of an array have no name, hence the null key; the same call below for "settings"
    // and "page" names a member of the outer object.
    j.Object(nullptr, {{"caption", c.caption},
                       {"buttonHint", c.buttonHint},
                       {"name", c.accessibleName},
                       {"description", c.accessibleDescription}});
  }
  j.Close(']');
  j.Key("menus").Open('[');
  for (const shell::MenuText& m : shell::kMainMenu) {
    j.Open('{').Key("caption").Text(m.caption).Key("items").Open('[');
    // An item is sent as its command's number only, so its wording stays in the "commands" array
    // and is not repeated for each menu.
    for (const shell::Command c : shell::MenuItems(m.menu)) {
      j.Number(static_cast<int>(c));
    }
    j.Close(']').Close('}');
  }
  j.Close(']');
  j.Key("buttons").Open('[');
  for (const layout::ToolButton& b : layout::ToolButtons) {
    j.Open('{').Key("command").Number(static_cast<int>(b.command));
    j.Key("picture").Text(b.picture);
    Place(j, "place", b.place);
    j.Close('}');
  }
  j.Close(']');
  // The menu of keys, by key: each function key's command, and after it the same key with
  // Shift where that does something of its own.
  std::vector<const shell::CommandText*> keyed;
  // The pointers refer to the rows of kCommands themselves, so sorting moves pointers and leaves
  // the table in its own order.
  for (const shell::CommandText& c : shell::kCommands) {
    // Both conditions must hold. A row with a key but an empty keyItem is left out entirely, and
    // its shiftKeyItem with it, because the Shift entries are written only for rows collected
    // here.
    if (c.key != 0 && *c.keyItem != '\0') {
      keyed.push_back(&c);
    }
  }
  // Stable, so commands that share a key keep their order in the table: rows with keys 113, 112,
  // 113 come out as 112, then the first 113, then the second.
  std::stable_sort(
      keyed.begin(), keyed.end(),
      [](const shell::CommandText* a, const shell::CommandText* b) { return a->key < b->key; });
  j.Key("keyItems").Open('[');
  for (const shell::CommandText* c : keyed) {
    const std::string name = shell::KeyName(c->key);
    j.Open('{').Key("key").Number(c->key).Key("shift").Bool(false);
    j.Key("caption").Text(name + KeyGap + c->keyItem).Close('}');
    // One row can give two entries with the same "key" number, told apart by "shift" alone. For a
    // key named F2, the captions begin with "F2" and "Shift+F2", each followed by the gap and its
    // own text.
    if (*c->shiftKeyItem != '\0') {
      j.Open('{').Key("key").Number(c->key).Key("shift").Bool(true);
      j.Key("caption").Text("Shift+" + name + KeyGap + c->shiftKeyItem).Close('}');
    }
  }
  j.Close(']');
  j.Key("layout").Open('{');
  Window(j, "main", layout::Main);
  j.Key("toolBarHeight").Number(layout::ToolBarHeight);
  j.Key("statusBarHeight").Number(layout::StatusBarHeight);
  Window(j, "help", layout::Help);
  Window(j, "about", layout::About);
  Window(j, "settings", layout::SettingsDialog);
  Place(j, "accept", layout::AcceptButton);
  j.Close('}');
  j.Texts("helpLines", texts::HelpLines()).Texts("aboutLines", texts::AboutLines());
  j.Object("settings", {{"caption", texts::SettingsCaption}, {"accept", texts::AcceptCaption}});
  // The settings dialog's controls, in the order of the file's lines and of the tab order.
  j.Key("settingRows").Open('[');
  for (const shell::SettingText& t : shell::kSettings) {
    const bool number = t.kind == shell::SettingKind::Number;
    j.Open('{').Key("name").Text(t.name).Key("number").Bool(number);
    j.Key("caption").Text(t.caption);
    Place(j, "control", t.control);
    // Only a number has a separate label, so other rows carry no "label" member at all; a reader
    // has to look at "number" before asking for it.
    if (number) {
      Place(j, "label", t.label);
    }
    j.Close('}');
  }
  j.Close(']');
  j.Texts("messageCaptions", {texts::MessageCaptions.begin(), texts::MessageCaptions.end()});
  j.Object("page", {{"helpCaption", texts::HelpCaption},
                    {"aboutCaption", texts::AboutCaption},
                    {"keysMenu", texts::KeysMenuCaption},
                    {"keysNote", texts::KeysNote},
                    {"ok", texts::OkButton},
                    {"cancel", texts::CancelButton},
                    {"boardName", texts::BoardName},
                    {"boardDescription", texts::BoardDescription},
                    {"statusName", texts::StatusName},
                    {"statusDescription", texts::StatusDescription},
                    {"closed", texts::PageClosed},
                    {"startAgain", texts::PageStartAgain},
                    {"steeringName", texts::SteeringName},
                    {"steeringDescription", texts::SteeringDescription},
                    {"steerNext", texts::SteerNext},
                    {"steerHold", texts::SteerHold},
                    {"steerEnd", texts::SteerEnd}});
  j.Close('}');
  return j.Out();
}

}  // namespace web
