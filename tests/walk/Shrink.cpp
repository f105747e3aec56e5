/*
 * Shrinks a failing list of steps by delta debugging, and moves lists of steps to and from text
 * files. Shrink replays candidate lists through the oracle and keeps a candidate only when it
 * fails with the same kind, then cuts it just after the step that failed. Listing prints a list
 * numbered, then in the encoded form that ReadSteps reads back through Decode. WriteSteps writes
 * those encoded lines after a header line that starts with "#", and ReadSteps skips any line
 * Decode rejects.
 */
#include "walk/Shrink.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace walk {

std::vector<Step> Shrink(std::vector<Step> steps, const Failure& original, const Oracle& fails, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    // A candidate counts only if it still fails with the original kind; the index of its failing
    // step is passed back through at.
    auto same = [&](const std::vector<Step>& candidate, int* at) {
        const std::optional<Failure> f = fails(candidate);
        if (!f || f->kind != original.kind)
            return false;
        *at = f->step;
        return true;
    };
    int at = int(steps.size()) - 1;
    int granularity = 2;
    // A list of fewer than two steps is returned as it is; the time limit is checked here and
    // before each removal tried.
    while (steps.size() >= 2 && clock.elapsed() < seconds * 1000LL) {
        const int size = int(steps.size());
        // The chunk size rounds up: 10 steps at granularity 4 give chunks of 3, so the last chunk
        // holds the remaining 1.
        const int chunk = (size + granularity - 1) / granularity;
        bool reduced = false;
        // Each pass removes one chunk at a time, and the first removal that still fails ends the
        // pass.
        for (int start = 0; start < size && !reduced && clock.elapsed() < seconds * 1000LL; start += chunk) {
            std::vector<Step> rest(steps.begin(), steps.begin() + start);
            rest.insert(rest.end(), steps.begin() + std::min(size, start + chunk), steps.end());
            if (!rest.empty() && same(rest, &at)) {
                // Steps after the failing one are dropped too, so the list also shortens at its
                // end; a failing step of -1 keeps the whole candidate.
                rest.resize(at >= 0 ? at + 1 : rest.size());
                steps = rest;
                // After a success the chunks grow again by lowering granularity one step, never
                // below 2.
                granularity = std::max(granularity - 1, 2);
                reduced = true;
            }
        }
        if (!reduced) {
            // At granularity equal to the size each step has been tried alone without success, so
            // no single step can be removed.
            if (granularity >= size)
                break;
            granularity = std::min(size, granularity * 2);
        }
    }
    return steps;
}

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

quint64 EnvSeed()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("MIZAN_WALK_SEED").toULongLong(&ok);
    // A fixed seed is used when the variable is unset or not a number, so unseeded runs repeat.
    return ok ? seed : 20240611;
}

QString Listing(const std::vector<Step>& steps)
{
    QString text;
    for (size_t i = 0; i < steps.size(); ++i)
        text += QStringLiteral("  %1. %2\n").arg(i + 1).arg(Describe(steps[i]));
    text += QStringLiteral("As a replay file (MIZAN_WALK_REPLAY=<file> test_walk --gtest_filter=Walk.Replay):\n");
    for (const Step& step : steps)
        text += QStringLiteral("    ") + Encode(step) + QLatin1Char('\n');
    return text;
}

std::vector<Step> ReadSteps(const QString& path)
{
    std::vector<Step> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return steps;
    QTextStream in(&file);
    while (!in.atEnd())
        if (std::optional<Step> step = Decode(in.readLine()))
            steps.push_back(*step);
    return steps;
}

void WriteSteps(const QString& path, const std::vector<Step>& steps, const QString& header)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << "# " << header << '\n';
    for (const Step& step : steps)
        out << Encode(step) << '\n';
}

}  // namespace walk
