#include "platform/popup_menu.h"

#include <QString>

namespace platform {

PopupMenu::PopupMenu() : menu_(std::make_unique<QMenu>()) {}
PopupMenu::~PopupMenu() = default;

QAction* PopupMenu::AddItem(const std::string& caption, std::function<void()> onClick) {
  QAction* action = menu_->addAction(QString::fromStdString(caption));
  QObject::connect(action, &QAction::triggered, menu_.get(),
                   [handler = std::move(onClick)] { handler(); });
  items_.push_back(action);
  return action;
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
