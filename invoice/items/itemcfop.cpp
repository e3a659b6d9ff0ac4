// The item's CFOP field (DBEdit18 with its lookup b_cfop): the code checked against the
// operation it records (an entry CFOP of the kind the company's and the other party's states
// ask for), its default PIS/COFINS credit base and type loaded into the row, and the DIFAL page
// shown for the CFOPs of goods from another state or abroad.

#include "itemcfopsql.h"
#include "itemeditor.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>
#include <shell/U_NORVA.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/control.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <QScopeGuard>

namespace items {

namespace {

// A null query counts as not being edited, so callers may pass the table unchecked.
bool emEdicao(const db::Query *q)
{
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

} // namespace

// The buttons, the page and the query are found by name, so they must already exist under the
// editor when this runs. DBEdit18 is used as it stands and has to be set beforehand.
void ItemEditor::wireCfop()
{
    b_cfop = findChild<ui::SpeedButton *>(QStringLiteral("b_cfop"));
    tbDifal = findChild<ui::TabSheet *>(QStringLiteral("tbDifal"));
    Q_BaseCreditoCFOP =
        findChild<db::Query *>(QStringLiteral("Q_BaseCreditoCFOP"), Qt::FindDirectChildrenOnly);
    Q_BaseCreditoCFOP->setSql(QString::fromUtf8(cfopsql::Q_BaseCreditoCFOP));
    DBEdit18->onEnter = [this] { DBEdit18Enter(DBEdit18); };
    header::aoSair(DBEdit18, [this] { DBEdit18Exit(DBEdit18); });
    DBEdit18->onKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        DBEdit18KeyDown(sender, key, shift);
    };
    b_cfop->onClick = [this] { b_cfopClick(b_cfop); };
}

// Remembers the code the row had on entry. DBEdit18Exit compares it with the code on leaving to
// decide whether the credit defaults must replace what the row holds.
void ItemEditor::DBEdit18Enter(QObject *)
{
    Cfop_Old = item("CODIGO_NATUREZA_OPERACAO").asFloat();
}

void ItemEditor::DBEdit18KeyDown(QObject *, int &Key, Qt::KeyboardModifiers)
{
    // The key obeys the button's state: where the lookup is disabled, F3 does nothing.
    if (Key == Qt::Key_F3 && b_cfop->isEnabled())
        b_cfopClick(b_cfop);
}

// Offers the CFOPs that fit the document and then runs the exit check by hand, so a picked code
// passes the same tests and loads the same defaults as a typed one.
void ItemEditor::b_cfopClick(QObject *Sender)
{
    setActiveControl(DBEdit18);
    const QString ufEmpresa = documento("UF_EMPRESA").asString();
    const QString ufParte = documento("UF_CLIENTE_FORNECEDOR").asString();
    QVariant escolhido;
    if (documento("EH_FRETE").asFloat() == 1) {
        escolhido = F_PesquisaGlobal2->Open(QString::fromUtf8(cfopsql::PesquisaCfopEntrada), 2, 1,
                                            1, pgWordSearch);
    } else {
        // The kinds mirror those DBEdit18Exit enforces. A company in SP gets DE with a party in
        // SP, FE with one in RJ and EI when the party's state is EX. Changing one side alone would
        // let the list offer codes that the exit then refuses.
        const QString tipo = ufEmpresa == ufParte             ? QStringLiteral("DE")
                             : ufParte == QLatin1String("EX") ? QStringLiteral("EI")
                                                              : QStringLiteral("FE");
        escolhido =
            F_PesquisaGlobal2->Open(QString::fromUtf8(cfopsql::PesquisaCfopPorTipo), 2, 1, 1,
                                    pgWordSearch, {{QStringLiteral("tipo_natureza"), tipo}});
    }
    // A lookup left without a choice keeps the row's code and runs no check.
    if (escolhido.isNull())
        return;
    item("CODIGO_NATUREZA_OPERACAO").setValue(escolhido);
    DBEdit18Exit(Sender);
}

// Works in order: an empty code, the entry check and credit defaults, then the existence and kind
// of the code. A failure leaves by exception, so later steps may count on the earlier ones having
// passed. MainTable must be open; otherwise nothing is checked and the DIFAL page is left as it
// is.
void ItemEditor::DBEdit18Exit(QObject *Sender)
{
    if (!MainTable || !MainTable->isActive())
        return;
    // However the exit ends, the DIFAL page follows the CFOP the row keeps.
    const auto difal = qScopeGuard([this] { HabilitaAbaDifal(); });
    db::Field &cfop = item("CODIGO_NATUREZA_OPERACAO");
    CFOP_new = cfop.asFloat();
    // An empty edit clears the column, when the row is in edit, and aborts before any lookup. The
    // guard above still runs and hides the DIFAL page for the cleared code.
    if (DBEdit18->text().isEmpty()) {
        if (emEdicao(MainTable))
            cfop.clear();
        throw db::Abort();
    }
    // Puts the focus back on the edit if it can take it. Where DBEdit18 yields no ui::Control to
    // ask, the plain enabled and visible states decide.
    auto volta = [this] {
        const ui::Control *c = ui::control(DBEdit18);
        if (c ? c->canFocus() : DBEdit18->isEnabled() && DBEdit18->isVisible())
            setActiveControl(DBEdit18);
    };
    // The code below relies on this call not returning: natureza is dereferenced straight after
    // the refusal for a missing row.
    auto recusa = [&volta](const QString &mensagem) {
        ui::refuse(ui::MessageKind::Error, mensagem, volta);
    };
    db::Query *config = m_header.configNorva();
    // A configuration that is absent, closed or empty gives false, so the entry check and the
    // credit defaults then apply.
    const bool paisDoIva =
        config && config->isActive() && !config->isEmpty() &&
        config->fieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).asFloat() == 5860;
    if (!paisDoIva) {
        if (!ValidaCFOPEntrada(cfop.asFloat())) {
            volta();
            throw db::Abort();
        }
        // The query may still be open for the previous code; it is closed before the new one is
        // bound, and the open then reads that code's defaults.
        Q_BaseCreditoCFOP->close();
        Q_BaseCreditoCFOP->paramByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO"))
            .setValue(cfop.value());
        Q_BaseCreditoCFOP->open();
        auto credito = [this](const char *coluna) -> db::Field & {
            return Q_BaseCreditoCFOP->fieldByName(QString::fromLatin1(coluna));
        };
        // The order matters to the loop below: each code stands directly before its description,
        // so the pairs start at 0 and 2.
        const char *const colunas[] = {"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO",
                                       "CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO"};
        // The statement also returns a row when just one of the two codes exists, hence the
        // separate null tests: both are required.
        if (Q_BaseCreditoCFOP->isEmpty() || credito("CODIGO_BASE_CREDITO").isNull() ||
            credito("CODIGO_TIPO_CREDITO").isNull()) {
            if (!emEdicao(MainTable))
                MainTable->edit();
            // The four columns are emptied before the refusal so that the row does not keep the
            // credit data of another CFOP.
            for (const char *c : colunas)
                item(c).clear();
            recusa(QStringLiteral("É necessário parametrizar a Base de Crédito e o Tipo de "
                                  "Crédito no cadastro de Natureza de Operação, para o CFOP ") +
                   ui::formatFloat(QString(), cfop.asFloat()) +
                   QStringLiteral("! Por favor, verifique!"));
        }
        if (!emEdicao(MainTable))
            MainTable->edit();
        // A changed CFOP replaces both pairs. With the same CFOP, a pair is loaded only if its
        // code is null, so a base or type chosen by hand survives a further visit to the field. If
        // the base is filled and the type is null, only entries 2 and 3 are written.
        const bool mudou = Cfop_Old != CFOP_new;
        for (int par : {0, 2})
            if (mudou || item(colunas[par]).isNull())
                for (int i : {par, par + 1})
                    item(colunas[i]).setValue(credito(colunas[i]).value());
    }
    if (!cfop.isNull()) {
        const auto natureza = MainTable->database().optionalRow(
            QString::fromUtf8(cfopsql::NaturezaOperacao), {{QStringLiteral("cfop"), cfop.value()}});
        if (!natureza)
            recusa(QStringLiteral("CFOP inexistente !"));
        // Freight documents skip the comparison of states, just as b_cfopClick offers them entry
        // CFOPs of any kind.
        if (documento("EH_FRETE").asFloat() == 0) {
            const QString tipo = natureza->value(QStringLiteral("tipo_natureza")).toString();
            const QString ufEmpresa = documento("UF_EMPRESA").asString();
            const QString ufParte = documento("UF_CLIENTE_FORNECEDOR").asString();
            const bool regrasDeEstado =
                LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 5860;
            if (regrasDeEstado && ufEmpresa == ufParte && tipo != QLatin1String("DE"))
                recusa(
                    QStringLiteral("Não pode utilizar este CFOP, pois não é de Dentro do Estado!"));
            if (regrasDeEstado && ufParte == QLatin1String("EX") && tipo != QLatin1String("EI"))
                recusa(QStringLiteral(
                    "Não pode utilizar esta CFOP, pois não é Exportação/Importação !"));
            if (regrasDeEstado && ufEmpresa != ufParte && ufParte != QLatin1String("EX") &&
                tipo != QLatin1String("FE"))
                recusa(QStringLiteral("Não pode utilizar este CFOP, pois não é Fora do Estado!"));
            item("DESCRICAO_NATUREZA_OPERACAO").setValue(natureza->value(QStringLiteral("nome")));
        }
    }
    // Reached only when no check above refused the code or aborted the exit.
    Valor_Unitario(Sender);
}

// Decides by the first character of the code: 2102 or 3102 shows the page, 1102 hides it. A closed
// table, a missing column or a null code hides it too, so this can be called in any state of the
// table.
void ItemEditor::HabilitaAbaDifal()
{
    const db::Field *cfop = MainTable && MainTable->isActive()
                                ? MainTable->findField(QStringLiteral("CODIGO_NATUREZA_OPERACAO"))
                                : nullptr;
    const QString texto = cfop && !cfop->isNull() ? cfop->asString() : QString();
    const bool difal =
        !texto.isEmpty() && (texto.at(0) == QLatin1Char('2') || texto.at(0) == QLatin1Char('3'));
    tbDifal->setEnabled(difal);
    tbDifal->setTabVisible(difal);
}

} // namespace items
