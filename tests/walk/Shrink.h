#pragma once

// Shrinking a failing list of steps, and lists of steps as files.

#include "walk/Steps.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace walk {

// What went wrong at which step of a list replayed.
struct Failure {
    QString kind;    // what kind of check failed, to keep shrinking on the same fault
    QString detail;  // what exactly
    int step = -1;   // index of the failing step in the list replayed
};

using Oracle = std::function<std::optional<Failure>(const std::vector<Step>&)>;

// Delta debugging: the shortest list found (within the time allowed) that
// still fails the same way.
std::vector<Step> Shrink(std::vector<Step> steps, const Failure& original, const Oracle& fails, int seconds);

int EnvInt(const char* name, int fallback);

quint64 EnvSeed();

QString Listing(const std::vector<Step>& steps);

std::vector<Step> ReadSteps(const QString& path);

void WriteSteps(const QString& path, const std::vector<Step>& steps, const QString& header);

}  // namespace walk
