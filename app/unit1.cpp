/*
 * Holds the game record and the window pointers as globals and implements the main window on top
 * of them. Menu entries, tool buttons and function keys have small handlers of their own that meet
 * in shared methods such as ClearGame and ShowClosedLines. The mouse handlers store a position,
 * then a cell, and the colour handlers add a colour before the BoardView places the mark. Closing
 * is decided in closeEvent, which waits for a running line display and may ask the user.
 */
#include "app/unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <functional>

#include "app/pictures.h"
#include "game/count.h"
#include "platform/services.h"
#include "view/board_picture.h"
#include "view/closed_lines.h"

namespace app {

// Static storage lets the handlers below and other code share this record without passing it to
// the constructor.
game::GameState State;
// The four pointers start as null. The code below tests Form2, Form3 and Form4 before using them,
// so a command whose window does not exist does nothing.
TForm1* Form1 = nullptr;
forms::TForm2* Form2 = nullptr;
forms::TForm3* Form3 = nullptr;
forms::TForm4* Form4 = nullptr;

namespace {

// The client area: the tool bar along the top, the picture under it, anchored top-left, and
// the status bar along the bottom.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  // Empty until the constructor of the window sets it, hence the test in resizeEvent.
  std::function<void(int w, int h)> OnResize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (OnResize) {
      OnResize(width(), height());
    }
  }
};

constexpr int kClientWidth = 993;
constexpr int kClientHeight = 577;

// The captions are UTF-8 literals and QString stores UTF-16, so the Cyrillic text is decoded
// explicitly.
QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

// The result feeds FormKeyDown and FormKeyUp. F12, for example, lies 11 above Qt::Key_F1 and
// becomes VK_F1 + 11; a key without a code gives 0.
int VirtualKey(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return platform::VK_F1 + (qtKey - Qt::Key_F1);
  }
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return qtKey;
  }
  switch (qtKey) {
    case Qt::Key_Shift:
      return platform::VK_SHIFT;
    case Qt::Key_Control:
      return platform::VK_CONTROL;
    case Qt::Key_Escape:
      return platform::VK_ESCAPE;
    case Qt::Key_Space:
      return 0x20;
    // The main Enter key and the one on the numeric pad share one code.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    default:
      return 0;
  }
}

