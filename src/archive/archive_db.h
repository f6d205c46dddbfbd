#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "archive/archive_line.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kivo {

// ARCHIVE.DB in the station's home.
inline constexpr const char* kArchiveName = "ARCHIVE.DB";

// How an archive operation went.
enum class ArchiveStatus {
  kOk,
  kDamaged,     // not a database, or its pages do not check out
  kFull,        // the disk is full
  kUnwritable,  // read-only, no rights, or an input/output error
  kMissing,     // (reading) no archive there
};

// One SQLite file in WAL mode: a table of calls and one row a line heard,
// indexed by sender (and object name) and time. Not shared between threads:
// each thread opens its own.
class ArchiveDb {
 public:
  ArchiveDb() = default;
  ~ArchiveDb();
  ArchiveDb(const ArchiveDb&) = delete;
  ArchiveDb& operator=(const ArchiveDb&) = delete;

  // Opens (creating when writing) the file; with check, every page is read
  // once so that a damaged file is found now rather than at some later write.
  ArchiveStatus Open(const std::string& hostPath, bool write, bool check, std::string& why);
  // Reads every page once; kDamaged when one does not check out.
  ArchiveStatus Check(std::string& why);
  void Close();
  bool open() const { return db_ != nullptr; }

  // Writes the lines in one transaction (all or none).
  ArchiveStatus Insert(const std::vector<ArchiveLine>& lines, std::string& why);
  // Removes the lines older than days before nowUtc, then the oldest lines
  // while the pages in use exceed maxBytes. Returns the lines removed.
  ArchiveStatus Prune(int64_t nowUtc, int days, int64_t maxBytes, int64_t& removed,
                      std::string& why);
  // Bytes of the pages holding data (the file less its free pages).
  int64_t UsedBytes();

  // A station's lines (sent by it, or an object or item of that name) from
  // since to until inclusive, oldest first; at most limit of them.
  ArchiveStatus Lines(const std::string& call, int64_t since, int64_t until, std::size_t limit,
                      std::vector<ArchiveLine>& out, std::string& why);

 private:
  ArchiveStatus Fail(int rc, std::string& why);
  ArchiveStatus Exec(const char* sql, std::string& why);
  int64_t CallId(const std::string& call, std::string& why, ArchiveStatus& status);
  void Finalize();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertLine_ = nullptr;
  sqlite3_stmt* insertCall_ = nullptr;
  sqlite3_stmt* findCall_ = nullptr;
  std::unordered_map<std::string, int64_t> callIds_;
};

// Moves a damaged archive (with its write-ahead log) aside as ARCHIVE-N.BAD,
// the first N not taken; the name it got, or empty when it could not be moved.
std::string MoveArchiveAside(const std::string& hostPath);

}  // namespace kivo
