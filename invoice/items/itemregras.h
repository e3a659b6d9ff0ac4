#pragma once

// The automatic entry-tax rules as the item editor's material exit applies them: the answer of
// one rule lookup, and what the rule step calls of the rule switch, the resolver and the
// missing-rules dialog (one interface the editor holds, so that their screens plug in).

#include <QDate>
#include <QString>
#include <QVariantList>

namespace items {

class ItemEditor;

/// One rule lookup's answer: the chosen rule's columns in the rule family's order, or the single
/// element 0 when no rule was found (also after a database error). Element 0 above 0 is the
/// sign that a rule was found.
using TRetornaRegra = QVariantList;

/// What the material exit's rule step calls. Integers are the document's and the item's codes
/// (0 when empty); the entry date has no time.
class RegrasImpostoEntrada
{
public:
    virtual ~RegrasImpostoEntrada() = default;

    /// The rule switch: sets the editor's vImpostoEntradaAutomatico (and its start date) for
    /// the document, and locks the rule-driven controls when the rules apply.
    virtual void HabilitaDesabilitaImpostoEntradaAutomatico(ItemEditor &editor) = 0;
    /// The ICMS rule (28 columns) for an entry category, the states of origin and destination,
    /// the establishment's nature and framing and the fiscal classification.
    virtual TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                                const QString &ufDestino, qint64 natureza,
                                                qint64 enquadramento, qint64 classificacao,
                                                const QDate &dataEntrada) = 0;
    /// The IPI rule (14 columns) for an entry category, the classification and the entity.
    virtual TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao,
                                               qint64 entidade, const QDate &dataEntrada) = 0;
    /// The PIS/COFINS rule (19 columns) for an entry category, the classification, the framing
    /// and the entity.
    virtual TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                                     qint64 enquadramento, qint64 entidade,
                                                     const QDate &dataEntrada) = 0;
    /// Clears the row's rule-driven fields and locks their controls (the row is in edit).
    virtual void LimpaCamposRegraImposto(ItemEditor &editor) = 0;
    /// `TF_MsgRegraNaoLocalizada.ChamaTela`: the modal warning, owned by the editor, naming the
    /// families without a rule.
    virtual void ChamaTela(ItemEditor &editor, bool FaltaICMS, bool FaltaIPI,
                           bool FaltaPISCOFINS) = 0;
};

/// The neutral rules: the switch answers "rules off" (nothing locked), every
/// lookup finds no rule, the clearing and the dialog do nothing.
RegrasImpostoEntrada &regrasImpostoEntradaNeutras();

/// The automatic rules: the editor's switch, the resolver's lookups over the rule tables, the
/// editor's clearing and the missing-rules dialog.
RegrasImpostoEntrada &regrasImpostoEntradaPadrao();

} // namespace items
