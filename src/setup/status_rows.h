#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "setup/setup_parts.h"

namespace kivo {

// The two bottom status rows as texts (row TextRows - 2, then TextRows - 1).
std::string FirstStatusRow(const SetupParts& st);
std::string SecondStatusRow(const SetupParts& st);
// Redraws both status rows, framed; a station without a TNC cannot stay in
// transmit, so XmtEnabled is forced off first.
void StatusRows(SetupParts& st, Platform& p);
// The frames of both status rows alone (after a text was printed over them).
void StatusFrame(SetupParts& st, Platform& p);

// The three-character timer token of the status corner: " P45", " P5m", " P'5".
std::string Countdown(std::string_view label, double due, double now);
// The status corner text and its colour (before ShowCorner).
struct CornerText {
  std::string text;
  int colour = 0;
};
// While a gpsd port has given no fix for kGpsdQuietSec the corner says so instead.
inline constexpr double kGpsdQuietSec = 30;
CornerText CornerTimers(const SetupParts& st, double now);
// The mode line's text ("" when no mode is set).
std::string ModeLineText(const SetupParts& st);
// Redraws the status corner, the time beside it and the mode line; sends a
// pending query.
void ModeCorner(SetupParts& st, Platform& p);

// Recomputes the pixel rows of the text rows after TextRows changed, sets the
// text rows and says which mode is on.
void RowGeometry(SetupParts& st, Platform& p);

}  // namespace kivo
