#pragma once

#include <QRect>
#include <QString>

#include "core/ProgramSettings.h"

namespace kv {

// The program's title as it appears in the start-up messages, and the name used in captions.
inline constexpr const char* kProgramTitle = "Korvalt Pro 2002";

// True when the command line names a remote-picks file: longer than 3 characters once trimmed
// and ending in "KVP" in any case (with or without a dot before it).
bool IsRemotePicksCommandLine(const QString& commandLine);
QString RemotePicksRefusedText();

// The templates file must be beside the shipped data; without it the program cannot start.
bool TemplateFilePresent(const QString& shippedDataDir);
QString TemplateMissingText();

// Window placement in twips (1 pixel = 15 twips at the usual 96 dots per inch).
inline constexpr int kShellTwipsPerPixel = 15;
int TwipsToPixels(const QString& twips, int fallbackPixels);
QString PixelsToTwips(int pixels);

// The main window's place on the first start: content (the board, the tree and the window's bars)
// bounded by the screen's available area and centred in it.
QRect FirstStartGeometry(QSize content, QRect available);

// Stores the main window's placement as the close check does: the state as one digit; the size
// and position only for a normal window; a minimised window comes back as a normal one.
void StoreWindowPlacement(ProgramSettings& settings, int state, int left, int top, int width, int height,
                          int splitterLeft);

}  // namespace kv
