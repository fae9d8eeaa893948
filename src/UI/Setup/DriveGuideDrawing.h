#pragma once

#include <QSizeF>
#include <QStringList>

class QPainter;
class QPalette;

namespace Lumio {

namespace DriveSetupTexts {
struct GuideExample;
}

// The two guide pictures of the link step, drawn as the Drive web page
// looks with the month's example folders: the platform folder's listing
// with the user's row marked in orange, and the folder's title menu with
// "Bagikan" and "Salin link". They take their surfaces from the palette
// and their texts from the kit, so they sit in the page's light or dark
// look.
namespace DriveGuideDrawing {

enum class Picture { folderListing, folderMenu };

// The picture's own size; it is drawn scaled to the width it gets.
QSizeF naturalSize(Picture picture);

// Draws the picture into (0, 0, naturalSize); the texts drawn, as drawn
// (shortened where they would not fit), are added to drawn when given.
void draw(QPainter &painter, Picture picture, const DriveSetupTexts::GuideExample &example, const QPalette &palette,
          bool dark, QStringList *drawn = nullptr);

} // namespace DriveGuideDrawing

} // namespace Lumio
