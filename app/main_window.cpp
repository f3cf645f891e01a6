/*
 * Builds the main window of the game and turns menu commands, tool buttons, function keys and
 * mouse clicks into changes of the one GameState it is given. Commands that have a QAction run
 * through it, so a key, a button and a menu entry end in the same method. Placing a mark takes
 * three steps: the last mouse position is turned into a cell, the colour menu opens, and the
 * chosen colour places the mark. A close request goes through closeEvent, which can postpone it,
 * refuse it or end the program.
 */
#include "app/main_window.h"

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

namespace {

// The client area: the tool bar along the top, the picture under it, anchored top-left, and
// the status bar along the bottom.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  // Called with the new size after the base class has handled the resize. It is empty until the
  // window sets it, and resize events before that lay nothing out.
  std::function<void(int w, int h)> OnResize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (OnResize) {
      OnResize(width(), height());
    }
  }
};

// Size of the client area alone, in pixels; the constructor adds the height of the menu bar.
constexpr int kClientWidth = 993;
constexpr int kClientHeight = 577;

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

// Translates by offset where both code ranges run in step: F5 is Qt::Key_F1 + 4 and becomes VK_F1
// + 4. A key with no code gives 0, which starts no command in KeyPressed but still lets it update
// the Shift state.
int VirtualKey(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return platform::VK_F1 + (qtKey - Qt::Key_F1);
  }
  // Qt gives letters and digits their ASCII values, which are also their virtual-key codes, so A
  // stays 0x41.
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    default:
      return 0;
  }
}

// The order of the steps matters. The actions come first because the menus and buttons refer to
// them, and the picture, status bar and colour menu exist before the BoardView built on them.
// Objects created with a Qt parent are deleted by that parent.
MainWindow::MainWindow(game::GameState& game, forms::HelpWindow& help, forms::AboutWindow& about,
                       forms::SettingsDialog& settings)
    : game_(game), help_(help), about_(about), settings_(settings) {
  auto* client = new ClientArea(this);
  setCentralWidget(client);
  // Child widgets inherit this font from the client area. The size is in pixels, like the fixed
  // positions below.
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  client->setFont(font);

  newGameAction = new QAction(Q("Начать заново"), this);
  showLinesAction = new QAction(Q("Показать диагонали"), this);
  showLinesAction->setProperty("hint", Q("Показывает замкнутые диагонали всех игроков      F8"));
  settingsAction = new QAction(Q("Изменить настройки"), this);
  settingsAction->setProperty("hint", Q("Изменение настроек программы      F7"));
  closeAction = new QAction(Q("Выход"), this);
  closeAction->setProperty("hint", Q("Выход из программы"));
  helpAction = new QAction(Q("Помощь"), this);
  helpAction->setProperty("hint", Q("Помощь по программе"));
  aboutAction = new QAction(Q("О программе"), this);
  aboutAction->setProperty("hint", Q("О разработчике"));
  scoreAction = new QAction(Q("Подсчёт очков"), this);
  connect(newGameAction, &QAction::triggered, this, [this] { ClearGame(); });
  connect(showLinesAction, &QAction::triggered, this, [this] { ShowClosedLines(); });
  connect(settingsAction, &QAction::triggered, this, [this] { OpenSettings(); });
  connect(closeAction, &QAction::triggered, this, [this] { close(); });
  connect(helpAction, &QAction::triggered, this, [this] { ShowHelp(); });
  connect(aboutAction, &QAction::triggered, this, [this] { ShowAbout(); });
  connect(scoreAction, &QAction::triggered, this, [this] { ShowScore(); });

  boardPicture = new platform::Image(client, view::PictureWidth, view::PictureHeight);
  boardPicture->move(view::PictureLeft, view::PictureTop);
  colourMenu.AddItem("Красный", [this] { ColourChosen(1); });
  colourMenu.AddItem("Зелёный", [this] { ColourChosen(2); });
  colourMenu.AddItem("Синий", [this] { ColourChosen(3); });
  statusLine = new platform::StatusBar(client);
  boardMenu.AddAction(scoreAction);
  // The same command as "Начать заново", under a caption of its own.
  boardMenu.AddItem("Начать игру заново", [this] { newGameAction->trigger(); });
  boardMenu.AddAction(closeAction);

  mainMenu = new QMenuBar(this);
  setMenuBar(mainMenu);
  gameMenu = mainMenu->addMenu(Q("Игра"));
  gameMenu->menuAction()->setProperty("hint", Q("Начать новую игру"));
  gameMenu->addActions({newGameAction, showLinesAction, settingsAction, closeAction});
  helpMenu = mainMenu->addMenu(Q("Справка"));
  helpMenu->addActions({helpAction, aboutAction});

  // The tool buttons stay plain buttons with hints of their own and trigger the actions.
  toolBar = new QWidget(client);
  // The positions passed in leave no gaps: 0 + 23 = 23, 23 + 28 = 51, 51 + 23 = 74. A click only
  // triggers the action, so disabling the action also stops its button.
  auto button = [this](int x, int width, const QIcon& picture, const char* hint, QAction* action) {
    auto* b = new QToolButton(toolBar);
    b->setGeometry(x, 2, width, 22);
    b->setIcon(picture);
    b->setIconSize(QSize(16, 16));
    b->setAutoRaise(true);
    // A click on a tool button must not take the keyboard focus.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(Q(hint));
    connect(b, &QToolButton::clicked, action, &QAction::trigger);
    return b;
  };
  newGameButton = button(0, 23, NewGamePicture(), "Начать новую игру      F12", newGameAction);
  showLinesButton =
      button(23, 28, ShowLinesPicture(), "Показать диагонали      F8", showLinesAction);
  closeButton = button(51, 23, ClosePicture(), "Закрыть программу      F10", closeAction);
  helpButton = button(74, 23, HelpPicture(), "Справка в программе      F1", helpAction);
  // What a screen reader says of the picture, the tool buttons and the status bar.
  boardPicture->setAccessibleName(Q("Игровое поле"));
  boardPicture->setAccessibleDescription(
      Q("Три наклонные сетки 3 на 3; щелчок по клетке открывает меню цвета нолика"));
  newGameButton->setAccessibleName(Q("Начать новую игру"));
  newGameButton->setAccessibleDescription(Q("Стирает игру и начинает новую, клавиша F12"));
  showLinesButton->setAccessibleName(Q("Показать диагонали"));
  showLinesButton->setAccessibleDescription(
      Q("Показывает по очереди замкнутые диагонали всех игроков, клавиша F8"));
  closeButton->setAccessibleName(Q("Закрыть программу"));
  closeButton->setAccessibleDescription(Q("Выход из программы, клавиша F10"));
  helpButton->setAccessibleName(Q("Справка в программе"));
  helpButton->setAccessibleDescription(Q("Показывает окно справки, клавиша F1"));
  statusLine->setAccessibleName(Q("Строка состояния"));
  statusLine->setAccessibleDescription(
      Q("Чей ход, сколько сделано ходов и очки крестиков и ноликов"));

  // The two bars are placed by hand at each resize. The status bar hangs from the bottom edge: at
  // a client height of 577 its top is 577 - 19 = 558. The picture is not moved.
  client->OnResize = [this](int w, int h) {
    toolBar->setGeometry(0, 0, w, 29);
    statusLine->setGeometry(0, h - 19, w, 19);
  };

  setWindowTitle(Q("Крестики-нолики в четырёхмерном пространстве. Тарвелин"));
  setWindowIcon(WindowIconPicture());
  move(11, 111);
  // The menu bar takes its height from the window, so it is added here to leave the client area
  // its full 577 pixels.
  resize(kClientWidth, mainMenu->sizeHint().height() + kClientHeight);
  client->setMinimumSize(0, 0);

  boardPicture->OnMouseMove = [this](int x, int y) { PictureMouseMove(x, y); };
  boardPicture->OnClick = [this] { PictureClick(); };
  board_ = std::make_unique<view::BoardView>(game_, *boardPicture, *statusLine, colourMenu);
  // Every key of the main window passes its window first, before any control sees it.
  winId();
  // windowHandle() is null until the native window exists; winId() forces its creation and so has
  // to come first.
  windowHandle()->installEventFilter(this);
  StartBoard();
}

