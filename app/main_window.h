// The main window: menus, tool bar, board picture, status bar, keys and confirmations.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <memory>

#include "forms/about_window.h"
#include "forms/help_window.h"
#include "forms/settings_dialog.h"
#include "game/game_state.h"
#include "platform/image.h"
#include "platform/popup_menu.h"
#include "platform/status_bar.h"
#include "view/board_view.h"

namespace app {

class MainWindow : public QMainWindow {
 public:
  // The window plays the game in the state it is given; the help and About windows and the
  // settings dialog are the ones its commands show.
  MainWindow(game::GameState& game, forms::HelpWindow& help, forms::AboutWindow& about,
             forms::SettingsDialog& settings);
  ~MainWindow() override;

  platform::Image* boardPicture;
  // The colours still free in a clicked cell: red, green, blue.
  platform::PopupMenu colourMenu;
  platform::StatusBar* statusLine;
  // The pop-up menu of F11: the score report, a new game, closing.
  platform::PopupMenu boardMenu;
  QMenuBar* mainMenu;
  QMenu* gameMenu;
  QMenu* helpMenu;
  QWidget* toolBar;
  QToolButton* newGameButton;
  QToolButton* showLinesButton;
  QToolButton* closeButton;
  QToolButton* helpButton;

  // One action per command. The menus, the tool buttons, the pop-up menu and the function
  // keys all trigger these.
  QAction* newGameAction;
  QAction* showLinesAction;
  QAction* settingsAction;
  QAction* closeAction;
  QAction* helpAction;
  QAction* aboutAction;
  QAction* scoreAction;

  // The empty grids and an empty board, as at the start and after a new game.
  void StartBoard();
  void PictureMouseMove(int x, int y);
  void PictureClick();
  // A colour chosen in the colour menu: 1 red, 2 green, 3 blue.
  void ColourChosen(int32_t chosenColour);
  void CloseQuery(bool& canClose);
  void KeyPressed(int key, bool shift);
  void KeyReleased(int key, bool shift);

  // What the commands do.
  void ClearGame();
  void ShowScore();
  void ShowClosedLines();
  void OpenSettings();
  void ShowHelp();
  void ShowAbout();

  view::BoardView& Board() { return *board_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  game::GameState& game_;
  forms::HelpWindow& help_;
  forms::AboutWindow& about_;
  forms::SettingsDialog& settings_;
  std::unique_ptr<view::BoardView> board_;
  bool displayRunning_ = false;
  bool closePending_ = false;
};

// Virtual-key code of a Qt key, 0 for keys the program has no code for.
int VirtualKey(int qtKey);

}  // namespace app
