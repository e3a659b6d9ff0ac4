#pragma once

#include "page.h"
#include "pagesettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace dotmatrix {

/// What the printer's own codes of a job depend on.
struct RawSettings
{
    Pitch pitch = Pitch::S10cpp;
    LineSpacing lineSpacing = LineSpacing::Seis;
    int lines = 66;
    bool transliterateAccents = true;
};

/// A job in the common dot-matrix (ESC/P) codes: reset, line spacing, form length in lines (when
/// between 1 and 127), the standard font's pitch and the extended character table, then each
/// page's lines ended by CR LF and a form feed per page. A text with attributes switches them on
/// and back; after a text wider or narrower than the standard font the next text of its line is
/// placed at its column by an absolute position. Characters go in code page 850 ("?" for the
/// ones it lacks), accented letters first made plain when transliterateAccents is on.
QByteArray rawJob(const QList<Page> &pages, const RawSettings &settings);

/// The text with accented letters and the ordinal signs made plain ("Ação nº" -> "Acao no").
QString transliterated(const QString &text);

} // namespace dotmatrix