// Members go before the child widgets, which the base class deletes, so the BoardView is gone
// before the picture and status bar it was given.
MainWindow::~MainWindow() = default;

// Shared by the constructor and ClearGame. ClearGame wipes the picture before this call and sets
// the scores and the status bar after it.
void MainWindow::StartBoard() {
  game_.MoveCount = 0;
  view::DrawGrids(boardPicture->GetCanvas());
  game::ResetBoard(game_);
}

// The click callback carries no coordinates, so the last position is kept here for PictureClick.
void MainWindow::PictureMouseMove(int x, int y) {
  game_.CursorX = x;
  game_.CursorY = y;
}

void MainWindow::PictureClick() {
  // Pending settings are read once, at the next click, and the flag is cleared so that later
  // clicks skip this. It stands before the range check, so even a click outside the grids takes
  // them over.
  if (game_.SettingsPending == 1) {
    settings_.GetSettings(game_.DisplayDelay, game_.ComputerOff, game_.AnyLineOnePoint);
    game_.SettingsPending = 0;
  }
  const int32_t x = game_.CursorX;
  const int32_t y = game_.CursorY;
  // Only y from 31 to 389 goes on to the cell search; 30 and 390 are already outside. The range of
  // x is left to PickCell.
  if (y <= 30 || y >= 390) {
    return;
  }
  try {
    // PickCell throws on a miss, which leaves MarkCell as it was. On a hit the cell is stored
    // before the menu opens, because the menu entries pass on only a colour.
    const game::Cell cell = view::PickCell(x, y);
    game_.MarkCell.Layer = cell.Layer;
    game_.MarkCell.Col = cell.Col;
    game_.MarkCell.Row = cell.Row;
    board_->OpenColourMenu();
  } catch (const std::exception&) {
    // A click that hits no cell is ignored.
  }
}

