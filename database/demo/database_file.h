#pragma once
// Writing a database file so that whoever opens its name finds the old file or the complete new
// one, never a part of it, and never a journal of another file.
#include <QString>
#include <functional>

struct sqlite3;

namespace morva::demo {

enum class Existing {
    Refuse,  // a file at the path is an error
    Replace, // a regular file at the path is replaced, unless another process has it open
};

// Fills a new SQLite file created under a unique name in the path's folder, then gives it the
// path in one rename. Journal files SQLite would roll into the new file (path-journal, -wal,
// -shm) are removed first: they are stale, since no process has the path open. Throws
// std::runtime_error; the file at the path is then untouched, and the partial file removed
// (also on SIGINT, SIGTERM and SIGHUP; SIGKILL leaves it behind, as NAME.xxxxxxxx.part).
void writeDatabaseFile(const QString& path, Existing existing, const std::function<void(sqlite3*)>& fill);

} // namespace morva::demo
