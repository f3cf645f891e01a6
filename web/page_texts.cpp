#include "web/page_texts.h"

#include <cstdio>
#include <vector>

#include "shell/board_picture.h"
#include "shell/commands.h"
#include "shell/texts.h"

namespace web {

namespace texts = shell::texts;

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += ch;  // UTF-8 passes as it is
        }
    }
  }
  return out + "\"";
}

namespace {

class Json {
 public:
  Json& Key(const char* name) {
    Separate();
    out_ += JsonString(name) + ":";
    fresh_ = true;
    return *this;
  }
  Json& Text(const std::string& value) {
    Separate();
    out_ += JsonString(value);
    return *this;
  }
  Json& Number(long long value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  Json& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }
  Json& Texts(const std::vector<std::string>& values) {
    Open('[');
    for (const std::string& v : values) {
      Text(v);
    }
    return Close(']');
  }
  Json& Open(char bracket) {
    Separate();
    out_ += bracket;
    fresh_ = true;
    return *this;
  }
  Json& Close(char bracket) {
    out_ += bracket;
    fresh_ = false;
    return *this;
  }
  const std::string& Out() const { return out_; }

 private:
  void Separate() {
    if (!fresh_) {
      out_ += ',';
    }
    fresh_ = false;
  }
  std::string out_;
  bool fresh_ = true;
};

}  // namespace

std::string PageTexts() {
  Json j;
  j.Open('{');
  j.Key("title").Text(texts::ApplicationTitle);
  j.Key("caption").Text(texts::MainWindowCaption);
  j.Key("picture").Open('{');
  j.Key("left").Number(shell::PictureLeft).Key("top").Number(shell::PictureTop);
  j.Key("width").Number(shell::PictureWidth).Key("height").Number(shell::PictureHeight);
  j.Close('}');
  j.Key("commands").Open('[');
  for (const shell::CommandText& c : shell::kCommands) {
    j.Open('{');
    j.Key("caption").Text(c.caption).Key("hint").Text(c.hint).Key("key").Number(c.key);
    j.Key("buttonHint").Text(c.buttonHint).Key("name").Text(c.accessibleName);
    j.Key("description").Text(c.accessibleDescription);
    j.Close('}');
  }
  j.Close(']');
  j.Key("menus").Open('[');
  for (const shell::MenuText& m : shell::kMainMenu) {
    j.Open('{').Key("caption").Text(m.caption).Key("hint").Text(m.hint).Key("items").Open('[');
    for (int i = 0; i < m.itemCount; ++i) {
      j.Number(static_cast<int>(m.items[static_cast<size_t>(i)]));
    }
    j.Close(']').Close('}');
  }
  j.Close(']');
  j.Key("buttons").Open('[');
  for (const shell::ToolButtonPlace& b : shell::kToolButtons) {
    j.Open('{').Key("command").Number(static_cast<int>(b.command));
    j.Key("x").Number(b.x).Key("width").Number(b.width).Close('}');
  }
  j.Close(']');
  j.Key("keysMenu").Text(texts::KeysMenuCaption).Key("keysNote").Text(texts::KeysNote);
  j.Key("keyItems").Open('[');
  for (const texts::KeyItemText& k : texts::KeyItems) {
    j.Open('{').Key("key").Number(k.key).Key("shift").Bool(k.shift);
    j.Key("caption").Text(k.caption).Close('}');
  }
  j.Close(']');
  j.Key("help").Open('{').Key("caption").Text(texts::HelpCaption);
  j.Key("lines").Texts(texts::HelpLines()).Close('}');
  j.Key("about").Open('{').Key("caption").Text(texts::AboutCaption);
  j.Key("lines").Texts(texts::AboutLines()).Close('}');
  j.Key("settings").Open('{');
  j.Key("caption").Text(texts::SettingsCaption).Key("delayLabel").Text(texts::DelayLabel);
  j.Key("computerOff").Text(texts::ComputerOffCaption);
  j.Key("computerOffHint").Text(texts::ComputerOffHint);
  j.Key("anyLine").Text(texts::AnyLineCaption).Key("anyLineHint").Text(texts::AnyLineHint);
  j.Key("accept").Text(texts::AcceptCaption);
  j.Close('}');
  j.Key("messageCaptions").Open('[');
  for (const char* caption : texts::MessageCaptions) {
    j.Text(caption);
  }
  j.Close(']');
  j.Key("ok").Text(texts::OkButton).Key("cancel").Text(texts::CancelButton);
  j.Key("board").Open('{').Key("name").Text(texts::BoardName);
  j.Key("description").Text(texts::BoardDescription).Close('}');
  j.Key("status").Open('{').Key("name").Text(texts::StatusName);
  j.Key("description").Text(texts::StatusDescription).Close('}');
  j.Key("closed").Text(texts::PageClosed).Key("startAgain").Text(texts::PageStartAgain);
  j.Close('}');
  return j.Out();
}

}  // namespace web
