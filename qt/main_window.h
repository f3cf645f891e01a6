// The main window on Qt: menu bar, tool bar, board picture and status bar. It lays out its
// widgets and hands every event to the shell's program.
#pragma once

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QStatusBar>
#include <QStringList>
#include <QToolButton>
#include <array>
#include <memory>
#include <optional>

#include "game/game_state.h"
#include "qt/picture_widget.h"
#include "shell/commands.h"
#include "shell/layout.h"
#include "shell/program.h"

namespace qt {

class SideWindows;

// The status bar in single-text mode: shows exactly the text set.
class StatusLine : public QStatusBar {
 public:
  explicit StatusLine(QWidget* parent);
  void setText(const QString& text) { label_->setText(text); }
  QString text() const { return label_->text(); }

 private:
  QLabel* label_;
};

class MainWindow : public QMainWindow {
 public:
  // The window shows the program's picture and status and passes its events to it; the
  // other windows are closed with it.
  MainWindow(shell::Program& program, SideWindows* others);
  ~MainWindow() override;

  PictureWidget* boardPicture;
  StatusLine* statusLine;
  QMenuBar* mainMenu;
  QWidget* toolBar;

  // One action per command of the menus; the menus and the tool buttons trigger these.
  QAction* Action(shell::Command command) const { return actions_[static_cast<size_t>(command)]; }
  // The menu of the menu bar, in the order of the shell's menu table.
  QMenu* MenuOf(shell::Menu menu) const;
  // The tool button of the command, in the order of the layout's tool buttons; null when the
  // command has none.
  QToolButton* ToolButtonOf(shell::Command command) const;

  // A drawn cell pressed through the screen reader: the program is told of a click at its centre
  // once the call has returned, and the colour menu opens at the cell, named after it.
  void PressCell(const game::Cell& cell);
  struct PressedCell {
    QPoint screen;  // the cell's centre on screen, where its colour menu opens
    QString menuName;
  };
  // The cell whose click runs now, while its colour menu is open.
  const std::optional<PressedCell>& Pressed() const { return pressed_; }
  // The status text has been set: the drawn cells that changed since the last time say so, and
  // the marks placed are told as news.
  void AfterStatus();
  // Tells the screen reader at once what the picture shows now.
  void Tell(const QString& text);
  // Moves the board's focus to a drawn cell, where the board takes the keys.
  void FocusCell(const game::Cell& cell);
  // While an assistive technology is active the board and the tool buttons take the focus, and
  // the board's keys move between its cells and open a cell's colour menu; without one they
  // take no focus and the keys do nothing.
  void SetKeyboardAccess(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  shell::Program& program_;
  SideWindows* others_;
  std::array<QAction*, shell::CommandCount> actions_{};
  std::array<QMenu*, shell::kMainMenu.size()> menus_{};
  std::array<QToolButton*, shell::layout::ToolButtons.size()> toolButtons_{};
  std::optional<PressedCell> pressed_;
  std::array<int32_t, game::CellCount> shownBoard_{};
  QAccessible::Id news_ = 0;
  QStringList news_texts_;        // the marks placed, to be told once the handler has returned
  bool newsPending_ = false;      // that news is to be told
  shell::ToldStatus toldStatus_;  // the status as the news told it last
  std::unique_ptr<QAccessible::ActivationObserver> assistive_;

  // A key or a change of focus of the board while it takes the focus; true when it was the
  // board's.
  bool BoardEvent(QEvent* event);
};

// Key code of a Qt key, 0 for keys the program has no code for.
int KeyCode(int qtKey);

}  // namespace qt
