/*
 * Turns pitch and line spacing into plain numbers; a pitch outside the enumeration counts as 10, a
 * spacing other than Oito as 6.
 */
#include "pagesettings.h"

namespace dotmatrix {

int charactersPerInch(Pitch pitch)
{
    switch (pitch) {
    case Pitch::S05cpp:
        return 5;
    case Pitch::S10cpp:
        return 10;
    case Pitch::S12cpp:
        return 12;
    case Pitch::S17cpp:
        return 17;
    case Pitch::S20cpp:
        return 20;
    case Pitch::S15cpp:
        return 15;
    }
    return 10;
}

int linesPerInch(LineSpacing spacing)
{
    return spacing == LineSpacing::Oito ? 8 : 6;
}

} // namespace dotmatrix
