#pragma once

#include "document.h"

class QPainter;

namespace report {

/// Draws a rendered page on any painter: pixelsPerUnit device pixels per report unit, fonts
/// scaled to match the device's resolution, the page's top-left corner at the painter's origin.
void paintPage(QPainter &painter, const Page &page, double pixelsPerUnit);

/// Writes every page of document into a PDF file (A4, the pages' orientation, 1200 dpi). The
/// file is written beside path and moved over it once complete, so a failure leaves an older
/// file as it was; it gets no execute permission.
/// @throw std::runtime_error (Portuguese message) when the file cannot be written.
void writePdf(const Document &document, const QString &path);

} // namespace report
