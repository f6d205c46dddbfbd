#pragma once

#include "decode/decode_parts.h"
#include "decode/decode_result.h"
#include "decode/rcv_packet.h"
#include "decode/report.h"
#include "platform/platform.h"

namespace kivo {

// The store step of the report readers: what they found goes into the
// tables, with the tags the packet row shows.

// The header's tag and keys are handed over for the rest of the line; the
// own call heard back notes its time.
void StoreHeader(DecodeParts& st, Platform& p, const HeaderResult& header, int headerEnd);

// The sender's row is looked up (currentStation, -1 when new).
void FindSender(DecodeParts& st, Platform& p, std::string_view key);

// A line that is a report counts as heard for the sender's row; an internet
// station's count is set aside in pkt and its row looked up again by the store.
void CountSender(DecodeParts& st, RcvPacket& pkt, bool internet);

// From here on the line is the object's own report, filed under its name:
// its row is looked up (currentStation, -1 for a new object).
void FileObject(DecodeParts& st, Platform& p, const ObjectFound& o, int headerEnd);

// Hands the record over for the position store: a kill of a row the table
// does not hold stores nothing ("Kll:"), a new station is added ("Add:"),
// a known one is updated ("Pos:"); a weather beacon over a held row keeps
// the weather stored behind its symbol.
void FilePosition(DecodeParts& st, Platform& p, const RcvPacket& pkt, const PositionFound& f);

// The Mic-E telemetry text goes to st.decode.micEText, and an emergency
// marks the current station for the alarm.
void FileMicE(DecodeParts& st, const MicEFound& found);

}  // namespace kivo
