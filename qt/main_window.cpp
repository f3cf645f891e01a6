#include "qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "qt/board_accessible.h"
#include "qt/layout.h"
#include "qt/pictures.h"
#include "qt/side_windows.h"
#include "shell/board_picture.h"
#include "shell/board_text.h"
#include "shell/keys.h"
#include "shell/press_cell.h"
#include "shell/texts.h"

namespace qt {

namespace {

// The client area: the tool bar along the top, the picture under it, anchored top-left, and
// the status bar along the bottom.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}
  // Empty until the window's constructor has made the two bars it places, so resizeEvent tests it
  // before the call.
  std::function<void(int w, int h)> OnResize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (OnResize) {
      OnResize(width(), height());
    }
  }
};

namespace layout = shell::layout;

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent), label_(new QLabel(this)) {
  // As plain text, a status text that holds tags is shown as written and not taken for rich text.
  label_->setTextFormat(Qt::PlainText);
  addWidget(label_, 1);
}

// Turns a Qt key into the key code the shell works with. The result is 0 for a key without a code
// here, and the caller passes that 0 on too.
int KeyCode(int qtKey) {
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    // Both ranges run without gaps, so the distance carries over: F5 lies 4 after F1 and gives
    // shell::KeyF1 + 4.
    return shell::KeyF1 + (qtKey - Qt::Key_F1);
  }
  // Qt numbers these keys by their upper-case ASCII codes, which are also their virtual-key codes,
  // so A stays 0x41.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return qtKey;
  }
  switch (qtKey) {
    case Qt::Key_Shift:
      return shell::KeyShift;
    case Qt::Key_Control:
      return shell::KeyControl;
    case Qt::Key_Escape:
      return shell::KeyEscape;
    case Qt::Key_Space:
      return 0x20;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 0x0D;
    default:
      return 0;
  }
}

MainWindow::MainWindow(shell::Program& program, SideWindows* others)
    : program_(program), others_(others) {
  InstallAccessibleInterfaces();
  auto* client = new ClientArea(this);
  setCentralWidget(client);
  client->setFont(FontOf(layout::Main.font));

  for (const shell::CommandText& c : shell::kCommands) {
    auto* action = new QAction(Q(shell::Tr(c.caption)), this);
    if (*c.hint != '\0') {
      action->setProperty("hint", Q(shell::Tr(c.hint)));
    }
    const shell::Command command = c.command;
    connect(action, &QAction::triggered, this, [this, command] { program_.Run(command); });
    action->setProperty(kDeferredPress, true);
    actions_[static_cast<size_t>(command)] = action;
  }

  boardPicture = new PictureWidget(client, program_);
  // Set before anything asks for the picture's accessible interface, which is kept once made.
  boardPicture->Game = &program_.Game();
  boardPicture->OnCellPress = [this](const game::Cell& cell) {
    QTimer::singleShot(0, this, [this, cell] { PressCell(cell); });
  };
  boardPicture->move(layout::Picture.x, layout::Picture.y);
  statusLine = new StatusLine(client);

  mainMenu = new QMenuBar(this);
  setMenuBar(mainMenu);
  for (size_t m = 0; m < shell::kMainMenu.size(); ++m) {
    const shell::MenuText& text = shell::kMainMenu[m];
    menus_[m] = mainMenu->addMenu(Q(shell::Tr(text.caption)));
    if (*text.hint != '\0') {
      menus_[m]->menuAction()->setProperty("hint", Q(shell::Tr(text.hint)));
    }
    for (const shell::Command c : shell::MenuItems(text.menu)) {
      menus_[m]->addAction(Action(c));
    }
  }

  // The tool buttons stay plain buttons with hints of their own and trigger the actions.
  toolBar = new QWidget(client);
  for (size_t i = 0; i < layout::ToolButtons.size(); ++i) {
    const layout::ToolButton& place = layout::ToolButtons[i];
    const shell::CommandText& text = shell::TextOf(place.command);
    auto* b = new QToolButton(toolBar);
    b->setProperty(kDeferredPress, true);
    b->setGeometry(QtRect(place.place));
    b->setIcon(ToolPicture(place.picture));
    b->setIconSize(QSize(layout::ToolPictureSize, layout::ToolPictureSize));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(Q(shell::Tr(text.buttonHint)));
    // What a screen reader says of the button.
    b->setAccessibleName(Q(shell::Tr(text.accessibleName)));
    b->setAccessibleDescription(Q(shell::Tr(text.accessibleDescription)));
    connect(b, &QToolButton::clicked, Action(place.command), &QAction::trigger);
    toolButtons_[i] = b;
  }
  boardPicture->setAccessibleName(Q(shell::Tr(shell::texts::BoardName)));
  boardPicture->setAccessibleDescription(Q(shell::Tr(shell::texts::BoardDescription)));
  statusLine->setAccessibleName(Q(shell::Tr(shell::texts::StatusName)));
  statusLine->setAccessibleDescription(Q(shell::Tr(shell::texts::StatusDescription)));

  client->OnResize = [this](int w, int h) {
    toolBar->setGeometry(0, 0, w, layout::ToolBarHeight);
    statusLine->setGeometry(0, h - layout::StatusBarHeight, w, layout::StatusBarHeight);
  };

  // The window shows the application's icon, which the start sets once for every window.
  setWindowTitle(Q(shell::Tr(shell::texts::MainWindowCaption)));
  // The application's title is the window's icon name, which task bars and window lists show.
  setWindowIconText(Q(shell::Tr(shell::texts::ApplicationTitle)));
  move(layout::Main.x, layout::Main.y);
  resize(layout::Main.client.width, mainMenu->sizeHint().height() + layout::Main.client.height);
  client->setMinimumSize(0, 0);

  boardPicture->OnMouseMove = [this](int x, int y) { program_.MouseMoveOnScreen(x, y); };
  boardPicture->OnClick = [this] { program_.Click(); };
  std::copy(std::begin(program_.Game().Board), std::end(program_.Game().Board),
            shownBoard_.begin());
  news_ = QAccessible::registerAccessibleInterface(new MoveNews(statusLine));
  statusLine->setProperty(kMoveNews, QVariant::fromValue(news_));
  // Every key of the main window passes its window first, before any control sees it.
  winId();
  windowHandle()->installEventFilter(this);
  boardPicture->installEventFilter(this);
  boardPicture->setProperty(kFocusCell, 0);
  assistive_ = std::make_unique<AssistiveWatch>([this](bool active) { SetKeyboardAccess(active); });
  SetKeyboardAccess(QAccessible::isActive());
}

