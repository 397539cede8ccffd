/*
 * Maps each background scheme to its colours and separator flags; any value outside the enum gets
 * White's.
 */
#include "editor/viewoptions.h"

namespace qel {

TSchemeColors SchemeColors(TBackgroundScheme scheme) {
  const TColor grey = Rgb(128, 128, 128);
  const TColor navy = Rgb(0, 0, 128);
  const TColor purple = Rgb(128, 0, 128);
  switch (scheme) {
    case TBackgroundScheme::Gray:
      // Fields follow TSchemeColors order: board, LOW, HIGH, into current, out of current, then
      // the four separator and edge flags.
      return {clBtnFace, grey, clBlack, navy, purple, true, true, true, true};
    case TBackgroundScheme::Black:
      return {clBlack,
              Rgb(192, 192, 192),
              Rgb(255, 255, 0),
              Rgb(0, 255, 255),
              Rgb(255, 0, 0),
              false,
              true,
              true,
              false};
    case TBackgroundScheme::White:
    default:
      return {clWhite, grey, clBlack, navy, purple, true, false, true, false};
  }
}

}  // namespace qel
