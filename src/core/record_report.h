#pragma once

#include <optional>
#include <string_view>

#include "core/tables.h"

namespace kivo {

// What follows the symbol of a station record (column 38 on): a course and
// speed "ddd/ddd" and the comment after it, or, when the report had none,
// the comment from column 38 (a PHG or altitude extension stays part of it).
// e.g. "K3DIGI   !@011200z3854.00N/07702.00W#PHG5130 Demo digi"
struct CourseSpeed {
  int course = 0;
  int knots = 0;
};
std::optional<CourseSpeed> RecordCourseSpeed(const Record80& r);
std::string_view RecordComment(const Record80& r);

// A satellite's sub-point as the station's own tracker posts it: symbol
// "0" and the altitude "/A=999999" right after it.
bool SatelliteRecord(const Record80& r);

}  // namespace kivo
