// An editable text that takes in plain text only: a paste (the menu, Control+V, Shift+Insert,
// the middle button's selection) or a drop inserts the text it offers and nothing else, and an
// offer without text (an image, an empty clipboard, no selection owner at all) changes nothing.
// Qt's own insertion is never reached: on Qt 6.4 it reads past an empty list of formats, which
// is what the X server's selection gives when nobody owns it.
#pragma once

#include <QMimeData>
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

}  // namespace qt
