#pragma once

// The checks of a typed access key: the XML document service's destined documents, the fiscal
// middleware's synchronisation of destined documents, the result label and its timer.

#include <invoice/header/context/headerbase.h>

#include <QByteArray>
#include <QString>

namespace ui {
class Clock;
} // namespace ui

namespace header {

class TaxAuthorityRoom : public virtual HeaderBase
{
public:
    /// The middleware's address, as ConfiguraCookieEDoc last prepared it.
    QString ServerURL;
    /// Hides the result, then the synchronisation (which checks again).
    void SBConsultaSEFAZClick();
    /// Hides the result, then the check (which may synchronise).
    void SBSinconizaSEFAZClick();
    /// Reads `Q_ParametrosEDoc` into ServerURL and the cookie of the middleware's requests.
    /// @throw shell::Error after the last missing setting's label: nothing is sent then.
    void ConfiguraCookieEDoc();
    /// The key of the document's row against the destined documents the service knows.
    void ConsultaSituacaoSefaz() override;
    /// The middleware's synchronisation, then the check again when the reply asks for it.
    void SincronizaSefaz();
    /// Clears the result label (the icons stay).
    void TimerSefazTimer();
    QString retornaSituacaoNfe(double sequencial_nota) override;
    /// TimerSefaz counts and the pauses wait on clock (tests); nullptr: real time.
    void setClock(ui::Clock *clock);

    // The classic header's names of the same routines.
    void consultaSituacaoSefaz() { ConsultaSituacaoSefaz(); }
    void sincronizaNFeManager() { SincronizaSefaz(); }
    void montaCookieEDoc() { ConfiguraCookieEDoc(); }

    /// Both headers' buttons, their hints and the timer (the layouts place the result icons).
    void wireConsultaSefaz();

private:
    /// Both icons and the label hidden, the label emptied.
    void limpaResultadoSefaz();
    void resultadoSefaz(const QString &texto, int cor);
    ui::Clock *m_clock = nullptr;
    /// The middleware's cookie line (holds its login: never logged nor shown).
    QByteArray m_cookieEDoc;
};

} // namespace header
