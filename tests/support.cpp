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
  app::State = game::GameState{};
  app::State.DisplayDelay = 2;
  form1 = std::make_unique<app::TForm1>();
  app::Form1 = form1.get();
  form2 = std::make_unique<forms::TForm2>();
  app::Form2 = form2.get();
  form3 = std::make_unique<forms::TForm3>();
  app::Form3 = form3.get();
  form4 = std::make_unique<forms::TForm4>();
  app::Form4 = form4.get();
}

void GameWindowTest::TearDown() {
  app::Form4 = nullptr;
  app::Form3 = nullptr;
  app::Form2 = nullptr;
  app::Form1 = nullptr;
  form4.reset();
  form3.reset();
  form2.reset();
  form1.reset();
}

void GameWindowTest::ClickAt(int x, int y) {
  form1->Image1MouseMove(x, y);
  form1->Image1Click();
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
