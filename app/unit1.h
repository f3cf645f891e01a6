// The main window: menus, tool bar, board picture, status bar, keys and confirmations.
#pragma once

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <memory>

#include "forms/unit2.h"
#include "forms/unit3.h"
#include "forms/unit4.h"
#include "game/game_state.h"
#include "platform/image.h"
#include "platform/popup_menu.h"
#include "platform/status_bar.h"
#include "view/board_view.h"

namespace app {

// The one record of the game, held for the life of the program.
extern game::GameState State;

class TForm1;
extern TForm1* Form1;
extern forms::TForm2* Form2;
extern forms::TForm3* Form3;
extern forms::TForm4* Form4;

class TForm1 : public QMainWindow {
 public:
  TForm1();
  ~TForm1() override;

  platform::Image* Image1;
  platform::PopupMenu PopupMenu1;
  QAction* N1;
  QAction* N2;
  QAction* N3;
  platform::StatusBar* StatusBar1;
  platform::PopupMenu PopupMenu2;
  QAction* N4;
  QAction* N5;
  QAction* N6;
  QMenuBar* MainMenu1;
  QMenu* Game;
  QAction* GameExit;
  QMenu* Help;
  QAction* HelpHelp;
  QAction* HelpAbout;
  QAction* GameNew;
  QWidget* ToolBar1;
  QToolButton* SpeedButton1;
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QToolButton* SpeedButton4;
  QAction* N7;
  QAction* GameOptions;

  void FormCreate();
  void Image1MouseMove(int x, int y);
  void Image1Click();
  void N1Click();
  void N2Click();
  void N3Click();
  void FormCloseQuery(bool& canClose);
  void FormKeyDown(int key, bool shift);
  void N5Click();
  void N4Click();
  void ClearGame();
  void N6Click();
  void GameNewClick();
  void SpeedButton1Click();
  void GameExitClick();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void HelpHelpClick();
  void HelpAboutClick();
  void FormKeyUp(int key, bool shift);
  void SpeedButton4Click();
  void N7Click();
  void GameOptionsClick();

  void ShowHelp();
  void ShowAbout();
  void ShowClosedLines();

  view::BoardView& Board() { return *board_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<view::BoardView> board_;
  bool displayRunning_ = false;
  bool closePending_ = false;
};

// Virtual-key code of a Qt key, 0 for keys the program has no code for.
int VirtualKey(int qtKey);

}  // namespace app
