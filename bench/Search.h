#pragma once

class TotalStandards;
struct sqlite3;

// The catalogue search as the teacher uses it: the words typed into the
// search field of the catalogue window until the results are painted, the
// store's share of it, and the engine's floor (the same index queries on a
// connection of its own).
namespace SearchBench {

void Register(TotalStandards* catalogue, sqlite3* floor);

}  // namespace SearchBench
