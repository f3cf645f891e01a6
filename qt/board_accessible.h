// What a screen reader meets on the board picture: a list of the drawn cells, also a table of
// three rows by nine columns (three per grid), each cell with its words, its box on screen and a
// Press action that opens its colour menu; and the news of each mark placed, as a notification.
// The board's role is a list and not a table: a screen reader reads a table's whole row each
// time the focus enters another row, nine cells for one step up or down.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <array>
#include <functional>
#include <string>

#include "game/game_state.h"
#include "qt/picture_widget.h"
#include "shell/board_text.h"

namespace qt {

// Gives the board picture, the tool buttons and the main menu's items that ask for it their
// accessible interfaces; installed once for the application.
void InstallAccessibleInterfaces();
// The property that marks a tool button or an action whose accessible Press returns before its
// command runs.
inline constexpr const char* kDeferredPress = "deferredPress";
// The property of the status bar that holds the id of its news (a MoveNews), which its
// accessible interface lists as its last child.
inline constexpr const char* kMoveNews = "moveNews";

// The property of the board picture that holds the child index of the cell that has the
// keyboard's focus while the picture has it.
inline constexpr const char* kFocusCell = "focusCell";

// The index of a drawn cell among the board's children: its place in the shell's grid, row by
// row, each row left to right over the three grids.
int CellChildIndex(const game::Cell& cell);
game::Cell CellOfChild(int index);

inline constexpr int kBoardRows = shell::GridRows;
inline constexpr int kBoardColumns = shell::GridColumns;
inline constexpr int kDrawnCells = shell::GridCells;

// The cell that a key moves the focus to from the child `index`: the shell's move of the grid
// for the arrows, Home and End; -1 for a key that moves nothing.
int FocusStep(int index, int qtKey);
// Tells the screen reader that the drawn cell `index` of the picture has the focus.
void TellFocusCell(PictureWidget* picture, int index);

// Whether an assistive technology is active, and a call each time that changes.
class AssistiveWatch : public QAccessible::ActivationObserver {
 public:
  explicit AssistiveWatch(std::function<void(bool active)> changed);
  ~AssistiveWatch() override;
  AssistiveWatch(const AssistiveWatch&) = delete;
  AssistiveWatch& operator=(const AssistiveWatch&) = delete;
  void accessibilityActiveChanged(bool active) override;

 private:
  std::function<void(bool active)> changed_;
};

class BoardAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit BoardAccessible(PictureWidget* picture);
  ~BoardAccessible() override;

  PictureWidget* Picture() const { return static_cast<PictureWidget*>(widget()); }

  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return kBoardColumns; }
  int rowCount() const override { return kBoardRows; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  mutable std::array<QAccessible::Id, kDrawnCells> cells_{};
};

// The news of the last mark placed: an object with no window of its own, the status bar's last
// accessible child, whose showing a screen reader speaks as a notification.
class MoveNews : public QAccessibleInterface {
 public:
  explicit MoveNews(QWidget* owner);

  // Takes the words and tells the screen reader that the news is showing.
  void Tell(const QString& text);

  bool isValid() const override { return !owner_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override;

 private:
  QPointer<QWidget> owner_;
  QString text_;
};

}  // namespace qt
