#include "core/record_report.h"

namespace kivo {
namespace {

bool Digits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return !s.empty();
}

}  // namespace

std::optional<CourseSpeed> RecordCourseSpeed(const Record80& r) {
  const std::string_view course = r.Get(rec::kCourse);
  const std::string_view knots = r.Get(rec::kSpeed);
  if (r.At(rec::kCourseSpeed.col + 3) != '/' || !Digits(course) || !Digits(knots)) {
    return std::nullopt;
  }
  return CourseSpeed{(course[0] - '0') * 100 + (course[1] - '0') * 10 + (course[2] - '0'),
                     (knots[0] - '0') * 100 + (knots[1] - '0') * 10 + (knots[2] - '0')};
}

std::string_view RecordComment(const Record80& r) {
  const int from = RecordCourseSpeed(r) ? rec::kComment.col : rec::kCourseSpeed.col;
  return r.Get(from, 80 - from + 1);
}

bool SatelliteRecord(const Record80& r) {
  return r.At(rec::kSymbol.col) == '0' && r.Get(rec::kCourse.col, 9) == "/A=999999";
}

}  // namespace kivo