MainWindow::~MainWindow() {
  // The news object names no QObject, so Qt cannot drop it along with one; it is released by its
  // id.
  QAccessible::deleteAccessibleInterface(news_);
}

void MainWindow::PressCell(const game::Cell& cell) {
  const shell::Point centre = shell::CellCentre(cell);
  // Holds the cell's centre in screen coordinates and its menu text just while shell::PressCell
  // runs, for code called from within it.
  pressed_ = PressedCell{boardPicture->mapToGlobal(QPoint(centre.X, centre.Y)),
                         QString::fromStdString(shell::ColourMenuText(cell))};
  shell::PressCell(program_, cell);
  pressed_.reset();
}

void MainWindow::AfterStatus() {
  const game::GameState& g = program_.Game();
  const std::array<int32_t, game::CellCount> before = shownBoard_;
  const QString news =
      QString::fromStdString(shell::MarkNews(g, shownBoard_, program_.ComputerAnswering()));
  std::array<bool, kDrawnCells> changed{};
  for (int i = 0; i < game::CellCount; ++i) {
    if (before[i] != shownBoard_[i]) {
      changed[CellChildIndex(game::CellAt(i))] = true;
    }
  }
  for (int k = 0; k < kDrawnCells; ++k) {
    if (changed[k]) {
      QAccessibleEvent event(boardPicture, QAccessible::NameChanged);
      event.setChild(k);
      QAccessible::updateAccessibility(&event);
    }
  }
  // The user's mark and the computer's answer are told together once the handler that placed
  // them has returned, with what changed in the status then: whose move and the scores only
  // where they changed.
  if (!newsPending_) {
    newsPending_ = true;
    QTimer::singleShot(0, this, [this] {
      newsPending_ = false;
      QString text = news_texts_.join(QStringLiteral(". "));
      news_texts_.clear();
      if (!text.isEmpty()) {
        text += QStringLiteral(".");
      }
      const QString status =
          QString::fromStdString(shell::StatusNews(program_.Game(), toldStatus_));
      if (!status.isEmpty()) {
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + status;
      }
      if (!text.isEmpty()) {
        static_cast<MoveNews*>(QAccessible::accessibleInterface(news_))->Tell(text);
      }
    });
  }
  if (!news.isEmpty()) {
    news_texts_ << news;
  }
}

// Speaks at once, without joining or waiting for the queued news of marks.
void MainWindow::Tell(const QString& text) {
  static_cast<MoveNews*>(QAccessible::accessibleInterface(news_))->Tell(text);
}