// Creates the picture, status bar and colour menu before the BoardView that works on them, and
// both bars before the resize callback that moves them. FormCreate comes last because it draws
// into the finished picture.
TForm1::TForm1() {
  auto* client = new ClientArea(this);
  setCentralWidget(client);
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  client->setFont(font);

  Image1 = new platform::Image(client, view::PictureWidth, view::PictureHeight);
  Image1->move(view::PictureLeft, view::PictureTop);
  // These three entries stand for colours 1, 2 and 3; each handler stores its own number.
  N1 = PopupMenu1.AddItem("Красный", [this] { N1Click(); });
  N2 = PopupMenu1.AddItem("Зелёный", [this] { N2Click(); });
  N3 = PopupMenu1.AddItem("Синий", [this] { N3Click(); });
  StatusBar1 = new platform::StatusBar(client);
  N5 = PopupMenu2.AddItem("Подсчёт очков", [this] { N5Click(); });
  N6 = PopupMenu2.AddItem("Начать игру заново", [this] { N6Click(); });
  N4 = PopupMenu2.AddItem("Выход", [this] { N4Click(); });

  MainMenu1 = new QMenuBar(this);
  setMenuBar(MainMenu1);
  Game = MainMenu1->addMenu(Q("Игра"));
  Game->menuAction()->setProperty("hint", Q("Начать новую игру"));
  GameNew = Game->addAction(Q("Начать заново"));
  N7 = Game->addAction(Q("Показать диагонали"));
  N7->setProperty("hint", Q("Показывает замкнутые диагонали всех игроков      F8"));
  GameOptions = Game->addAction(Q("Изменить настройки"));
  GameOptions->setProperty("hint", Q("Изменение настроек программы      F7"));
  GameExit = Game->addAction(Q("Выход"));
  GameExit->setProperty("hint", Q("Выход из программы"));
  Help = MainMenu1->addMenu(Q("Справка"));
  HelpHelp = Help->addAction(Q("Помощь"));
  HelpHelp->setProperty("hint", Q("Помощь по программе"));
  HelpAbout = Help->addAction(Q("О программе"));
  HelpAbout->setProperty("hint", Q("О разработчике"));
  connect(GameNew, &QAction::triggered, this, [this] { GameNewClick(); });
  connect(N7, &QAction::triggered, this, [this] { N7Click(); });
  connect(GameOptions, &QAction::triggered, this, [this] { GameOptionsClick(); });
  connect(GameExit, &QAction::triggered, this, [this] { GameExitClick(); });
  connect(HelpHelp, &QAction::triggered, this, [this] { HelpHelpClick(); });
  connect(HelpAbout, &QAction::triggered, this, [this] { HelpAboutClick(); });

  ToolBar1 = new QWidget(client);
  // The handler is a pointer to a member function, so each button can name its own method and the
  // lambda calls it on this window.
  auto button = [this](int x, int width, const QIcon& picture, const char* hint,
                       void (TForm1::*handler)()) {
    auto* b = new QToolButton(ToolBar1);
    b->setGeometry(x, 2, width, 22);
    b->setIcon(picture);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(Q(hint));
    connect(b, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
    return b;
  };
  SpeedButton1 =
      button(0, 23, NewGamePicture(), "Начать новую игру      F12", &TForm1::SpeedButton1Click);
  // SpeedButton4 is second from the left: it starts at 23, where the first button ends, and is 28
  // wide, so the next one starts at 51.
  SpeedButton4 =
      button(23, 28, ShowLinesPicture(), "Показать диагонали      F8", &TForm1::SpeedButton4Click);
  SpeedButton2 =
      button(51, 23, ClosePicture(), "Закрыть программу      F10", &TForm1::SpeedButton2Click);
  SpeedButton3 =
      button(74, 23, HelpPicture(), "Справка в программе      F1", &TForm1::SpeedButton3Click);
  // What a screen reader says of the picture, the tool buttons and the status bar.
  Image1->setAccessibleName(Q("Игровое поле"));
  Image1->setAccessibleDescription(
      Q("Три наклонные сетки 3 на 3; щелчок по клетке открывает меню цвета нолика"));
  SpeedButton1->setAccessibleName(Q("Начать новую игру"));
  SpeedButton1->setAccessibleDescription(Q("Стирает игру и начинает новую, клавиша F12"));
  SpeedButton4->setAccessibleName(Q("Показать диагонали"));
  SpeedButton4->setAccessibleDescription(
      Q("Показывает по очереди замкнутые диагонали всех игроков, клавиша F8"));
  SpeedButton2->setAccessibleName(Q("Закрыть программу"));
  SpeedButton2->setAccessibleDescription(Q("Выход из программы, клавиша F10"));
  SpeedButton3->setAccessibleName(Q("Справка в программе"));
  SpeedButton3->setAccessibleDescription(Q("Показывает окно справки, клавиша F1"));
  StatusBar1->setAccessibleName(Q("Строка состояния"));
  StatusBar1->setAccessibleDescription(
      Q("Чей ход, сколько сделано ходов и очки крестиков и ноликов"));

  // Keeps the status bar at the bottom edge: a client height of 600 puts its top at 581. Both bars
  // take the full width.
  client->OnResize = [this](int w, int h) {
    ToolBar1->setGeometry(0, 0, w, 29);
    StatusBar1->setGeometry(0, h - 19, w, 19);
  };

  setWindowTitle(Q("Крестики-нолики в четырёхмерном пространстве. Тарвелин"));
  setWindowIcon(WindowIconPicture());
  move(11, 111);
  // The window is made taller than the client area by the height of the menu bar, which would
  // otherwise cut into the 577 pixels.
  resize(kClientWidth, MainMenu1->sizeHint().height() + kClientHeight);
  client->setMinimumSize(0, 0);

  Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
  Image1->OnClick = [this] { Image1Click(); };
  board_ = std::make_unique<view::BoardView>(State, *Image1, *StatusBar1, PopupMenu1);
  // Every key of the main window passes its window first, before any control sees it.
  winId();
  // The filter sits on the native window, and that exists only after the winId() call above.
  windowHandle()->installEventFilter(this);
  FormCreate();
}

// Clears the global pointer only if it refers to this window, so destroying another TForm1 leaves
// it alone.
TForm1::~TForm1() {
  if (Form1 == this) {
    Form1 = nullptr;
  }
}

// Used for the first board and again by ClearGame, which erases the picture beforehand.
void TForm1::FormCreate() {
  State.MoveCount = 0;
  view::DrawGrids(Image1->GetCanvas());
  game::ResetBoard(State);
}

// Image1Click has no parameters and relies on the position stored here by the latest mouse move.
void TForm1::Image1MouseMove(int x, int y) {
  State.CursorX = x;
  State.CursorY = y;
}

void TForm1::Image1Click() {
  // Settings waiting to be taken over are read before the click is judged, so they count from this
  // click on. The flag is cleared even when Form4 is null.
  if (State.SettingsPending == 1) {
    if (Form4 != nullptr) {
      Form4->GetSettings(State.DisplayDelay, State.ComputerOff, State.AnyLineOnePoint);
    }
    State.SettingsPending = 0;
  }
  const int32_t x = State.CursorX;
  const int32_t y = State.CursorY;
  // Rows 31 to 389 are searched for a cell; clicks at 30 or above and at 390 or below end here
  // without a menu.
  if (y <= 30 || y >= 390) {
    return;
  }
  try {
    // A miss leaves through the exception, before MarkCell is changed. The cell has to be complete
    // before the menu opens, as the colour handlers do not set it.
    const game::Cell cell = view::PickCell(x, y);
    State.MarkCell.Layer = cell.Layer;
    State.MarkCell.Col = cell.Col;
    State.MarkCell.Row = cell.Row;
    board_->OpenColourMenu();
  } catch (const std::exception&) {
    // A click that hits no cell is ignored.
  }
}

// Like the next two handlers, stores the colour first, because PlaceMark gets neither colour nor
// cell as an argument.
void TForm1::N1Click() {
  State.ChosenColour = 1;
  board_->PlaceMark();
}

void TForm1::N2Click() {
  State.ChosenColour = 2;
  board_->PlaceMark();
}

void TForm1::N3Click() {
  State.ChosenColour = 3;
  board_->PlaceMark();
}

// Leaves canClose as it came in when the user agrees, so the caller has to pass true. At 80 moves
// or fewer the user is asked; from 81 on the close is allowed without a question.
void TForm1::FormCloseQuery(bool& canClose) {
  // A close goes without asking only while Shift is really down: a release of Shift that
  // went to another window leaves ShiftHeld set.
  if (State.ShiftHeld == 1 && platform::Sys().KeyDown(platform::VK_SHIFT)) {
    // Lifts the count over the limit, so the first test below fails and the second one allows the
    // close.
    State.MoveCount = 82;
  }
  if (State.MoveCount <= 80) {
    if (!platform::Sys().ConfirmBox("       Игра не закончена. Закрыть программу?\r\r",
                                    "Подтверждение: закрытие программы")) {
      canClose = false;
    }
  }
  if (State.MoveCount >= 81) {
    canClose = true;
  }
}

// Records Shift before looking at the key, so the Shift key alone, which has no case below, still
// sets ShiftHeld.
void TForm1::FormKeyDown(int key, bool shift) {
  if (shift) {
    State.ShiftHeld = 1;
  }
  switch (key) {
    case platform::VK_F10:
      // With Shift, the raised count makes FormCloseQuery skip its question. The count stays
      // raised if the close has to wait for the line display.
      if (shift) {
        State.MoveCount = 82;
      }
      close();
      break;
    case platform::VK_F5:
      repaint();
      break;
    case platform::VK_F11:
      platform::Sys().Popup(PopupMenu2, platform::Sys().CursorPos());
      break;
    case platform::VK_F9:
      game::CountLines(State, game::CountReport);
      break;
    case platform::VK_F12:
      ClearGame();
      break;
    case platform::VK_F8:
      ShowClosedLines();
      break;
    case platform::VK_F1:
      ShowHelp();
      break;
    case platform::VK_F7:
      GameOptionsClick();
      break;
    default:
      break;
  }
}

// The flag falls with the first release that reports Shift as up, whichever key that is. Releasing
// a letter while Shift is held keeps it.
void TForm1::FormKeyUp(int /*key*/, bool shift) {
  if (!shift) {
    State.ShiftHeld = 0;
  }
}

void TForm1::N5Click() {
  game::CountLines(State, game::CountReport);
}
void TForm1::N4Click() {
  close();
}

// Declining the question leaves the board, scores and picture untouched.
void TForm1::ClearGame() {
  if (!platform::Sys().ConfirmBox("                Сбросить игру?\r\r",
                                  "Подтверждение: сброс игры")) {
    return;
  }
  // The rectangle is much larger than the whole client area, so nothing of the old game stays
  // visible under the new grids.
  Image1->GetCanvas().FillRect(0, 0, 10000, 10000);
  FormCreate();
  State.CrossScore = 0;
  State.NoughtScore = 0;
  State.MoveCount = 0;
  // The status bar is written last, from the values just reset.
  view::WriteStatusMove(*StatusBar1, game::Nought, State.MoveCount);
  view::AppendStatusScores(*StatusBar1, State.CrossScore, State.NoughtScore);
}

// The pop-up menu entry here, the game menu entry and the first tool button all end in ClearGame,
// as F12 does.
void TForm1::N6Click() {
  ClearGame();
}
void TForm1::GameNewClick() {
  ClearGame();
}
void TForm1::SpeedButton1Click() {
  ClearGame();
}
// Calls close() rather than quitting, so closeEvent can still ask or postpone.
void TForm1::GameExitClick() {
  close();
}
void TForm1::SpeedButton2Click() {
  close();
}
void TForm1::SpeedButton3Click() {
  ShowHelp();
}
void TForm1::HelpHelpClick() {
  ShowHelp();
}
void TForm1::HelpAboutClick() {
  ShowAbout();
}
void TForm1::SpeedButton4Click() {
  ShowClosedLines();
}
void TForm1::N7Click() {
  ShowClosedLines();
}

// OpenSettings also gets the menu action and this window, which is why the tool works only through
// this method and F7 calls it too.
void TForm1::GameOptionsClick() {
  if (Form4 != nullptr) {
    forms::OpenSettings(State, *Form4, *GameOptions, *this);
  }
}

void TForm1::ShowHelp() {
  if (Form2 != nullptr) {
    Form2->setWindowTitle(Q("Справка в программе"));
    Form2->show();
  }
}

void TForm1::ShowAbout() {
  if (Form3 != nullptr) {
    Form3->setWindowTitle(Q("О программе"));
    Form3->show();
  }
}

// The flag tells closeEvent that the display is still on the stack. It is lowered before the
// postponed close is repeated; otherwise that close would be put off again.
void TForm1::ShowClosedLines() {
  displayRunning_ = true;
  view::ShowClosedLines(State, *Image1);
  displayRunning_ = false;
  if (closePending_) {
    closePending_ = false;
    close();
  }
}

// A request ends in one of three ways: put off while the lines are shown, refused by the user, or
// accepted, which ends the program.
void TForm1::closeEvent(QCloseEvent* event) {
  if (displayRunning_) {
    // The display holds the thread: the close request is answered once it has ended.
    closePending_ = true;
    event->ignore();
    return;
  }
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // Any of the three pointers may be null, so each is tested before its window is closed.
  for (QWidget* w :
       {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3), static_cast<QWidget*>(Form4)}) {
    if (w != nullptr) {
      w->close();
    }
  }
  QCoreApplication::quit();
}

// Only watches the keys: the event goes on to the base class and is not consumed here.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if ((press || event->type() == QEvent::KeyRelease) && watched == windowHandle() &&
      windowHandle() != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Taken from the event for ordinary keys; for the Shift key itself the kind of event decides,
    // so its release counts as Shift up.
    bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    if (key->key() == Qt::Key_Shift) {
      shift = press;  // the Shift key's own press holds Shift, its release does not
    }
    if (press) {
      FormKeyDown(VirtualKey(key->key()), shift);
    } else {
      FormKeyUp(VirtualKey(key->key()), shift);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace app
