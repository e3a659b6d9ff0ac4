#pragma once

// The screens layer names the display formats in its own namespace; they live in platform/text.
#include <platform/text/formats.h>

namespace ui {

using text::dateEditMask;
using text::editDateFormat;
using text::formatDateTime;
using text::formatFloat;
using text::FormatSettings;
using text::formatSettings;
using text::parseDateTime;
using text::parseFloat;
using text::setFormatSettings;

} // namespace ui
