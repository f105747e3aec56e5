#pragma once

#include <QString>

// The rows the fault tests write, shared by the writing helper program and the
// tests that read them back: the unit row j of write i of a writer, with a
// text long enough to span several pages now and then, Arabic, a quote and a
// line break included, so that a row cut short or mixed up cannot pass for
// the right one.
inline QString FaultRowText(const QString& writer, int i, int j)
{
    const QString piece = QStringLiteral("مؤشر '%1' رقم %2.%3\n").arg(writer).arg(i).arg(j);
    return piece.repeated(1 + (i * 7 + j) % 60);
}
