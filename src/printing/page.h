#pragma once
// The printed page of the shown circuit, drawn through the painter: a frame with a title line
// and a title block, the background text, every element with its texts and clamps, the
// external clamps and the connections, scaled down when the circuit does not fit. The preview
// picture, the printer page and the files of `qel-cli print` are all drawn by PaintPage, so
// they cannot drift apart.
//
// Page units: the frame spans 1386 by 948 units with a margin of 30, so the whole page is
// 1446 by 1008 units. A preview shows one unit as one pixel (times its scale); on paper a
// unit is 1/127 inch (4.72 device pixels at 600 dpi) times the print factor.
//
// Cost: one visit of every element and every connection of the shown circuit.

#include <string>

#include "platform/control.h"

namespace qel {

class TGUIDeviceLst;
class TPainter;

constexpr int PageFrameWidth = 1386;
constexpr int PageFrameHeight = 948;
constexpr int PageMargin = 30;
constexpr int PageWidth = PageFrameWidth + 2 * PageMargin;    // 1446
constexpr int PageHeight = PageFrameHeight + 2 * PageMargin;  // 1008

// The print factor as configured: values at most 0.01 or above 10 (and anything that is not a
// number) mean 1.
double SanePrintFactor(double factor);

// How page units reach the device.
struct TPageDevice {
  // Print mode: the frame black, a smaller font measured in points, thick outlines of four
  // device pixels at 600 dpi. Preview mode: a grey frame, sizes in pixels, on white.
  bool Print = false;
  double UnitScale = 1;  // device pixels per page unit
  double FontScale = 1;  // painter font size per point
  double PenScale = 1;   // device pixels per pen pixel

  // A preview picture of PageWidth * scale by PageHeight * scale pixels.
  static TPageDevice Preview(double scale = 1);
  // Paper (or a picture drawn as paper) of `dpi` device pixels per inch; painter font sizes
  // are points on a 96 dpi screen, as the desktop painter takes them.
  static TPageDevice Paper(double dpi, double printFactor = 1);
  // Device pixels of the whole page.
  int Width() const;
  int Height() const;
};

// Where the circuit goes on the page: page point (x, y) of the circuit is drawn at
// ((x + OffX) * F, (y + OffY) * F) page units. Box is the circuit's extent in its own
// coordinates (board coordinates, the input clamps left of 0).
struct TPageFit {
  double F = 1;
  double OffX = PageMargin, OffY = PageMargin;
  TRect Box;
  bool Empty = true;
};

// The circuit has neither elements nor external clamps: there is nothing to print.
bool NothingToPrint(const TGUIDeviceLst& shown);
TPageFit FitPage(const TGUIDeviceLst& shown);
// The page's title: the description, else the shown file's name without folder and extension.
std::string PageTitle(const TGUIDeviceLst& shown);
// The file line ("File :  name   DD.MM.YY  hh:mm"), or "" when the shown file does not exist.
std::string PageFileLine(const TGUIDeviceLst& shown);

// Draws the whole page onto `painter`, whose origin is the page's top left corner.
void PaintPage(TPainter& painter, const TGUIDeviceLst& shown, const TPageDevice& device);

}  // namespace qel
