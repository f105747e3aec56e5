/*
 * Passes ProgramWindow a fixed name and an Arabic title, and adds nothing else.
 */
#include "builder/Rubricon.h"

Rubricon::Rubricon(QWidget* parent)
    : ProgramWindow("Rubricon", QStringLiteral("تقييم المؤشرات"), parent)
{
}
