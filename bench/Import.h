#pragma once

#include <QString>

// The catalogue's spreadsheet file at scale: 100,000 lines brought in, each
// run into a fresh copy of the starter database, beside the engine's own
// insert rate for the same rows (the floor); and the whole generated
// catalogue exported and imported back into itself, which must add nothing.
namespace ImportBench {

constexpr int kLines = 100000;

// Registers the benchmarks. `folder` holds what they make (the file of
// 100,000 lines, the starter database); `world` is the benchmark's open
// catalogue, to which the program's database is returned after each run.
void Register(const QString& folder, const QString& world);

}  // namespace ImportBench
