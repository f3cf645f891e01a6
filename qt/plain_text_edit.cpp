/*
 * Answers QTextEdit's two MIME hooks itself: insertion checks for read-only and for text, then
 * goes through insertPlainText, never the base class.
 */
#include "qt/plain_text_edit.h"

namespace qt {

PlainTextEdit::PlainTextEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
}

bool PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source != nullptr && source->hasText();
}

void PlainTextEdit::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !canInsertFromMimeData(source)) {
    return;
  }
  insertPlainText(source->text());
  ensureCursorVisible();
}

}  // namespace qt
