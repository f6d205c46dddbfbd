#include "archive/archive_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace kivo {
namespace {

constexpr int kBusyMs = 2000;
constexpr double kPositionScale = 1e6;  // stored in millionths of a degree
constexpr int kSizeRounds = 8;
constexpr int64_t kSizeStepDivisor = 20;  // a size prune removes a twentieth at a time

// Lines keep the raw bytes after the sender's call, which the call table holds.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS call(id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS line(t INTEGER NOT NULL, port INTEGER, src INTEGER NOT NULL,"
    " obj INTEGER, kind INTEGER, lat INTEGER, lon INTEGER, course INTEGER, speed INTEGER,"
    " symbol TEXT, addressee TEXT, raw BLOB NOT NULL);"
    "CREATE INDEX IF NOT EXISTS line_src ON line(src, t);"
    "CREATE INDEX IF NOT EXISTS line_obj ON line(obj, t) WHERE obj IS NOT NULL;";

ArchiveStatus StatusOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ArchiveStatus::kOk;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ArchiveStatus::kDamaged;
    case SQLITE_FULL:
      return ArchiveStatus::kFull;
    default:
      return ArchiveStatus::kUnwritable;
  }
}

bool Exists(const std::string& path) {
  struct stat sb {};
  return stat(path.c_str(), &sb) == 0;
}

int64_t Scaled(double degrees) {
  return std::llround(degrees * kPositionScale);
}

std::string ColumnText(sqlite3_stmt* s, int col) {
  const unsigned char* text = sqlite3_column_text(s, col);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, col)))
              : std::string();
}

// One statement run to its end; its first row's first column when it has one.
int Step(sqlite3* db, const char* sql, std::string* first = nullptr) {
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool seen = false;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    if (first && !seen) *first = ColumnText(s, 0);
    seen = true;
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int64_t Pragma(sqlite3* db, const char* sql) {
  std::string v;
  if (Step(db, sql, &v) != SQLITE_OK) return 0;
  return std::atoll(v.c_str());
}

}  // namespace

ArchiveDb::~ArchiveDb() {
  Close();
}

