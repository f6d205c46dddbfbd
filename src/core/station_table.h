#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "station/state.h"

namespace kivo {

// The station table operations. Results come back through
// state.tables.currentStation and the counts.

// Looks a 9-character key up (shorter keys are padded); -1 when absent.
void FindStation(State& st, Platform& p, std::string_view key);
// Appends a row for the key (dropping the ten oldest rows of a full table).
void AddStation(State& st, Platform& p, std::string_view key);
void DeleteStations(State& st, int first, int count);
// Deletes a station or own object, asking about the broadcast kill for own objects.
void KillStation(State& st, Platform& p, int row);
// Stores state.handover.newPositText into row currentStation, draws it, tracks it.
void StorePosition(State& st, Platform& p);
// The same for another record text (a waiting or deferred GPS fix).
void StorePosition(State& st, Platform& p, std::string_view text);
void SortByTime(State& st, Platform& p);
void AddStatus(State& st, Platform& p, std::string_view key);
void AddTraffic(State& st, Platform& p, std::string_view line);
void ClearAll(State& st);
void DeleteStatus(State& st);
void ShiftHourSlots(State& st);
void MakeStamps(State& st, const Clock& clock);

struct RecordPosition {
  char state = ' ';    // column 11
  std::string symbol;  // column 27 then column 37
  double lat = 0;      // north positive
  double lon = 0;      // west positive
};
RecordPosition ReadRecordPosition(std::string_view record);

// One more packet heard from a row this hour (slot 1), capped at code 127.
// Row 342 counts the queries.
void CountHeard(State& st, int row);

// True while lookups are bypassed for the internet server's connect-time burst.
bool InFastAddWindow(const State& st, const Clock& clock);

}  // namespace kivo
