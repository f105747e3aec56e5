#pragma once

// The texts the walk types and pastes.

#include <QString>
#include <QStringList>

namespace walk {

// Texts a teacher should be able to type or paste anywhere without losing
// anything: quotes, backslashes, LIKE wildcards, SQL fragments, bidi marks,
// combining marks, emoji, line breaks, blanks, the empty text, and 64 KiB
// (over the longest text the program stores: refused with a message, never
// cut).
const QStringList& HostileTexts();

QString Shorten(const QString& text);

}  // namespace walk
