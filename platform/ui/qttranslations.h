#pragma once

#include <QLocale>
#include <QString>

namespace ui {

/// Puts Qt's own dialogs (file and print dialogs, their buttons, the calendar) in a language of
/// the system (1 Portuguese, 2 Spanish, 3 English; out of range = Portuguese): loads Qt's
/// `qtbase` translation of that language in place of the previous one; its locale names the
/// months and days of the calendars and file dialogs (the process locale, which numbers and
/// dates of the system never follow, stays). Returns the locale name ("pt_BR", "es", "en"); a
/// missing translation file leaves Qt's English texts.
QString installQtTranslations(int language);

/// The locale of Qt's own dialogs and calendars (Portuguese until a language is installed).
QLocale dialogsLocale();

} // namespace ui