// PlaceMark takes no arguments, so the colour has to be in the game state before the call.
void MainWindow::ColourChosen(int32_t chosenColour) {
  game_.ChosenColour = chosenColour;
  board_->PlaceMark();
}

// canClose comes in as true and becomes false only when the user declines. Three grids of 3 by 3
// cells with three colours each give 81 places, so 80 moves still bring up the question and 81 do
// not.
void MainWindow::CloseQuery(bool& canClose) {
  // A close goes without asking only while Shift is really down: a release of Shift that
  // went to another window leaves ShiftHeld set.
  if (game_.ShiftHeld == 1 && platform::Sys().KeyDown(platform::VK_SHIFT)) {
    // 82 is past the limit of 80, so the question below is skipped.
    game_.MoveCount = 82;
  }
  if (game_.MoveCount <= 80) {
    if (!platform::Sys().ConfirmBox("       Игра не закончена. Закрыть программу?\r\r",
                                    "Подтверждение: закрытие программы")) {
      canClose = false;
    }
  }
  if (game_.MoveCount >= 81) {
    canClose = true;
  }
}

// Expects a code from VirtualKey, not a Qt key. F5 and F11 act directly; the other keys trigger an
// action.
void MainWindow::KeyPressed(int key, bool shift) {
  if (shift) {
    game_.ShiftHeld = 1;
  }
  switch (key) {
    case platform::VK_F10:
      // The count is raised before the close starts, so Shift+F10 asks nothing even if the close
      // is postponed and Shift is up by then.
      if (shift) {
        game_.MoveCount = 82;
      }
      closeAction->trigger();
      break;
    case platform::VK_F5:
      repaint();
      break;
    case platform::VK_F11:
      platform::Sys().Popup(boardMenu, platform::Sys().CursorPos());
      break;
    case platform::VK_F9:
      scoreAction->trigger();
      break;
    case platform::VK_F12:
      newGameAction->trigger();
      break;
    case platform::VK_F8:
      showLinesAction->trigger();
      break;
    case platform::VK_F1:
      helpAction->trigger();
      break;
    case platform::VK_F7:
      settingsAction->trigger();
      break;
    default:
      break;
  }
}

// Goes by the Shift state, not by the key: releasing another key while Shift is down keeps the
// flag, and any release without Shift clears it.
void MainWindow::KeyReleased(int /*key*/, bool shift) {
  if (!shift) {
    game_.ShiftHeld = 0;
  }
}

void MainWindow::ClearGame() {
  if (!platform::Sys().ConfirmBox("                Сбросить игру?\r\r",
                                  "Подтверждение: сброс игры")) {
    return;
  }
  // Reaches far beyond the client area of 993 by 577, so the old marks are wiped before StartBoard
  // draws the grids again.
  boardPicture->GetCanvas().FillRect(0, 0, 10000, 10000);
  StartBoard();
  game_.CrossScore = 0;
  game_.NoughtScore = 0;
  game_.MoveCount = 0;
  // Both status calls take the values just set to zero, so they have to follow the assignments.
  view::WriteStatusMove(*statusLine, game::Nought, game_.MoveCount);
  view::AppendStatusScores(*statusLine, game_.CrossScore, game_.NoughtScore);
}

void MainWindow::ShowScore() {
  game::CountLines(game_, game::CountReport);
}

void MainWindow::OpenSettings() {
  forms::OpenSettings(game_, settings_, *settingsAction, *this);
}

void MainWindow::ShowHelp() {
  help_.setWindowTitle(Q("Справка в программе"));
  help_.show();
}

void MainWindow::ShowAbout() {
  about_.setWindowTitle(Q("О программе"));
  about_.show();
}

// displayRunning_ has to be false before close() is called, or closeEvent would postpone the
// request again. closePending_ is cleared first, so one request leads to one close even if the
// user then declines it.
void MainWindow::ShowClosedLines() {
  displayRunning_ = true;
  view::ShowClosedLines(game_, *boardPicture);
  displayRunning_ = false;
  if (closePending_) {
    closePending_ = false;
    close();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (displayRunning_) {
    // The display holds the thread: the close request is answered once it has ended.
    closePending_ = true;
    event->ignore();
    return;
  }
  bool canClose = true;
  CloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  // The other windows are closed and the event loop is told to quit, so an open help window does
  // not keep the program running.
  for (QWidget* w : {static_cast<QWidget*>(&help_), static_cast<QWidget*>(&about_),
                     static_cast<QWidget*>(&settings_)}) {
    w->close();
  }
  QCoreApplication::quit();
}

// Acts on key events of this window's own QWindow only. The base class's answer is returned, so a
// key handled here still travels on to the focused widget.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::KeyPress;
  if ((press || event->type() == QEvent::KeyRelease) && watched == windowHandle() &&
      windowHandle() != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    if (key->key() == Qt::Key_Shift) {
      shift = press;  // the Shift key's own press holds Shift, its release does not
    }
    if (press) {
      KeyPressed(VirtualKey(key->key()), shift);
    } else {
      KeyReleased(VirtualKey(key->key()), shift);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace app
