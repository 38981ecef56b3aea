/*
 * Turns the board model into pixels on a QPainter, along with the twip and pixel conversions, the
 * zoom that fits an area, and the loading of the background preference. Every rectangle the model
 * holds in twips goes through ToPixels at the caller's zoom, so one zoom value keeps panels,
 * labels, captions and the background lattice in step. PaintBoard paints the background first,
 * then each visible panel with its seed and team labels, then the captions and, optionally, the
 * tie-breaker box and update button. RenderBoardImage runs the same path into a QImage, so a saved
 * picture matches the window.
 */
#include "board/BoardPainter.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/ColorTable.h"
#include "core/FileErrors.h"
#include "core/Interface.h"
#include "platform/SafeFile.h"

namespace kv {
namespace {

// A background picture larger than this is not one a board shows.
constexpr qint64 kLargestBackgroundFile = 64 * 1024 * 1024;

// One pixel is 15 twips at zoom 1.0. A 1005-twip team label is therefore 67 pixels wide at zoom
// 1.0 and 134 at zoom 2.0. The result stays fractional, so no rounding builds up across the board.
QRectF ToPixels(const QRect& twips, double zoom) {
    const double f = zoom / kTwipsPerPixel;
    return QRectF(twips.left() * f, twips.top() * f, twips.width() * f, twips.height() * f);
}

QFont BoardFont(const BracketBoard& board, double zoom) {
    QFont font(board.fontFamily);
    // Points at 96 dots per inch, in pixels, so every paint device lays text out alike.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(board.fontPointSize * 96.0 / 72.0 * zoom))));
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void PaintRaised(QPainter& painter, const QRectF& r, const QColor& face) {
    // The face is filled first. White top and left edges and grey bottom and right edges are then
    // drawn one pixel inside the far sides, which gives a raised look.
    painter.fillRect(r, face);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.right() - 1, r.top()));
    painter.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom() - 1));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(QPointF(r.left(), r.bottom() - 1), QPointF(r.right() - 1, r.bottom() - 1));
    painter.drawLine(QPointF(r.right() - 1, r.top()), QPointF(r.right() - 1, r.bottom() - 1));
}

void PaintText(QPainter& painter, const QRectF& r, const QString& text, const QColor& colour, bool centred) {
    // An empty text sets no pen and draws nothing.
    if (text.isEmpty()) return;
    painter.setPen(colour);
    painter.drawText(r, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine, text);
}

void PaintCaption(QPainter& painter, const BoardControl& c, double zoom) {
    if (!c.visible) return;
    const QRectF r = ToPixels(c.rect, zoom);
    // An invalid colour leaves the area unfilled, so whatever was painted beneath shows through
    // the caption.
    if (c.backColour.isValid()) painter.fillRect(r, c.backColour);
    PaintText(painter, r, c.text, kLabelBlack, c.centred);
}

void PaintDefaultGraphic(QPainter& painter, const QRectF& area, const QColor& base, double zoom) {
    // A fine lattice a shade lighter than the background colour, laid from the canvas's corner so
    // that an area wider than the canvas continues it.
    painter.setPen(base.lighter(118));
    // The lines are 15 pixels apart at zoom 1.0, which is 225 twips. Both loops start at the
    // multiple of the step at or below the area's edge, so a left edge of -40 with a step of 15
    // starts at -45.
    const double step = 15.0 * zoom;
    for (double x = std::floor(area.left() / step) * step; x < area.right(); x += step)
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (double y = std::floor(area.top() / step) * step; y < area.bottom(); y += step)
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}

// A label's text is cut at the edge of its own box, which the panel's edge may shorten: a long
// name never runs into the seed beside it or out of the panel.
void PaintLabel(QPainter& painter, const QRect& label, const QRect& panel, const QString& text, const QColor& colour,
                double zoom) {
    if (text.isEmpty()) return;
    // The clip is the part of the label that lies inside the panel. The text is still laid out in
    // the whole label rectangle, so cutting it never moves it.
    const QRectF box = ToPixels(label.intersected(panel), zoom);
    painter.save();
    painter.setClipRect(box);
    PaintText(painter, ToPixels(label, zoom), text, colour, false);
    painter.restore();
}

}  // namespace

int TwipsToPixels(int twips, double zoom) {
    // The canvas is 10095 × 6735 twips, which comes to 673 × 449 pixels at zoom 1.0.
    return static_cast<int>(std::lround(twips * zoom / kTwipsPerPixel));
}

int PixelsToTwips(int pixels, double zoom) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / zoom));
}

QSizeF BoardPixelSize(double zoom) {
    return QSizeF(kBoardWidth * zoom / kTwipsPerPixel, kBoardHeight * zoom / kTwipsPerPixel);
}

double ZoomToFit(const QSize& area) {
    const QSizeF natural = BoardPixelSize(1.0);
    // An empty or negative area gives the natural zoom rather than a zero or negative one.
    if (area.width() <= 0 || area.height() <= 0) return 1.0;
    // Both proportions are kept by taking the smaller ratio. An area of 1346 × 898 gives 2.0. An
    // area of 500 × 400 gives about 0.743 against 0.89, and that is raised to 0.75.
    return std::max(kSmallestBoardZoom, std::min(area.width() / natural.width(), area.height() / natural.height()));
}

