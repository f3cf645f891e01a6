// Pastes and drops into every editable text of the Qt front end: whatever the clipboard or the
// drag offers, the text takes in its plain text, or nothing when it offers none.
#include "qt/text_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/settings_dialog.h"
#include "shell/texts.h"

namespace {

// What a paste or a drop offers; an empty clipboard or drag offers no format at all.
struct Offer {
  const char* name;
  // Writes into an object made by the caller, so that one offer can serve both the clipboard,
  // which takes ownership, and a drag, which does not.
  std::function<void(QMimeData&)> fill;
  // What the text must gain; empty when the offer has to leave it unchanged.
  QString inserted;
};

const std::vector<Offer>& Offers() {
  static const std::vector<Offer> offers = {
      {"nothing", [](QMimeData&) {}, QString()},
      {"an image",
       [](QMimeData& data) {
         QImage image(4, 4, QImage::Format_RGB32);
         image.fill(Qt::red);
         data.setImageData(image);
       },
       QString()},
      {"a format nobody knows",
       [](QMimeData& data) { data.setData(QStringLiteral("application/x-unknown"), "\x01\x02"); },
       QString()},
      {"text", [](QMimeData& data) { data.setText(QStringLiteral("вставка")); },
       QStringLiteral("вставка")},
      {"rich text with its plain text",
       [](QMimeData& data) {
         // Markup and plain text are offered together. If the markup were taken, the picture and
         // the bold type would show in the HTML checked at the end of the test.
         data.setHtml(QStringLiteral("<b>жирный</b> <img src=\"x.png\">"));
         data.setText(QStringLiteral("жирный"));
       },
       QStringLiteral("жирный")},
  };
  return offers;
}

// One editable text: its content, and the cursor put at its start.
struct Editable {
  const char* name;
  QWidget* widget;      // where keys go
  QWidget* dropTarget;  // where a drop lands
  std::function<QString()> content;
  std::function<void()> toStart;
  std::function<void(const QString&)> setContent;
};

// Keys go to the edit itself, but a QTextEdit receives its drops on the viewport, the widget that
// covers its text area. The callbacks hold a bare pointer to the edit, so the result must not
// outlive the window.
Editable OfTextWindow(const char* name, qt::TextWindow& window) {
  QTextEdit* edit = window.text;
  return {name,
          edit,
          edit->viewport(),
          [edit] { return edit->toPlainText(); },
          [edit] { edit->moveCursor(QTextCursor::Start); },
          [edit](const QString& text) { edit->setPlainText(text); }};
}

enum class Way { ControlV, ShiftInsert, Drop };

void Insert(const Editable& editable, Way way, const Offer& offer) {
  // Fixes the place of a paste, so that the caller can look for the inserted text at the start.
  editable.toStart();
  if (way == Way::Drop) {
    // A local object is enough here: sendEvent returns after the event has been handled, so both
    // events are done with the data before it is destroyed.
    QMimeData data;
    offer.fill(data);
    const QPointF at(2, 2);
    // A drop follows an enter event, as in a real drag, where the target first decides whether it
    // takes the data.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editable.dropTarget, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editable.dropTarget, &drop);
    return;
  }
  auto* data = new QMimeData;
  offer.fill(*data);
  QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it
  if (way == Way::ControlV) {
    QTest::keyClick(editable.widget, Qt::Key_V, Qt::ControlModifier);
  } else {
    QTest::keyClick(editable.widget, Qt::Key_Insert, Qt::ShiftModifier);
  }
}

TEST(PasteAndDrop, TakeInThePlainTextOnlyAndNothingWithoutText) {
  qt::HelpWindow help;
  qt::AboutWindow about;
  qt::SettingsDialog settings;
  help.show();
  about.show();
  settings.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
  QLineEdit* delay = settings.edits[0];
  delay->setText(QStringLiteral("2"));
  const std::vector<Editable> editables = {
      OfTextWindow("help", help),
      OfTextWindow("about", about),
      {"settings' delay", delay, delay, [delay] { return delay->text(); },
       [delay] { delay->setCursorPosition(0); },
       [delay](const QString& text) { delay->setText(text); }},
  };
  // The loop uses one index for both arrays, so the names below must keep this order.
  const Way ways[] = {Way::ControlV, Way::ShiftInsert, Way::Drop};
  const char* wayNames[] = {"Control+V", "Shift+Insert", "a drop"};
  for (const Editable& editable : editables) {
    for (int w = 0; w < 3; ++w) {
      for (const Offer& offer : Offers()) {
        SCOPED_TRACE(std::string(editable.name) + ", " + wayNames[w] + " of " + offer.name);
        // The content is not reset between rounds, so each one compares with what the last one
        // left. The delay field goes from "2" to "вставка2" (1 + 7 = 8 characters) and then to
        // "жирныйвставка2" (14).
        const QString before = editable.content();
        Insert(editable, ways[w], offer);
        const QString after = editable.content();
        if (offer.inserted.isEmpty()) {
          EXPECT_EQ(after, before);
          continue;
        }
        EXPECT_EQ(after.size(), before.size() + offer.inserted.size());
        // Counts occurrences instead of asking whether the words are there, since earlier rounds
        // have already left the same words in the text.
        EXPECT_EQ(after.count(offer.inserted), before.count(offer.inserted) + 1);
        // A drop lands at its point and not at the cursor, so its place is not checked.
        if (ways[w] != Way::Drop) {
          EXPECT_TRUE(after.startsWith(offer.inserted)) << after.toStdString();
        }
      }
    }
  }
  // The texts stay plain: nothing rich came in with the pastes and drops.
  EXPECT_FALSE(help.text->toHtml().contains(QStringLiteral("<img")));
  EXPECT_FALSE(help.text->toHtml().contains(QStringLiteral("font-weight:700")));
  // The clipboard belongs to the whole application, so it is emptied for the tests that follow.
  QGuiApplication::clipboard()->clear();
}

// A paste or drop of more characters than any text of the program could mean is refused whole;
// one of that many is taken in.
TEST(PasteAndDrop, MoreThanTheBoundChangesNothing) {
  qt::HelpWindow help;
  qt::SettingsDialog settings;
  help.show();
  settings.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
  QLineEdit* delay = settings.edits[0];
  delay->setText(QStringLiteral("2"));
  const std::vector<Editable> editables = {
      OfTextWindow("help", help),
      {"settings' delay", delay, delay, [delay] { return delay->text(); },
       [delay] { delay->setCursorPosition(0); },
       [delay](const QString& text) { delay->setText(text); }},
  };
  const auto bound = static_cast<qsizetype>(shell::texts::MaxInsertedCharacters);
  const QString most(bound, QLatin1Char('7'));
  const QString tooMany(bound + 1, QLatin1Char('7'));
  // The second offer expects an empty insertion although it offers text: one character over the
  // bound must add nothing, not a text cut to the bound.
  const Offer offers[] = {
      {"the most characters", [&](QMimeData& data) { data.setText(most); }, most},
      {"one character more", [&](QMimeData& data) { data.setText(tooMany); }, QString()},
  };
  const Way ways[] = {Way::ControlV, Way::ShiftInsert, Way::Drop};
  for (const Editable& editable : editables) {
    const QString original = editable.content();
    for (const Way way : ways) {
      for (const Offer& offer : offers) {
        // The number is the position in Way, so "way 2" in a failure message means a drop.
        SCOPED_TRACE(std::string(editable.name) + ", " + offer.name + ", way " +
                     std::to_string(static_cast<int>(way)));
        // Starts each round from the original text, so that the long insertions do not pile up.
        editable.setContent(original);
        Insert(editable, way, offer);
        // The bound applies to what is inserted and not to the resulting length: the longest offer
        // goes in whole beside the original text, so the delay field ends with bound + 1
        // characters, and with 1 after the refused offer.
        EXPECT_EQ(editable.content().size(), original.size() + offer.inserted.size());
      }
    }
  }
  QGuiApplication::clipboard()->clear();
}

}  // namespace
