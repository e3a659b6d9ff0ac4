#pragma once

#include <QObject>
#include <QStringList>

namespace ui {

/// The language switch of every translatable form (TsiLangDispatcher): 1 Portuguese,
/// 2 Spanish, 3 English. Changing the active language re-translates every attached Lang.
class LangDispatcher : public QObject
{
    Q_OBJECT

public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    explicit LangDispatcher(QObject *parent = nullptr, const QString &name = {});
    ~LangDispatcher() override;

    /// "Portuguese", "Spanish", "English".
    static QStringList languageNames();

    int activeLanguage() const { return m_active; }
    /// Selects a language; a number outside 1..3 selects Portuguese.
    void setActiveLanguage(int language);

    /// The dispatcher new Lang components attach to: the one made default (the data module's
    /// siLangDispatcher_Main), else a process-wide one.
    static LangDispatcher *defaultDispatcher();
    static void setDefaultDispatcher(LangDispatcher *dispatcher);

Q_SIGNALS:
    void languageChanged(int language);

private:
    int m_active = Portuguese;
};

} // namespace ui
