/*
 * Turns shell values into JSON texts for the page and parses the page's answers back. The writers
 * fill a Json from start to end, while the readers walk a JsonReader forwards once and return
 * nothing at the first mismatch, never a partly filled result. At the end of a key watch, WebUi
 * passes the page's events through ReadKeyEvents and sends the verdicts back through SteeredJson.
 */
#include "web/protocol.h"

#include "shell/board_text.h"
#include "web/json.h"

namespace web {

// Disabled items are written too: the page answers with a position in this array, which
// WebUi::Popup checks against the size of the same list.
std::string MenuJson(const std::vector<shell::MenuItem>& items) {
  Json j;
  j.Open('[');
  for (const shell::MenuItem& item : items) {
    j.Open('{').Key("caption").Text(item.caption).Key("enabled").Bool(item.enabled).Close('}');
  }
  j.Close(']');
  return j.Out();
}

std::string SettingEntriesJson(const shell::SettingEntries& entries) {
  Json j;
  j.Open('[');
  for (const shell::SettingEntry& e : entries) {
    j.Open('{').Key("text").Text(e.text).Key("ticked").Bool(e.ticked).Close('}');
  }
  j.Close(']');
  return j.Out();
}

std::optional<shell::SettingEntries> ReadSettingEntries(std::string_view json) {
  JsonReader r(json);
  shell::SettingEntries entries{};
  if (!r.Take('[')) {
    return std::nullopt;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    // The first row needs only its brace, each later one a comma before it. Too few rows therefore
    // fail here, and too many fail at the closing bracket after the loop.
    if ((i > 0 && !r.Take(',')) || !r.Take('{')) {
      return std::nullopt;
    }
    bool text = false;
    bool ticked = false;
    do {
      const std::optional<std::string> key = r.String();
      if (!key || !r.Take(':')) {
        return std::nullopt;
      }
      // The flags make a repeated key fall through to the refusal below, just as an unknown one
      // does.
      if (*key == "text" && !text) {
        const std::optional<std::string> value = r.String();
        if (!value) {
          return std::nullopt;
        }
        entries[i].text = *value;
        text = true;
      } else if (*key == "ticked" && !ticked) {
        const std::optional<bool> value = r.Bool();
        if (!value) {
          return std::nullopt;
        }
        entries[i].ticked = *value;
        ticked = true;
      } else {
        return std::nullopt;
      }
    } while (r.Take(','));
    // Without this check, a row lacking "ticked" would pass with the value-initialised false.
    if (!text || !ticked || !r.Take('}')) {
      return std::nullopt;
    }
  }
  if (!r.Take(']') || !r.AtEnd()) {
    return std::nullopt;
  }
  return entries;
}

std::optional<std::vector<shell::KeyEvent>> ReadKeyEvents(std::string_view json) {
  JsonReader r(json);
  std::vector<shell::KeyEvent> events;
  if (!r.Take('[')) {
    return std::nullopt;
  }
  // An empty array is valid and gives an empty vector, which differs from the nothing returned for
  // bad text. After a comma another object is required, so "[{...},]" is refused.
  if (!r.Take(']')) {
    do {
      if (!r.Take('{')) {
        return std::nullopt;
      }
      shell::KeyEvent event;
      bool key = false;
      bool press = false;
      do {
        const std::optional<std::string> name = r.String();
        if (!name || !r.Take(':')) {
          return std::nullopt;
        }
        if (*name == "key" && !key) {
          const std::optional<int> value = r.Int();
          if (!value) {
            return std::nullopt;
          }
          event.key = *value;
          key = true;
        } else if (*name == "press" && !press) {
          const std::optional<bool> value = r.Bool();
          if (!value) {
            return std::nullopt;
          }
          event.press = *value;
          press = true;
        } else {
          return std::nullopt;
        }
      } while (r.Take(','));
      if (!key || !press || !r.Take('}')) {
        return std::nullopt;
      }
      events.push_back(event);
    } while (r.Take(','));
    if (!r.Take(']')) {
      return std::nullopt;
    }
  }
  // Anything left over, such as a second array in "[][]", makes the whole text invalid.
  if (!r.AtEnd()) {
    return std::nullopt;
  }
  return events;
}

// Flags match events by position. When the events could not be read, EndKeyWatch passes an empty
// vector and the page gets "[]".
std::string SteeredJson(const std::vector<bool>& steered) {
  Json j;
  j.Open('[');
  for (const bool s : steered) {
    j.Bool(s);
  }
  j.Close(']');
  return j.Out();
}

// Only the words depend on the game's state; the box, centre and menu name follow from the cell
// alone.
std::string CellJson(const game::GameState& state, const game::Cell& cell) {
  const shell::Box box = shell::CellBox(cell);
  const shell::Point centre = shell::CellCentre(cell);
  Json j;
  j.Open('{');
  j.Key("box").Open('[').Number(box.Left).Number(box.Top).Number(box.Width).Number(box.Height);
  j.Close(']');
  j.Key("centre").Open('[').Number(centre.X).Number(centre.Y).Close(']');
  j.Key("words").Text(shell::CellText(state, cell));
  j.Key("menu").Text(shell::ColourMenuText(cell));
  j.Close('}');
  return j.Out();
}

}  // namespace web
