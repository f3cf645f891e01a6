/*
 * Limits what paste and drop bring into two edit fields: a text longer than
 * shell::texts::MaxInsertedCharacters is refused whole, not cut short. The multi-line field checks
 * it in the hook that QTextEdit calls for both paste and drop. QLineEdit has no such hook, so the
 * single-line field catches key, middle click, context menu and drop separately and sends the
 * pastes through PasteFrom.
 */
#include "qt/plain_text_edit.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QString>

#include "shell/texts.h"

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
  const QString text = source->text();
  // The size counts UTF-16 units, so an emoji outside the basic plane counts as two; a text
  // exactly at the limit still goes in.
  if (static_cast<size_t>(text.size()) > shell::texts::MaxInsertedCharacters) {
    return;
  }
  insertPlainText(text);
  ensureCursorVisible();
}

namespace {

bool TooLong(const QString& text) {
  return static_cast<size_t>(text.size()) > shell::texts::MaxInsertedCharacters;
}

}  // namespace

PlainLineEdit::PlainLineEdit(QWidget* parent) : QLineEdit(parent) {}

void PlainLineEdit::PasteFrom(QClipboard::Mode mode) {
  if (isReadOnly()) {
    return;
  }
  const QString text = QGuiApplication::clipboard()->text(mode);
  if (text.isEmpty() || TooLong(text)) {
    return;
  }
  if (mode == QClipboard::Selection) {
    // insert() replaces selected text, so without this a middle click would overwrite the field's
    // own selection.
    deselect();
  }
  insert(text);
}

void PlainLineEdit::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Paste) {
    PasteFrom(QClipboard::Clipboard);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void PlainLineEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    PasteFrom(QClipboard::Selection);
    event->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void PlainLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  // popup() returns at once, so the menu must delete itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste")); paste != nullptr) {
    // Left connected, the built-in slot would paste as well, without the length check.
    QObject::disconnect(paste, &QAction::triggered, this, &QLineEdit::paste);
    QObject::connect(paste, &QAction::triggered, this,
                     [this] { PasteFrom(QClipboard::Clipboard); });
  }
  menu->popup(event->globalPos());
}

void PlainLineEdit::dropEvent(QDropEvent* event) {
  if (event->mimeData() == nullptr || TooLong(event->mimeData()->text())) {
    event->ignore();
    return;
  }
  QLineEdit::dropEvent(event);
}

}  // namespace qt
