/*
 * Describes the board, its deferred buttons and menu items, the status bar and some windows to
 * screen readers. Qt asks Factory for an object's interface; for the picture that is
 * BoardAccessible, which makes a CellAccessible for a cell when it is first asked for. The focused
 * cell is kept in the picture's kFocusCell property, written by TellFocusCell and read by the
 * cells and focusChild. Interfaces can outlive their widgets, so they hold guarded pointers and
 * test them.
 */
#include "qt/board_accessible.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <utility>

#include "qt/settings_dialog.h"
#include "qt/text_window.h"
#include "shell/board_picture.h"
#include "shell/board_text.h"
#include "shell/texts.h"

namespace qt {

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// One drawn cell of the board: its words from the board of the game, its box on screen, and
// Press, which opens its colour menu once the call has returned.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
 public:
  CellAccessible(PictureWidget* picture, int index)
      : picture_(picture), index_(index), cell_(CellOfChild(index)) {}

  bool isValid() const override { return !picture_.isNull(); }
  // A cell is no QObject; events about it name the picture and a child index, as TellFocusCell
  // does.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return picture_.isNull() ? nullptr : picture_->window()->windowHandle();
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(picture_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // The words are asked from the game on each call and never kept here, so they need no refresh
  // after a move.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || picture_.isNull() || picture_->Game == nullptr) {
      return {};
    }
    return Q(shell::CellText(*picture_->Game, cell_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (picture_.isNull()) {
      return {};
    }
    // The box is in picture coordinates, while screen readers expect screen coordinates.
    const shell::Box box = shell::CellBox(cell_);
    return QRect(picture_->mapToGlobal(QPoint(box.Left, box.Top)), QSize(box.Width, box.Height));
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (picture_.isNull() || !picture_->isVisible()) {
      s.invisible = true;
      return s;
    }
    // A picture that takes no focus has no focusable cells. Otherwise the focused cell is the one
    // whose index the picture's property holds; until TellFocusCell has set it, the property reads
    // as 0, the first cell.
    if (picture_->focusPolicy() != Qt::NoFocus) {
      s.focusable = true;
      s.focused = picture_->window()->focusWidget() == picture_ &&
                  picture_->property(kFocusCell).toInt() == index_;
    }
    return s;
  }
  // The caller gets a bare void pointer and casts it to the interface it asked for, so the cast to
  // that very base has to happen here: with several bases their addresses differ.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  // Children are numbered row by row. If the board had 10 columns, child 23 would be in column 3
  // of row 2, both counted from 0; cellAt computes the reverse.
  int columnIndex() const override { return index_ % kBoardColumns; }
  int rowIndex() const override { return index_ / kBoardColumns; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return parent(); }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && !picture_.isNull() && picture_->OnCellPress) {
      // Called directly, without the timer the buttons and menu items use, so putting off a menu
      // is up to the handler.
      picture_->OnCellPress(cell_);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<PictureWidget> picture_;
  int index_;
  game::Cell cell_;
};

// A tool button whose Press returns before the button's command runs: a command that opens a
// modal box would otherwise hold the caller until the box closes.
class DeferredButton : public QAccessibleWidget {
 public:
  explicit DeferredButton(QAbstractButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}
  // Press comes first; the actions the widget has anyway, such as setting the focus, stay on offer
  // and go to the base class in doAction.
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& actionName) override {
    if (actionName != pressAction()) {
      QAccessibleWidget::doAction(actionName);
      return;
    }
    auto* button = static_cast<QAbstractButton*>(widget());
    if (button->isEnabled()) {
      // Runs at the next turn of the event loop. With the button as the timer's context, the click
      // is dropped if the button is destroyed before then.
      QTimer::singleShot(0, button, [button] { button->click(); });
    }
  }
};

