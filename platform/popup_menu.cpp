/*
 * Wraps a QMenu and keeps its actions in items_, in the order added, so that captions, states and
 * clicks are reached by index. An index outside the list raises std::out_of_range from Item.
 */
#include "platform/popup_menu.h"

#include <QEvent>
#include <QMouseEvent>
#include <QString>

namespace platform {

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
      // True ends the event here, before the menu sees the release.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

PopupMenu::PopupMenu() : menu_(std::make_unique<QMenu>()) {
  // The menu is the filter's parent and deletes it.
  menu_->installEventFilter(new LeftButtonOnly(menu_.get()));
}
PopupMenu::~PopupMenu() = default;

QAction* PopupMenu::AddItem(const std::string& caption, std::function<void()> onClick) {
  QAction* action = menu_->addAction(QString::fromStdString(caption));
  // onClick must hold a callable: an empty one throws std::bad_function_call when the item is
  // chosen.
  QObject::connect(action, &QAction::triggered, menu_.get(),
                   [handler = std::move(onClick)] { handler(); });
  items_.push_back(action);
  return action;
}

void PopupMenu::AddAction(QAction* action) {
  menu_->addAction(action);
  // Only the pointer is kept, so the action has to outlive the use of its index.
  items_.push_back(action);
}

std::string PopupMenu::Caption(int index) const {
  return Item(index)->text().toStdString();
}
bool PopupMenu::Enabled(int index) const {
  return Item(index)->isEnabled();
}
void PopupMenu::SetEnabled(int index, bool enabled) {
  Item(index)->setEnabled(enabled);
}

void PopupMenu::Click(int index) {
  if (Enabled(index)) {
    Item(index)->trigger();
  }
}

}  // namespace platform