void ArchiveDb::Finalize() {
  for (sqlite3_stmt** s : {&insertLine_, &insertCall_, &findCall_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  callIds_.clear();
}

void ArchiveDb::Close() {
  Finalize();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

ArchiveStatus ArchiveDb::Fail(int rc, std::string& why) {
  why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  // A full disk can surface as an input/output error of the log's index.
  const int err = db_ ? sqlite3_system_errno(db_) : 0;
  if (err == ENOSPC) return ArchiveStatus::kFull;
  // The system's reason says more than "unable to open database file".
  if (err != 0 && ((rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN))
    why = std::strerror(err);
  const ArchiveStatus status = StatusOf(rc);
  return status == ArchiveStatus::kOk ? ArchiveStatus::kUnwritable : status;
}

ArchiveStatus ArchiveDb::Exec(const char* sql, std::string& why) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? ArchiveStatus::kOk : Fail(rc, why);
}

ArchiveStatus ArchiveDb::Open(const std::string& hostPath, bool write, bool check,
                              std::string& why) {
  Close();
  if (!write && !Exists(hostPath)) {
    why = "no archive yet";
    return ArchiveStatus::kMissing;
  }
  if (write) {
    // SQLite falls back to reading when it may not write, and its reason is lost.
    const int fd = ::open(hostPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      why = std::strerror(errno);
      return errno == ENOSPC ? ArchiveStatus::kFull : ArchiveStatus::kUnwritable;
    }
    ::close(fd);
  }
  const int flags = (write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                    SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(hostPath.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    const ArchiveStatus status = Fail(rc, why);
    Close();
    return status;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyMs);
  ArchiveStatus status = ArchiveStatus::kOk;
  auto failed = [&](ArchiveStatus s) {
    status = s;
    if (status != ArchiveStatus::kOk) Close();
    return status != ArchiveStatus::kOk;
  };
  if (write) {
    // A killed program loses at most the transaction it was writing: WAL
    // with normal syncing never leaves a half-written page behind.
    std::string mode;
    rc = Step(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return failed(Fail(rc, why)), status;
    if (mode != "wal") {
      why = "the file system refuses a write-ahead log";
      return failed(ArchiveStatus::kUnwritable), status;
    }
    if (failed(Exec("PRAGMA synchronous=NORMAL", why))) return status;
    if (failed(Exec(kSchema, why))) return status;
  } else {
    // Reading an archive that was never written to gives no lines.
    std::string tables;
    rc = Step(db_, "SELECT count(*) FROM sqlite_master WHERE name='line'", &tables);
    if (rc != SQLITE_OK) return failed(Fail(rc, why)), status;
    if (tables != "1") {
      why = "the archive holds no lines yet";
      return failed(ArchiveStatus::kMissing), status;
    }
  }
  if (check && failed(Check(why))) return status;
  if (!write) return status;
  const char* kInsertLine =
      "INSERT INTO line(t,port,src,obj,kind,lat,lon,course,speed,symbol,addressee,raw)"
      " VALUES(?,?,?,?,?,?,?,?,?,?,?,?)";
  for (auto [sql, stmt] : {std::pair{kInsertLine, &insertLine_},
                           std::pair{"INSERT OR IGNORE INTO call(name) VALUES(?)", &insertCall_},
                           std::pair{"SELECT id FROM call WHERE name=?", &findCall_}}) {
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    if (rc != SQLITE_OK) return failed(Fail(rc, why)), status;
  }
  return status;
}

ArchiveStatus ArchiveDb::Check(std::string& why) {
  if (!db_) return ArchiveStatus::kMissing;
  std::string verdict;
  const int rc = Step(db_, "PRAGMA quick_check(1)", &verdict);
  if (rc != SQLITE_OK) return Fail(rc, why);
  if (verdict != "ok") {
    why = verdict;
    return ArchiveStatus::kDamaged;
  }
  return ArchiveStatus::kOk;
}

int64_t ArchiveDb::CallId(const std::string& call, std::string& why, ArchiveStatus& status) {
  if (const auto it = callIds_.find(call); it != callIds_.end()) return it->second;
  for (sqlite3_stmt* s : {insertCall_, findCall_}) {
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
  }
  int rc = sqlite3_step(insertCall_);
  if (rc != SQLITE_DONE) {
    status = Fail(rc, why);
    return 0;
  }
  rc = sqlite3_step(findCall_);
  if (rc != SQLITE_ROW) {
    status = Fail(rc, why);
    return 0;
  }
  const int64_t id = sqlite3_column_int64(findCall_, 0);
  sqlite3_reset(findCall_);
  callIds_.emplace(call, id);
  return id;
}

ArchiveStatus ArchiveDb::Insert(const std::vector<ArchiveLine>& lines, std::string& why) {
  if (!db_) {
    why = "the archive is not open";
    return ArchiveStatus::kUnwritable;
  }
  if (const ArchiveStatus s = Exec("BEGIN", why); s != ArchiveStatus::kOk) return s;
  ArchiveStatus status = ArchiveStatus::kOk;
  sqlite3_stmt* s = insertLine_;
  for (const ArchiveLine& l : lines) {
    const int64_t src = CallId(l.source, why, status);
    const int64_t obj = l.name.empty() ? 0 : CallId(l.name, why, status);
    if (status != ArchiveStatus::kOk) break;
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    sqlite3_bind_int64(s, 1, l.utcSeconds);
    sqlite3_bind_int(s, 2, l.port);
    sqlite3_bind_int64(s, 3, src);
    if (obj != 0) sqlite3_bind_int64(s, 4, obj);
    if (l.kind != 0) sqlite3_bind_int(s, 5, static_cast<unsigned char>(l.kind));
    if (l.hasPosition) {
      sqlite3_bind_int64(s, 6, Scaled(l.lat));
      sqlite3_bind_int64(s, 7, Scaled(l.lon));
    }
    if (l.course >= 0) sqlite3_bind_int(s, 8, l.course);
    if (l.speed >= 0) sqlite3_bind_int(s, 9, l.speed);
    if (!l.symbol.empty())
      sqlite3_bind_text(s, 10, l.symbol.data(), static_cast<int>(l.symbol.size()), SQLITE_STATIC);
    if (!l.addressee.empty())
      sqlite3_bind_text(s, 11, l.addressee.data(), static_cast<int>(l.addressee.size()),
                        SQLITE_STATIC);
    // The raw line always begins with the sender's call.
    const std::size_t skip = l.raw.compare(0, l.source.size(), l.source) == 0 ? l.source.size() : 0;
    sqlite3_bind_blob(s, 12, l.raw.data() + skip, static_cast<int>(l.raw.size() - skip),
                      SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) {
      status = Fail(rc, why);
      break;
    }
  }
  sqlite3_reset(s);
  if (status == ArchiveStatus::kOk) status = Exec("COMMIT", why);
  if (status != ArchiveStatus::kOk) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    callIds_.clear();  // ids made in the lost transaction are gone with it
  }
  return status;
}

int64_t ArchiveDb::UsedBytes() {
  if (!db_) return 0;
  const int64_t pages = Pragma(db_, "PRAGMA page_count") - Pragma(db_, "PRAGMA freelist_count");
  return pages * Pragma(db_, "PRAGMA page_size");
}

ArchiveStatus ArchiveDb::Prune(int64_t nowUtc, int days, int64_t maxBytes, int64_t& removed,
                               std::string& why) {
  removed = 0;
  if (!db_) return ArchiveStatus::kUnwritable;
  // Lines are kept in the order heard: the old ones are a run at the start.
  auto removeBelow = [&](int64_t rowid) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "DELETE FROM line WHERE rowid < ?", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_int64(s, 1, rowid);
      rc = sqlite3_step(s);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return Fail(rc, why);
    removed += sqlite3_changes(db_);
    return ArchiveStatus::kOk;
  };
  if (days > 0) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(
        db_,
        "SELECT coalesce((SELECT rowid FROM line WHERE t >= ?1 ORDER BY rowid LIMIT 1),"
        " (SELECT max(rowid) + 1 FROM line), 0)",
        -1, &s, nullptr);
    int64_t first = 0;
    if (rc == SQLITE_OK) {
      sqlite3_bind_int64(s, 1, nowUtc - static_cast<int64_t>(days) * 86400);
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) first = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return Fail(rc, why);
    if (const ArchiveStatus st = removeBelow(first); st != ArchiveStatus::kOk) return st;
  }
  // The oldest share of the lines by which the pages overshoot, and a
  // twentieth more so that the next lines find room.
  for (int round = 0; round < kSizeRounds && maxBytes > 0; ++round) {
    const int64_t used = UsedBytes();
    if (used <= maxBytes) break;
    const int64_t low = Pragma(db_, "SELECT min(rowid) FROM line");
    const int64_t high = Pragma(db_, "SELECT max(rowid) FROM line");
    if (high <= low) break;
    const double share =
        static_cast<double>(used - maxBytes) / static_cast<double>(used) + 1.0 / kSizeStepDivisor;
    const auto span = static_cast<int64_t>(static_cast<double>(high - low) * share);
    if (const ArchiveStatus st = removeBelow(low + std::max<int64_t>(span, 1) + 1);
        st != ArchiveStatus::kOk)
      return st;
  }
  return ArchiveStatus::kOk;
}

ArchiveStatus ArchiveDb::Lines(const std::string& call, int64_t since, int64_t until,
                               std::size_t limit, std::vector<ArchiveLine>& out, std::string& why) {
  if (!db_) return ArchiveStatus::kMissing;
  int64_t id = 0;
  {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT id FROM call WHERE name=?", -1, &s, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(s, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
      rc = sqlite3_step(s);
      if (rc == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
    }
    sqlite3_finalize(s);
    if (rc == SQLITE_DONE) return ArchiveStatus::kOk;  // never heard
    if (rc != SQLITE_ROW) return Fail(rc, why);
  }
  // The two indexes each give their lines in time order; the union is sorted again.
  const char* sql =
      "SELECT l.t, l.port, c.name, l.raw, l.kind, l.lat, l.lon, l.course, l.speed, l.symbol,"
      " l.addressee, o.name FROM line l JOIN call c ON c.id = l.src"
      " LEFT JOIN call o ON o.id = l.obj"
      " WHERE l.rowid IN (SELECT rowid FROM line WHERE src = ?1 AND t BETWEEN ?2 AND ?3"
      " UNION ALL SELECT rowid FROM line WHERE obj = ?1 AND obj IS NOT NULL"
      " AND t BETWEEN ?2 AND ?3)"
      " ORDER BY l.t, l.rowid LIMIT ?4";
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, why);
  sqlite3_bind_int64(s, 1, id);
  sqlite3_bind_int64(s, 2, since);
  sqlite3_bind_int64(s, 3, until);
  sqlite3_bind_int64(s, 4, static_cast<int64_t>(limit));
  while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
    ArchiveLine l;
    l.utcSeconds = sqlite3_column_int64(s, 0);
    l.port = sqlite3_column_int(s, 1);
    l.source = ColumnText(s, 2);
    const void* raw = sqlite3_column_blob(s, 3);
    l.raw = l.source;
    if (raw)
      l.raw.append(static_cast<const char*>(raw),
                   static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
    l.kind = static_cast<char>(sqlite3_column_int(s, 4));
    l.hasPosition = sqlite3_column_type(s, 5) != SQLITE_NULL;
    l.lat = static_cast<double>(sqlite3_column_int64(s, 5)) / kPositionScale;
    l.lon = static_cast<double>(sqlite3_column_int64(s, 6)) / kPositionScale;
    l.course = sqlite3_column_type(s, 7) == SQLITE_NULL ? -1 : sqlite3_column_int(s, 7);
    l.speed = sqlite3_column_type(s, 8) == SQLITE_NULL ? -1 : sqlite3_column_int(s, 8);
    l.symbol = ColumnText(s, 9);
    l.addressee = ColumnText(s, 10);
    l.name = ColumnText(s, 11);
    out.push_back(std::move(l));
  }
  sqlite3_finalize(s);
  return rc == SQLITE_DONE ? ArchiveStatus::kOk : Fail(rc, why);
}

std::string MoveArchiveAside(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  const std::string dir =
      slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1);
  for (int n = 1; n < 1000; ++n) {
    const std::string name = "ARCHIVE-" + std::to_string(n) + ".BAD";
    if (Exists(dir + name)) continue;
    if (std::rename(hostPath.c_str(), (dir + name).c_str()) != 0) return {};
    // The log and its index belong to the damaged file, not to the next one.
    for (const char* part : {"-wal", "-shm"}) {
      const std::string from = hostPath + part;
      if (Exists(from)) std::rename(from.c_str(), (dir + name + part).c_str());
    }
    return name;
  }
  return {};
}

}  // namespace kivo
