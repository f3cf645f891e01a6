// A pop-up menu attached to no control: items with captions, enabled states and click
// handlers. It is opened through the services (Services::Popup).
#pragma once

#include <QAction>
#include <QMenu>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  QAction* AddItem(const std::string& caption, std::function<void()> onClick);
  // Adds an action that is shared with other menus; it keeps its owner.
  void AddAction(QAction* action);
  int Count() const { return static_cast<int>(items_.size()); }
  QAction* Item(int index) const { return items_.at(index); }
  std::string Caption(int index) const;
  bool Enabled(int index) const;
  void SetEnabled(int index, bool enabled);
  // Chooses the item as the user would: its handler runs when it is enabled.
  void Click(int index);
  QMenu* Native() const { return menu_.get(); }

 private:
  std::unique_ptr<QMenu> menu_;
  std::vector<QAction*> items_;
};

}  // namespace platform
