#pragma once

#include "store/StoreError.h"

#include <QString>

// What the catalogue accepts as a text: a benchmark or a standard of nothing
// but blanks would become an empty entry that names nothing. The rules are
// the store's: Store::FileBenchMark and Store::FileStandard apply them before
// anything else.
namespace TextRules {

// The teacher is told why a text was not stored; nothing was written.
class Refused : public StoreError {
public:
    using StoreError::StoreError;
};

// True for the empty text and for a text of blanks only: spaces of any
// kind, line breaks, and the invisible marks of bidirectional text.
bool IsBlank(const QString& text);

// Throw Refused with the teacher's message when the text is blank.
void RequireBenchMarkText(const QString& text);
void RequireStandardText(const QString& text);

}  // namespace TextRules
