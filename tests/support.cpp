#include "tests/support.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "view/board_picture.h"

namespace testing_support {

TempDir::TempDir() : previous_(std::filesystem::current_path()) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kvaril-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) {
    std::abort();
  }
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

TempDir::~TempDir() {
  std::filesystem::current_path(previous_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

PicturePoint CellCentre(int col, int row, int layer) {
  return PicturePoint{40 + 320 * layer + 80 * col + 40, 210 + 60 * row - 60 * col};
}

void GameWindowTest::SetUp() {
  state.DisplayDelay = 2;
  helpWindow = std::make_unique<forms::HelpWindow>();
  aboutWindow = std::make_unique<forms::AboutWindow>();
  settingsDialog = std::make_unique<forms::SettingsDialog>();
  mainWindow = std::make_unique<app::MainWindow>(state, *helpWindow, *aboutWindow, *settingsDialog);
}

void GameWindowTest::TearDown() {
  mainWindow.reset();
  settingsDialog.reset();
  aboutWindow.reset();
  helpWindow.reset();
}

void GameWindowTest::ClickAt(int x, int y) {
  mainWindow->PictureMouseMove(x, y);
  mainWindow->PictureClick();
}

void GameWindowTest::Play(int col, int row, int layer, int colour) {
  sys.popupChoices.push_back(colour);
  const PicturePoint p = CellCentre(col, row, layer);
  ClickAt(p.x, p.y);
}

QImage EmptyGridsPicture() {
  QImage image(view::PictureWidth, view::PictureHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  platform::Canvas canvas(image);
  view::DrawGrids(canvas);
  return image;
}

bool IsColour(const QImage& image, int x, int y, QRgb rgb) {
  return image.pixel(x, y) == rgb;
}

}  // namespace testing_support
