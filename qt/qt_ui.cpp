#include "qt/qt_ui.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <atomic>
#include <exception>
#include <thread>

#include "os/system.h"
#include "qt/application.h"
#include "qt/main_window.h"
#include "qt/side_windows.h"
#include "shell/texts.h"

namespace qt {

namespace {

// Items are picked with the left mouse button only: the release of another button over an
// item chooses nothing, and the menu stays open.
class LeftButtonOnly : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
      // Returning true stops the event here, so QMenu never sees the release and can't trigger the
      // item under it.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

// The index of the item chosen, kept by the menu: an item triggered without the menu's own
// activation (a screen reader's Press) is not what exec() returns.
constexpr const char* kChosenItem = "chosenItem";

void FillPopup(QMenu& menu, const std::vector<shell::MenuItem>& items, const QString& name) {
  menu.clear();
  menu.setProperty(kChosenItem, QVariant());
  menu.setAccessibleName(name);
  QMenu* m = &menu;
  for (size_t i = 0; i < items.size(); ++i) {
    QAction* action = menu.addAction(QString::fromStdString(items[i].caption));
    action->setEnabled(items[i].enabled);
    QObject::connect(action, &QAction::triggered, m, [m, i] {
      m->setProperty(kChosenItem, static_cast<int>(i));
      m->hide();
    });
  }
}

std::unique_ptr<QMenu> BuildPopup(const std::vector<shell::MenuItem>& items, const QString& name) {
  auto menu = std::make_unique<QMenu>();
  menu->installEventFilter(new LeftButtonOnly(menu.get()));
  FillPopup(*menu, items, name);
  return menu;
}

QAction* FirstEnabled(const QMenu& menu) {
  for (QAction* action : menu.actions()) {
    if (action->isEnabled()) {
      return action;
    }
  }
  // Reached for an empty menu too, so callers have to test for null.
  return nullptr;
}

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::SetWindows(MainWindow* main, SideWindows* others) {
  main_ = main;
  others_ = others;
}

void QtUi::MessageDlg(shell::MsgKind kind, const std::string& text) {
  QMessageBox::Icon icon = QMessageBox::Information;
  if (kind == shell::MsgKind::Warning) {
    icon = QMessageBox::Warning;
  } else if (kind == shell::MsgKind::Error) {
    icon = QMessageBox::Critical;
  }
  const QString caption =
      QString::fromUtf8(shell::Tr(shell::texts::MessageCaptions[static_cast<size_t>(kind)]));
  QMessageBox box(icon, caption, MessageText(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
  keys_.AfterModal();
}

bool QtUi::ConfirmBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), MessageText(text),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  // Escape or closing the box counts as Cancel, so only the OK button, which is also the default
  // for Enter, gives true.
  box.setEscapeButton(QMessageBox::Cancel);
  const bool ok = box.exec() == QMessageBox::Ok;
  keys_.AfterModal();
  return ok;
}

int QtUi::Popup(const std::vector<shell::MenuItem>& items, shell::Point screen) {
  const bool pressed = main_ != nullptr && main_->Pressed();
  const QString name = pressed ? main_->Pressed()->menuName : QString();
  // One menu serves every pop-up, so that its window is made once; a pop-up asked for while it
  // is open gets a menu of its own.
  std::unique_ptr<QMenu> own;
  QMenu* menu = nullptr;
  if (!popup_) {
    popup_ = BuildPopup(items, name);
    menu = popup_.get();
  } else if (popup_->isVisible()) {
    own = BuildPopup(items, name);
    menu = own.get();
  } else {
    menu = popup_.get();
    FillPopup(*menu, items, name);
  }
  if (pressed) {
    // Opened for a cell from the keyboard or a screen reader: only the colours still free are
    // listed, the first of them chosen.
    if (QAction* first = FirstEnabled(*menu); first != nullptr) {
      for (QAction* action : menu->actions()) {
        action->setVisible(action->isEnabled());
      }
      menu->setActiveAction(first);
    }
  }
  QAction* chosen = menu->exec(QPoint(screen.X, screen.Y));
  keys_.AfterModal();
  if (chosen != nullptr) {
    return static_cast<int>(menu->actions().indexOf(chosen));
  }
  return menu->property(kChosenItem).isValid() ? menu->property(kChosenItem).toInt() : -1;
}

shell::Point QtUi::CursorPos() {
  // A cell pressed through the screen reader has its menu open at the cell.
  if (main_ != nullptr && main_->Pressed()) {
    return shell::Point{main_->Pressed()->screen.x(), main_->Pressed()->screen.y()};
  }
  const QPoint p = QCursor::pos();
  return shell::Point{p.x(), p.y()};
}

int64_t QtUi::DiskFree() {
  return os::WorkingDriveFree();
}

int64_t QtUi::Milliseconds() {
  return os::MonotonicMilliseconds();
}

void QtUi::PictureChanged() {
  if (main_ != nullptr) {
    main_->boardPicture->Changed();
  }
}

void QtUi::RepaintPicture() {
  if (main_ != nullptr) {
    main_->boardPicture->Repaint();
  }
}

void QtUi::RepaintWindow() {
  if (main_ != nullptr) {
    main_->repaint();
  }
}

void QtUi::SetStatusText(const std::string& text) {
  if (main_ != nullptr) {
    main_->statusLine->setText(QString::fromStdString(text));
    // Has to follow setText, since the changed cells and the news are told on the strength of a
    // status already shown.
    main_->AfterStatus();
  }
}

void QtUi::Tell(const std::string& text) {
  if (main_ != nullptr) {
    main_->Tell(QString::fromStdString(text));
  }
}

void QtUi::FocusCell(const game::Cell& cell) {
  if (main_ != nullptr) {
    main_->FocusCell(cell);
  }
}

void QtUi::SetCommandEnabled(shell::Command command, bool enabled) {
  if (main_ != nullptr) {
    // The menu entry and the tool button share this action, so one call switches both.
    main_->Action(command)->setEnabled(enabled);
  }
}

void QtUi::CloseMainWindow() {
  if (main_ != nullptr) {
    main_->close();
  }
}

void QtUi::ShowHelp() {
  if (others_ != nullptr) {
    others_->Help().setWindowTitle(QString::fromUtf8(shell::Tr(shell::texts::HelpCaption)));
    others_->Help().show();
  }
}

void QtUi::ShowAbout() {
  if (others_ != nullptr) {
    others_->About().setWindowTitle(QString::fromUtf8(shell::Tr(shell::texts::AboutCaption)));
    others_->About().show();
  }
}

void QtUi::ShowSettings(const game::Settings& settings) {
  if (others_ != nullptr) {
    others_->Settings().ShowSettings(settings);
  }
}

void QtUi::Aside(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::exception_ptr error;
  QObject wake;  // an event posted to it wakes the loop below
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    QCoreApplication::postEvent(&wake, new QEvent(QEvent::User));
  });
  // Paints, timers and the window system's other events go on; input and closes wait in the
  // window system's queue until the work has ended.
  while (!done) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  QCoreApplication::removePostedEvents(&wake);
  if (error) {
    std::rethrow_exception(error);
  }
}

void QtUi::HideSettings() {
  if (others_ != nullptr && others_->BuiltSettings() != nullptr) {
    others_->BuiltSettings()->hide();
  }
}

}  // namespace qt