// A menu item whose Press closes its menu and returns before the item's command runs.
class DeferredMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  DeferredMenuItem(QAction* action, QMenu* menu) : action_(action), menu_(menu) {}

  // Both are needed: the words and the command come from the action, the place and the window from
  // the menu.
  bool isValid() const override { return !action_.isNull() && !menu_.isNull(); }
  QObject* object() const override { return action_.data(); }
  QWindow* window() const override { return menu_.isNull() ? nullptr : menu_->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (action_.isNull()) {
      return {};
    }
    if (t == QAccessible::Name) {
      // Works on a copy, as remove changes the string in place. The mnemonic mark is not to be
      // read out: "&New" becomes "New".
      QString name = action_->text();
      return name.remove(QLatin1Char('&'));
    }
    if (t == QAccessible::Accelerator) {
      return action_->shortcut().toString();
    }
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) {
      return {};
    }
    // The geometry is relative to the menu and is moved to screen coordinates.
    const QRect r = menu_->actionGeometry(action_);
    return QRect(menu_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invisible = true;
      return s;
    }
    s.focusable = true;
    if (!action_->isEnabled()) {
      s.disabled = true;
    }
    // An item counts as invisible while its menu is closed, even if the action itself is visible.
    if (menu_->isHidden() || !action_->isVisible()) {
      s.invisible = true;
    }
    if (menu_->activeAction() == action_) {
      s.focused = true;
    }
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    // A disabled item does nothing and leaves its menu open.
    if (actionName != pressAction() || !isValid() || !action_->isEnabled()) {
      return;
    }
    menu_->hide();
    // The timer gets the action and not this interface, which may be gone when it fires; if the
    // action is destroyed first, nothing is triggered.
    QAction* action = action_.data();
    QTimer::singleShot(0, action, [action] { action->trigger(); });
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QAction> action_;
  QPointer<QMenu> menu_;
};

// The status bar with its news as its last child: a screen reader that finds the news through
// its parent meets it where the parent says it is.
class NewsBar : public QAccessibleWidget {
 public:
  explicit NewsBar(QStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}

  // Count, child and indexOfChild must agree on the place of the news: with 2 children of the
  // bar's own, the news is child 2 and the count is 3. Without news the bar answers as a plain
  // widget would.
  int childCount() const override {
    return QAccessibleWidget::childCount() + (News() != nullptr ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    return index == own ? News() : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr && child == News()) {
      return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  QAccessibleInterface* News() const {
    // The property holds an id, not a pointer. An id that is no longer registered yields null, so
    // the news then drops out of the bar's children by itself.
    const QVariant id = widget()->property(kMoveNews);
    return id.isValid() ? QAccessible::accessibleInterface(id.value<QAccessible::Id>()) : nullptr;
  }
};

// Returning null leaves the object to Qt's own interfaces. The picture, the windows and the status
// bar are known by their type; buttons and actions must be marked with kDeferredPress.
QAccessibleInterface* Factory(const QString& /*key*/, QObject* object) {
  if (auto* picture = dynamic_cast<PictureWidget*>(object); picture != nullptr) {
    // Without a game there are no words for the cells, so the picture stays an ordinary widget.
    return picture->Game != nullptr ? new BoardAccessible(picture) : nullptr;
  }
  // The help and About windows and the settings dialog are plain widgets: without a role of
  // their own a screen reader meets them as a filler.
  if (auto* window = dynamic_cast<TextWindow*>(object); window != nullptr) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  if (auto* dialog = dynamic_cast<SettingsDialog*>(object); dialog != nullptr) {
    return new QAccessibleWidget(dialog, QAccessible::Dialog);
  }
  if (auto* bar = qobject_cast<QStatusBar*>(object); bar != nullptr) {
    return new NewsBar(bar);
  }
  if (!object->property(kDeferredPress).toBool()) {
    return nullptr;
  }
  if (auto* button = qobject_cast<QAbstractButton*>(object); button != nullptr) {
    return new DeferredButton(button);
  }
  if (auto* action = qobject_cast<QAction*>(object); action != nullptr) {
    // An action can belong to several widgets, tool bars among them; the first menu found becomes
    // the item's parent. An action in no menu gets no interface from here.
    for (QObject* owner : action->associatedObjects()) {
      if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr) {
        return new DeferredMenuItem(action, menu);
      }
    }
  }
  return nullptr;
}

}  // namespace

// Call this before anything asks for the interfaces of these widgets: Qt keeps the interface first
// made for an object, so a later factory would not replace it. Further calls do nothing.
void InstallAccessibleInterfaces() {
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(Factory);
  }
}

// This and CellOfChild must stay inverse and follow the row-by-row numbering of cellAt: childAt
// turns a cell into an index here, and CellAccessible turns the index back.
int CellChildIndex(const game::Cell& cell) {
  return shell::GridIndex(cell);
}

game::Cell CellOfChild(int index) {
  return shell::GridCell(index);
}

// Gives the index the focus moves to, or -1 for a key that is no move. What happens at the board's
// edges is decided by shell::GridStep.
int FocusStep(int index, int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return shell::GridStep(index, shell::GridMove::Left);
    case Qt::Key_Right:
      return shell::GridStep(index, shell::GridMove::Right);
    case Qt::Key_Up:
      return shell::GridStep(index, shell::GridMove::Up);
    case Qt::Key_Down:
      return shell::GridStep(index, shell::GridMove::Down);
    case Qt::Key_Home:
      return shell::GridStep(index, shell::GridMove::Home);
    case Qt::Key_End:
      return shell::GridStep(index, shell::GridMove::End);
    default:
      return -1;
  }
}

