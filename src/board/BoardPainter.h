#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "board/BoardLayout.h"

class QPainter;

namespace kv {

class Interface;

// What lies behind the panels: the colour, and either the built-in grid graphic ("D"), a
// picture file ("I") or nothing more ("C").
struct BoardBackground {
    QColor colour = QColor(128, 128, 128);
    QString style = "D";
    QImage picture;  // style "I" only
};

// A Windows colour number (0x00BBGGRR) as a colour; anything that is not a number gives the
// default grey.
QColor ColourFromWindowsNumber(const QString& number);

// Applies the background preferences. A picture that cannot be loaded is reported ("Error
// trying to set grid background.") and leaves the colour that was set before the failure.
bool SetGridBackground(BoardBackground& background, const QString& colour, const QString& style,
                       const QString& imagePath, Interface& iface);

// Paints the board at zoom pixels per 1/15 of a twip-pixel (1.0 = 96 dots per inch). With
// drawControls the tie-breaker box and the update button are painted too (a window shows its
// own live controls there instead).
void PaintBoard(QPainter& painter, const BracketBoard& board, const BoardBackground& background, double zoom = 1.0,
                bool drawControls = true);

// The whole canvas as an image, for tests and saved pictures.
QImage RenderBoardImage(const BracketBoard& board, const BoardBackground& background, double zoom = 1.0);

// Canvas twips <-> pixels at a zoom.
int TwipsToPixels(int twips, double zoom = 1.0);
int PixelsToTwips(int pixels, double zoom = 1.0);

}  // namespace kv
