#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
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
// own live controls there instead); without drawBackground the caller has painted the
// background (over more than the canvas, say).
void PaintBoard(QPainter& painter, const BracketBoard& board, const BoardBackground& background, double zoom = 1.0,
                bool drawControls = true, bool drawBackground = true);
// The background over an area given in pixels, the canvas's top left at (0, 0).
void PaintBoardBackground(QPainter& painter, const BoardBackground& background, const QRectF& area, double zoom);

// The whole canvas as an image, for tests and saved pictures.
QImage RenderBoardImage(const BracketBoard& board, const BoardBackground& background, double zoom = 1.0);

// Canvas twips <-> pixels at a zoom.
int TwipsToPixels(int twips, double zoom = 1.0);
int PixelsToTwips(int pixels, double zoom = 1.0);

// The canvas's size in pixels at a zoom.
QSizeF BoardPixelSize(double zoom);
// The smallest zoom the board is drawn at: a little below its natural size, so that a pane that
// loses a bar's height or a little width still shows the whole board; a smaller area scrolls.
inline constexpr double kSmallestBoardZoom = 0.75;

// The largest zoom at which the whole canvas fits an area of pixels, keeping its proportions;
// never below kSmallestBoardZoom.
double ZoomToFit(const QSize& area);

}  // namespace kv