// The property is set before the event goes out, because a screen reader may answer the event at
// once by asking focusChild or the cell's state, which both read it.
void TellFocusCell(PictureWidget* picture, int index) {
  picture->setProperty(kFocusCell, index);
  QAccessibleEvent event(picture, QAccessible::Focus);
  event.setChild(index);
  QAccessible::updateAccessibility(&event);
}

// The function is called without a test, so it must not be empty.
AssistiveWatch::AssistiveWatch(std::function<void(bool active)> changed)
    : changed_(std::move(changed)) {
  QAccessible::installActivationObserver(this);
}

// Qt holds a plain pointer to the observer, which must be withdrawn before the object goes.
AssistiveWatch::~AssistiveWatch() {
  QAccessible::removeActivationObserver(this);
}

void AssistiveWatch::accessibilityActiveChanged(bool active) {
  changed_(active);
}

BoardAccessible::BoardAccessible(PictureWidget* picture)
    : QAccessibleWidget(picture, QAccessible::List) {}

// Cells have no QObject whose end would make Qt drop them, so they are deleted here by id. An id
// of 0 marks a cell nobody has asked for.
BoardAccessible::~BoardAccessible() {
  for (QAccessible::Id id : cells_) {
    if (id != 0) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }
}

// Only the table is added here; without this answer clients would see a plain list and never call
// cellAt.
void* BoardAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) {
    return static_cast<QAccessibleTableInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

int BoardAccessible::childCount() const {
  return kDrawnCells;
}

// The first request makes the cell and registers it, which hands it to Qt; later requests find the
// same interface through its id, so a client meets one object per cell. An index out of range
// gives null.
QAccessibleInterface* BoardAccessible::child(int index) const {
  if (index < 0 || index >= kDrawnCells) {
    return nullptr;
  }
  if (cells_[index] == 0) {
    cells_[index] = QAccessible::registerAccessibleInterface(new CellAccessible(Picture(), index));
  }
  return QAccessible::accessibleInterface(cells_[index]);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (int i = 0; i < kDrawnCells; ++i) {
    // Cells not made yet are passed over instead of being created: the child sought cannot be one
    // of them.
    if (cells_[i] != 0 && QAccessible::accessibleInterface(cells_[i]) == child) {
      return i;
    }
  }
  return -1;
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
  const QPoint p = Picture()->mapFromGlobal(QPoint(x, y));
  // A point that hits no cell gives null.
  const std::optional<game::Cell> cell = shell::PickCell(p.x(), p.y());
  return cell ? child(CellChildIndex(*cell)) : nullptr;
}

QAccessibleInterface* BoardAccessible::focusChild() const {
  // The window's focus widget is compared, as in CellAccessible::state, so both name the same
  // cell.
  if (Picture()->window()->focusWidget() != Picture()) {
    return nullptr;
  }
  return child(Picture()->property(kFocusCell).toInt());
}

QAccessibleInterface* BoardAccessible::cellAt(int row, int column) const {
  // The column needs its own check, since child only sees the sum: with 10 columns, row 0 and
  // column 12 would give child 12, which is column 2 of row 1.
  if (row < 0 || row >= kBoardRows || column < 0 || column >= kBoardColumns) {
    return nullptr;
  }
  return child(row * kBoardColumns + column);
}

QString BoardAccessible::columnDescription(int column) const {
  return Q(shell::BoardColumnText(column));
}

QString BoardAccessible::rowDescription(int row) const {
  // Rows are numbered from 0 in the table and from 1 in the words.
  return Q(std::string(shell::Tr(shell::texts::RowWord)) + std::to_string(row + 1));
}

MoveNews::MoveNews(QWidget* owner) : owner_(owner) {}

// The text is stored before the event, as a screen reader may ask for it while the event is
// handled. Nothing is compared, so the same text told twice is announced twice.
void MoveNews::Tell(const QString& text) {
  text_ = text;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

QWindow* MoveNews::window() const {
  return owner_.isNull() ? nullptr : owner_->window()->windowHandle();
}

QAccessibleInterface* MoveNews::parent() const {
  return QAccessible::queryAccessibleInterface(owner_.data());
}

QString MoveNews::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? text_ : QString();
}

// The news has no place of its own and reports the whole area of its owner, or an empty one once
// the owner is gone.
QRect MoveNews::rect() const {
  return owner_.isNull() ? QRect() : QRect(owner_->mapToGlobal(QPoint(0, 0)), owner_->size());
}

// Stays invisible even after the show event of Tell, as the text is not drawn by this object.
QAccessible::State MoveNews::state() const {
  QAccessible::State s;
  s.invisible = true;
  return s;
}

}  // namespace qt
