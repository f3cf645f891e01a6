// An editable text that takes in plain text only: a paste (the menu, Control+V, Shift+Insert,
// the middle button's selection) or a drop inserts the text it offers and nothing else, and an
// offer without text (an image, an empty clipboard, no selection owner at all) changes nothing,
// nor does one of more than shell::texts::MaxInsertedCharacters characters.
// Qt's own insertion is never reached: on Qt 6.4 it reads past an empty list of formats, which
// is what the X server's selection gives when nobody owns it.
#pragma once

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextEdit>
#include <QWidget>

namespace qt {

class PlainTextEdit : public QTextEdit {
 public:
  explicit PlainTextEdit(QWidget* parent = nullptr);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
};

// A one-line edit whose pastes (Control+V, Shift+Insert, the middle button's selection, its
// menu's item) and drops of more than shell::texts::MaxInsertedCharacters characters change
// nothing: they are refused before the edit takes them in.
class PlainLineEdit : public QLineEdit {
 public:
  explicit PlainLineEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PasteFrom(QClipboard::Mode mode);
};

}  // namespace qt