void MainWindow::FocusCell(const game::Cell& cell) {
  if (boardPicture->focusPolicy() == Qt::NoFocus) {
    return;
  }
  const int index = CellChildIndex(cell);
  if (focusWidget() == boardPicture) {
    TellFocusCell(boardPicture, index);
  } else {
    boardPicture->setProperty(kFocusCell, index);
  }
}

QMenu* MainWindow::MenuOf(shell::Menu menu) const {
  for (size_t m = 0; m < shell::kMainMenu.size(); ++m) {
    if (shell::kMainMenu[m].menu == menu) {
      return menus_[m];
    }
  }
  return nullptr;
}

QToolButton* MainWindow::ToolButtonOf(shell::Command command) const {
  for (size_t i = 0; i < layout::ToolButtons.size(); ++i) {
    if (layout::ToolButtons[i].command == command) {
      return toolButtons_[i];
    }
  }
  return nullptr;
}

void MainWindow::SetKeyboardAccess(bool on) {
  const Qt::FocusPolicy policy = on ? Qt::TabFocus : Qt::NoFocus;
  std::vector<QWidget*> focusable(toolButtons_.begin(), toolButtons_.end());
  focusable.push_back(boardPicture);
  for (QWidget* w : focusable) {
    w->setFocusPolicy(policy);
    if (!on && w->hasFocus()) {
      w->clearFocus();
    }
  }
}

bool MainWindow::BoardEvent(QEvent* event) {
  // The focus policy is the switch: set while an assistive technology is active.
  if (boardPicture->focusPolicy() == Qt::NoFocus) {
    return false;
  }
  const int focused = boardPicture->property(kFocusCell).toInt();
  if (event->type() == QEvent::FocusIn) {
    // After the picture's own focus event, the cell's.
    QTimer::singleShot(0, this, [this] {
      if (focusWidget() == boardPicture) {
        TellFocusCell(boardPicture, boardPicture->property(kFocusCell).toInt());
      }
    });
    return false;
  }
  if (event->type() != QEvent::KeyPress) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    return false;
  }
  const int to = FocusStep(focused, key->key());
  if (to >= 0) {
    if (to != focused) {
      TellFocusCell(boardPicture, to);
    }
    return true;
  }
  // The commands on the cell, by the character of the key (Qt gives a letter in upper case, a
  // Cyrillic one as its code point): the same key on the Latin and the Russian layout.
  const std::optional<shell::CellCommand> command =
      (key->modifiers() & Qt::ShiftModifier)
          ? std::nullopt
          : shell::CellCommandOfCharacter(static_cast<char32_t>(key->key()));
  if (command) {
    if (!key->isAutoRepeat()) {
      const game::Cell cell = CellOfChild(focused);
      QTimer::singleShot(0, this, [this, cell, c = *command] { program_.RunOnCell(c, cell); });
    }
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) {
    if (!key->isAutoRepeat()) {
      const game::Cell cell = CellOfChild(focused);
      QTimer::singleShot(0, this, [this, cell] { PressCell(cell); });
    }
    return true;
  }
  return false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!program_.CloseQuery()) {
    event->ignore();
    // The window stays, and it stays on screen: had anything taken it down while the question
    // was open, it comes back, once this close is over. Qt then still counts it as shown, so
    // it is hidden first.
    if (!isVisible()) {
      QTimer::singleShot(0, this, [this] {
        hide();
        show();
        raise();
      });
    }
    return;
  }
  event->accept();
  if (others_ != nullptr) {
    others_->CloseAll();
  }
  QCoreApplication::quit();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == boardPicture) {
    return BoardEvent(event) || QMainWindow::eventFilter(watched, event);
  }
  // A close of the window system (the title bar's close button) while a box or a menu of the
  // program is open is ignored, as Windows ignores it on the windows a box disables. Qt lets
  // one through while the window's own close runs (F10, the menu item, the close button, whose
  // question is that box), and then takes the window down at once, whatever the question's
  // answer.
  if (event->type() == QEvent::Close && watched == windowHandle() &&
      (QApplication::activeModalWidget() != nullptr ||
       QApplication::activePopupWidget() != nullptr)) {
    event->ignore();
    return true;
  }
  const bool press = event->type() == QEvent::KeyPress;
  if ((press || event->type() == QEvent::KeyRelease) && watched == windowHandle() &&
      windowHandle() != nullptr) {
    const auto* key = static_cast<QKeyEvent*>(event);
    bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    if (key->key() == Qt::Key_Shift) {
      shift = press;  // the Shift key's own press holds Shift, its release does not
    }
    if (press) {
      program_.KeyDown(KeyCode(key->key()), shift);
    } else {
      program_.KeyUp(KeyCode(key->key()), shift);
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace qt
