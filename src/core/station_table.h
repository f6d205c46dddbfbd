#pragma once

#include <string>
#include <string_view>

#include "core/core_parts.h"
#include "platform/platform.h"

namespace kivo {

// The station table operations. Results come back through
// state.tables.currentStation and the counts.

// Looks a 9-character key up (shorter keys are padded); -1 when absent.
void FindStation(CoreParts& st, Platform& p, std::string_view key);
// The index's part of the lookup: the first of rows 1..stationCount whose
// call is the key; -1 when none. No fast-add window, no row 0.
int FindStationRow(Tables& t, std::string_view key);
// The index follows the count by itself; a row whose call column was written
// outside these operations is filed again here, a table written whole
// (backup load) rebuilds it.
void ReindexStationRow(Tables& t, int row);
void RebuildStationIndex(Tables& t);
void SyncStationIndex(Tables& t);
// True when the index agrees with the table (every row filed under its call,
// each call found at its first row); else why not.
bool StationIndexAgrees(Tables& t, std::string* why = nullptr);
// Appends a row for the key (dropping the ten oldest rows of a full table).
void AddStation(CoreParts& st, Platform& p, std::string_view key);
void DeleteStations(CoreParts& st, int first, int count);
// Deletes a station or own object, asking about the broadcast kill for own objects.
void KillStation(CoreParts& st, Platform& p, int row);

// The table's part of storing a report (ui/stored_position.h stores one
// whole, with the map, the track file and the list around these steps).
// The row currentStation when the record text is to be stored there, else -1
// (no such row, or a report still being made, with "%" or "&" in it).
// Either way the report is no longer ready.
int PositionRow(CoreParts& st, std::string_view text);
// A station inside the alarm radius is marked "A"; row 0 gives the own position.
void MarkPosition(CoreParts& st, int row, std::string_view text);
// Writes the text into the row (the own objects stay as they are in station mode).
void PutPosition(CoreParts& st, int row, std::string_view text);
// True when the track history is to be saved before it takes another record.
bool TrackHistoryFull(const CoreParts& st);
// Appends the row to the track history, dropping the oldest record when a
// save could not empty it.
void ExtendTrack(CoreParts& st, int row);

// Sorts the positions or (every other call) the latest statuses by time,
// printing its progress on a cleared text page.
void SortByTime(CoreParts& st, Platform& p);
void AddStatus(CoreParts& st, Platform& p, std::string_view key);
// Adds a line to the traffic log; it is printed when its kind is chosen on
// the PRINT menu, and a word marked " %" is sounded in Morse.
void AddTraffic(CoreParts& st, Platform& p, std::string_view line);
void ClearAll(CoreParts& st);
void DeleteStatus(CoreParts& st);
void ShiftHourSlots(CoreParts& st);
void MakeStamps(CoreParts& st, const Clock& clock);

struct RecordPosition {
  char state = ' ';    // column 11
  std::string symbol;  // column 27 then column 37
  double lat = 0;      // north positive
  double lon = 0;      // west positive
};
RecordPosition ReadRecordPosition(std::string_view record);

// One more packet heard from a row this hour (slot 1), capped at code 127.
// Row 342 counts the queries.
void CountHeard(CoreParts& st, int row);

// True while lookups are bypassed for the internet server's connect-time burst.
bool InFastAddWindow(const CoreParts& st, const Clock& clock);

}  // namespace kivo
