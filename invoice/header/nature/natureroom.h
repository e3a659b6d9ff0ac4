#pragma once

// The two unbound fields that prepare work on the document's child rows: the nature of operation
// of the tax tab (checked against the company's and the party's states, its name beside it) and
// the apportionment table of the financial tab, applied to the distribution in one step.

#include <invoice/header/context/headerbase.h>

#include <QVariantMap>

#include <optional>

class QObject;
class QWidget;

namespace header {

class NatureRoom : public virtual HeaderBase
{
public:
    /// Builds the nature's lookup and "Processar" beside Edit1, the table strip of the financial
    /// distribution, and wires them.
    void wireNatureza();
    /// The nature box's exit and F3 and its lookup button, wired for either layout.
    void wireNaturezaImpostos();
    /// The apportionment table's edit, lookup and apply button, wired for either layout.
    void wireTabelaRateio();

    /// The nature typed in Edit1: exists, suits the states, its name in Label32, the tax lines
    /// again. A refusal keeps the focus in Edit1 (and, where the policy says so, marks
    /// encontrouDivergencia).
    void Edit1Exit() override;
    void Edit1KeyDown(int &key);
    void SpeedButton1Click();
    /// The table's description in Label39 (empty when there is none).
    void Edit2Exit();
    void Edit2KeyDown(int &key);
    void SpeedButton2Click();
    /// The document saved, then, when confirmed, the table's distribution written (its block
    /// commits on its own) and the distribution read again.
    void SpeedButton3Click();
    /// Edit1's list refilled with the natures of the document's tax lines, its text kept, then
    /// its exit.
    void Lista_Natureza(QObject *Sender);
    /// What the tax-line editor reads of the nature box (the header context's).
    QString textoEdit1() override;

private:
    /// A typed code as a whole number; nothing for a text that is not one.
    static std::optional<qlonglong> numeroDigitado(const QString &texto);
    /// The word-search lookup over sql for caixa (focused first); Null on cancel.
    QVariant pesquisa(QWidget *caixa, const char *sql, int resultado, int campoPadrao,
                      const QVariantMap &binds = {});
};

} // namespace header