QColor ColourFromWindowsNumber(const QString& number) {
    bool ok = false;
    const qlonglong n = number.trimmed().toLongLong(&ok);
    // Only whole numbers from 0 to 0xFFFFFF are taken. Text that is not a number, or a value
    // outside that range, gives mid grey.
    if (!ok || n < 0 || n > 0xFFFFFF) return QColor(128, 128, 128);
    return ColorFromValue(static_cast<qint32>(n));
}

bool SetGridBackground(BoardBackground& background, const QString& colour, const QString& style,
                       const QString& imagePath, Interface& iface) {
    // The colour is stored before the picture is checked, so a failed picture still keeps the new
    // colour.
    background.colour = ColourFromWindowsNumber(colour);
    if (style == "I") {
        // Only a regular file is read, so a FIFO or device under the name never holds the board up.
        const FileRead read = ReadRegularFile(imagePath, kLargestBackgroundFile);
        if (read.status == FileRead::Status::Missing || read.status == FileRead::Status::NotRegular) {
            iface.ShowError("Error trying to set grid background." + FileErrorTail(read));
            return false;
        }
        // Any failed read other than a missing or non-regular file leaves an empty image, so it is
        // reported as an invalid picture.
        const QImage picture = read.Ok() ? QImage::fromData(read.bytes) : QImage();
        if (picture.isNull()) {
            iface.ShowError("Error trying to set grid background." + ErrorTail(481, "Invalid picture"));
            return false;
        }
        background.style = "I";
        background.picture = picture;
    } else if (style == "C") {
        background.style = "C";
        background.picture = QImage();
    } else {
        background.style = "D";
        background.picture = QImage();
    }
    return true;
}

void PaintBoardBackground(QPainter& painter, const BoardBackground& background, const QRectF& area, double zoom) {
    painter.save();
    painter.fillRect(area, background.colour);
    // A style "I" with no picture gets only the colour fill, because the lattice branch excludes
    // "I".
    if (background.style == "I" && !background.picture.isNull()) {
        // A picture stands at the canvas's top left at its own size, as a picture box shows it.
        painter.setClipRect(area);
        painter.drawImage(QRectF(0, 0, background.picture.width() * zoom, background.picture.height() * zoom),
                          background.picture);
    } else if (background.style != "C" && background.style != "I") {
        PaintDefaultGraphic(painter, area, background.colour, zoom);
    }
    painter.restore();
}

void PaintBoard(QPainter& painter, const BracketBoard& board, const BoardBackground& background, double zoom,
                bool drawControls, bool drawBackground) {
    // The save here and the restore at the end hand the caller's font, pen and clip back
    // unchanged.
    painter.save();
    if (drawBackground)
        PaintBoardBackground(painter, background, ToPixels(QRect(0, 0, kBoardWidth, kBoardHeight), zoom), zoom);

    painter.setFont(BoardFont(board, zoom));
    for (int round = 1; round <= kBoardRoundCount; ++round) {
        for (const BoardPanel& p : board.Round(round)) {
            if (!p.visible) continue;
            PaintRaised(painter, ToPixels(p.rect, zoom), p.backColour);
            // The seed is painted before the team label. It appears only on panels that have a
            // seed label and only while that label is shown.
            if (p.hasSeed && p.seedVisible) PaintLabel(painter, p.SeedRect(), p.rect, p.seedText, p.seedColour, zoom);
            PaintLabel(painter, p.TeamRect(), p.rect, p.teamText, p.teamColour, zoom);
        }
    }

    // The champion and tie-breaker captions are painted whether or not drawControls is set. Only
    // the live controls are left to the window.
    PaintCaption(painter, board.champion, zoom);
    PaintCaption(painter, board.tieBreak1, zoom);
    PaintCaption(painter, board.tieBreak2, zoom);
    PaintCaption(painter, board.tieBreak3, zoom);
    if (drawControls) {
        if (board.tieBreaker.visible) {
            const QRectF r = ToPixels(board.tieBreaker.rect, zoom);
            painter.fillRect(r, board.tieBreaker.backColour);
            painter.setPen(QColor(128, 128, 128));
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            // The text is inset by 3 and 2 pixels scaled by the zoom, which keeps it clear of the
            // grey frame.
            PaintText(painter, r.adjusted(3 * zoom, 2 * zoom, 0, 0), board.tieBreaker.text, kLabelBlack, false);
        }
        if (board.updateButton.visible) {
            const QRectF r = ToPixels(board.updateButton.rect, zoom);
            PaintRaised(painter, r, kButtonFace);
            painter.setPen(kLabelBlack);
            painter.drawText(r, Qt::AlignCenter, board.updateButton.text);
        }
    }
    painter.restore();
}

QImage RenderBoardImage(const BracketBoard& board, const BoardBackground& background, double zoom) {
    // The image size uses the rounded pixel size, 673 × 449 at zoom 1.0.
    QImage image(TwipsToPixels(kBoardWidth, zoom), TwipsToPixels(kBoardHeight, zoom), QImage::Format_RGB32);
    // 3780 dots per metre is about 96 dots per inch, which matches the pixel scale the board
    // assumes.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(background.colour);
    QPainter painter(&image);
    PaintBoard(painter, board, background, zoom, true);
    painter.end();
    return image;
}

}  // namespace kv
