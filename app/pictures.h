// The pictures of the tool buttons and the window icon, drawn at 16 x 16.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace app {
QPixmap NewGamePicture();     // red crosses on a slanted dotted grid
QPixmap ShowLinesPicture();   // red and black strokes crossing
QPixmap ClosePicture();       // a black diagonal cross
QPixmap HelpPicture();        // a black question mark
QPixmap WindowIconPicture();  // a nought and a cross on a slanted grid
}  // namespace app
