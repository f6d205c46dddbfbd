#include "station/console_handover.h"

#include <cmath>

#include "gfx/png.h"
#include "gfx/screen.h"
#include "station/metrics_text.h"
#include "station/web_details.h"
#include "station/web_history.h"
#include "station/web_messages.h"
#include "station/web_snapshot.h"
#include "station/web_telemetry.h"
#include "station/web_tracks.h"
#include "text/text.h"

namespace kivo {
namespace {
constexpr double kFrameSpacingSec = 0.05;
constexpr double kChangeSpacingSec = 0.5;  // how often the live map's changes are looked for
}  // namespace

void ConsoleHost::ShowFrame() {
  const gfx::IndexedImage image = gfx::Capture(screen_, screen_.visiblePage());
  std::vector<uint8_t> picture(image.pixels);
  // With the palette in the comparison, a change of colours alone counts as a new picture.
  for (const uint32_t rgb : image.palette) {
    for (int shift = 0; shift < 32; shift += 8) picture.push_back(uint8_t(rgb >> shift));
  }
  if (picture == shown_) return;
  std::string png = gfx::PngBytes(image);
  if (png.empty()) return;  // tried again at the next look
  shown_ = std::move(picture);
  queue_.PublishFrame(std::move(png));
}

ConsoleQueue::Reply ConsoleHost::Answer(std::string_view question) {
  if (text::StartsWith(question, kBaseLayerQuestion))
    return baseLayer_.Answer(st_, question.substr(kBaseLayerQuestion.size()));
  if (text::StartsWith(question, kSymbolQuestion))
    return symbols_.Answer(st_, question.substr(kSymbolQuestion.size()));
  if (question == kTracksQuestion)
    return ConsoleQueue::Reply{200, "application/json", TracksJson(st_)};
  if (question == "messages.json")
    return ConsoleQueue::Reply{200, "application/json", MessagesJson(st_)};
  constexpr std::string_view kDetails = "/details.json";
  if (question.size() > kDetails.size() && question.ends_with(kDetails))
    return DetailsAnswer(st_, question.substr(0, question.size() - kDetails.size()));
  return StationAnswer(st_, clock_, question);
}

void ConsoleHost::Yield() {
  inner_.Yield();
  Serve();
}

void ConsoleHost::YieldBusy() {
  inner_.YieldBusy();
  Serve();
}

void ConsoleHost::Serve() {
  const double now = clock_.Elapsed();
  if (std::fabs(now - lastLook_) >= kFrameSpacingSec) {
    lastLook_ = now;
    ShowFrame();
  }
  if (queue_.HistoryAsked()) {
    while (const std::optional<HistoryAsk> ask = queue_.TakeHistoryAsk())
      queue_.AnswerHistory(ask->id, HistoryAnswer(st_, clock_, *ask));
  }
  if (queue_.MapWatched() && std::fabs(now - lastChanges_) >= kChangeSpacingSec) {
    lastChanges_ = now;
    queue_.PublishChanges(changes_.Take(st_));
  }
  if (queue_.SnapshotsWanted())
    queue_.PublishSnapshots(StationsJson(st_), StationsGeoJson(st_), StatusJson(st_, serial_),
                            MetricsText(st_, serial_));
  if (queue_.QuestionsWaiting()) {
    while (auto q = queue_.TakeQuestion()) queue_.AnswerQuestion(q->first, Answer(q->second));
  }
}

}  // namespace kivo
