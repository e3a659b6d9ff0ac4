#pragma once

#include <platform/ui/formats.h>

#include <QLocale>

namespace ui::test {

/// Pins the locale (pt_BR by default) and the display-format settings for one test, and puts
/// the previous ones back when it goes.
class LocaleGuard
{
public:
    explicit LocaleGuard(const QLocale &locale = QLocale(QLocale::Portuguese, QLocale::Brazil))
        : m_locale(QLocale()), m_settings(ui::formatSettings())
    {
        QLocale::setDefault(locale);
        ui::setFormatSettings(ui::FormatSettings{});
    }
    ~LocaleGuard()
    {
        QLocale::setDefault(m_locale);
        ui::setFormatSettings(m_settings);
    }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale m_locale;
    ui::FormatSettings m_settings;
};

} // namespace ui::test
