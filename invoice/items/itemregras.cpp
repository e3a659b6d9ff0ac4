// The material exit's rule step: the rule switch, the document's entity, the ICMS, IPI and
// PIS/COFINS rules written into the row as the three tables below say, and the missing-rules
// branch. The switch, the lookups, the clearing and the dialog are the editor's
// RegrasImpostoEntrada.

#include "itemregras.h"
#include "U_MsgRegraNaoLocalizada.h"
#include "U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "U_RegraImpostoEntrada.h"
#include "itemeditor.h"
#include "itemregrassql.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/guard.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace items {

namespace {

// The rules switched off. Its switch leaves the flag false, so aplicaRegrasImpostoEntrada returns
// before any search, and the remaining methods only have to satisfy the interface.
class RegrasNeutras final : public RegrasImpostoEntrada
{
public:
    void HabilitaDesabilitaImpostoEntradaAutomatico(ItemEditor &editor) override
    {
        // Only the flag changes; the button, the start date and the locked controls stay as they
        // are.
        editor.vImpostoEntradaAutomatico = false;
    }
    TRetornaRegra BuscaRegraICMSEntrada(qint64, const QString &, const QString &, qint64, qint64,
                                        qint64, const QDate &) override
    {
        // Position 0 holds the rule's id, and an id not above 0 reads as no rule found.
        return {0};
    }
    TRetornaRegra BuscaRegraIPIEntrada(qint64, qint64, qint64, const QDate &) override
    {
        return {0};
    }
    TRetornaRegra BuscaRegraPisCofinsEntrada(qint64, qint64, qint64, qint64, const QDate &) override
    {
        return {0};
    }
    void LimpaCamposRegraImposto(ItemEditor &) override {}
    void ChamaTela(ItemEditor &, bool, bool, bool) override {}
};

/// The automatic rules: the editor's own switch and clearing, the resolver, the dialog.
class RegrasAutomaticas final : public RegrasImpostoEntrada
{
public:
    void HabilitaDesabilitaImpostoEntradaAutomatico(ItemEditor &editor) override
    {
        // The editor's method also hides or shows the button and locks the controls, and its
        // result is read back from vImpostoEntradaAutomatico.
        editor.HabilitaDesabilitaImpostoEntradaAutomatico();
    }
    TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                        const QString &ufDestino, qint64 natureza,
                                        qint64 enquadramento, qint64 classificacao,
                                        const QDate &dataEntrada) override
    {
        // The items:: prefix is needed: the bare name would find this member first and the call
        // would recurse without end.
        return items::BuscaRegraICMSEntrada(categoria, ufOrigem, ufDestino, natureza, enquadramento,
                                            classificacao, dataEntrada);
    }
    TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao, qint64 entidade,
                                       const QDate &dataEntrada) override
    {
        return items::BuscaRegraIPIEntrada(categoria, classificacao, entidade, dataEntrada);
    }
    TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                             qint64 enquadramento, qint64 entidade,
                                             const QDate &dataEntrada) override
    {
        // The classification comes before the enquadramento here, while the ICMS search takes them
        // the other way round. All are qint64, so the compiler does not notice a swap.
        return items::BuscaRegraPisCofinsEntrada(categoria, classificacao, enquadramento, entidade,
                                                 dataEntrada);
    }
    void LimpaCamposRegraImposto(ItemEditor &editor) override { editor.LimpaCamposRegraImposto(); }
    void ChamaTela(ItemEditor &editor, bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) override
    {
        editor.mostraRegraNaoLocalizada(FaltaICMS, FaltaIPI, FaltaPISCOFINS);
    }
};

// The rule-driven controls in the order the switch locks them.
const char *const bloqueados[] = {"DBEdit18",
                                  "b_cfop",
                                  "DBEdit20",
                                  "b_STributaria",
                                  "DBEdit4",
                                  "DBEdit16",
                                  "edtIcmsDiferido",
                                  "DBEdit45",
                                  "DBEdit37",
                                  "DbEdtAliquotaRedAproveitamentoICMSST",
                                  "DbEdtAliquotaAproveitamentoICMSST",
                                  "Edt_AliquotaEstadoOrigem",
                                  "DBLCBFormatoICMSST",
                                  "DBEdit38",
                                  "SpeedButton11",
                                  "DBEdit5",
                                  "DBEdit49",
                                  "b_base_credito",
                                  "DBEdit50",
                                  "b_tipo_credito",
                                  "DBEdit51",
                                  "b_sit_pis_cofins",
                                  "DBEdit53",
                                  "DBEdit54",
                                  "DBEdit55",
                                  "cbIcms",
                                  "cbIpi",
                                  "cbPis",
                                  "cbCofins",
                                  "CBICMSST",
                                  "cbxDifAliquota"};

// The edits painted as rule-driven.
const char *const pintados[] = {"DBEdit18",
                                "DBEdit20",
                                "DBEdit4",
                                "DBEdit16",
                                "edtIcmsDiferido",
                                "DBEdit45",
                                "DBEdit37",
                                "DbEdtAliquotaRedAproveitamentoICMSST",
                                "DbEdtAliquotaAproveitamentoICMSST",
                                "DBEdit38",
                                "DBText13",
                                "DBEdit5",
                                "DBEdit49",
                                "DBEdit50",
                                "DBEdit51",
                                "DBEdit53",
                                "DBEdit54",
                                "DBEdit55",
                                "Edt_AliquotaEstadoOrigem"};

// What the clearing empties (the fields) and locks (the controls), in its order; the ids of the
// rules taken go too, so that the row never names rules whose values it does not hold.
struct Limpeza
{
    // Item row columns set to null.
    std::vector<const char *> campos;
    // Widget names, which must exist in the editor; empty for columns without a control of their
    // own.
    std::vector<const char *> controles;
};
const std::vector<Limpeza> &limpezas()
{
    // The credit flags (the CREDITA_ columns) and their check boxes are not listed, so clearing
    // does not touch them; the next rule taken writes its flags in any case.
    static const std::vector<Limpeza> t = {
        {{"CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO"}, {"DBEdit18", "b_cfop"}},
        {{"CODIGO_SITUACAO_TRIBUTARIA", "DESCRICAO_SITUACAO_TRIBUTARIA"},
         {"DBEdit20", "b_STributaria"}},
        {{"ICMS"}, {"DBEdit4"}},
        {{"REDUCAO_ICMS"}, {"DBEdit16"}},
        {{"ICMS_DIFERIDO"}, {"edtIcmsDiferido"}},
        {{"DIFERENCIAL_ALIQUOTA"}, {"DBEdit45"}},
        {{"ALIQUOTA_ICMS_INTERNO"}, {"DBEdit37"}},
        {{"ALIQUOTA_REDUCAO_ICMS_ST"}, {"DbEdtAliquotaRedAproveitamentoICMSST"}},
        {{"ALIQUOTA_ICMS_ST"}, {"DbEdtAliquotaAproveitamentoICMSST"}},
        {{"ALIQUOTA_ESTADO_ORIGEM"}, {"Edt_AliquotaEstadoOrigem"}},
        {{"FORMATO_ICMS_ST_RETIDO"}, {"DBLCBFormatoICMSST"}},
        {{"SITUACAO_TRIBUTARIA_IPI", "DESCRICAO_SITUACAO_IPI"}, {"DBEdit38", "SpeedButton11"}},
        {{"IPI"}, {"DBEdit5"}},
        {{"CODIGO_BASE_CREDITO", "DESCRICAO_BASE_CREDITO"}, {"DBEdit49", "b_base_credito"}},
        {{"CODIGO_TIPO_CREDITO", "DESCRICAO_TIPO_CREDITO"}, {"DBEdit50", "b_tipo_credito"}},
        {{"SITUACAO_TRIBUTARIA_PIS", "descricao_situacao_pis_cofins"},
         {"DBEdit51", "b_sit_pis_cofins"}},
        {{"ALIQUOTA_PERCENTUAL_PIS"}, {"DBEdit53"}},
        {{"ALIQUOTA_PERCENTUAL_COFINS"}, {"DBEdit54"}},
        {{"CREDITO_PRESUMIDO_PIS_COFINS"}, {"DBEdit55"}},
        {{"ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI",
          "ID_PARAMETRO_IMP_ENT_PISCOFINS"},
         {}},
    };
    return t;
}

// Finds a rule control by its object name and remembers it in the editor, so that locking,
// clearing and painting do not search the widget tree each time.
QWidget *controleRegra(ItemEditor &editor, const char *nome)
{
    // The first request for a name creates an empty entry. A QPointer turns null when its widget
    // is destroyed, so a stale entry leads to a new search and not to a dangling pointer.
    QPointer<QWidget> &guardado = editor.controlesRegra[nome];
    if (guardado)
        return guardado;
    auto *w = editor.findChild<QWidget *>(QString::fromLatin1(nome));
    // A name missing from the form stops the operation instead of being skipped, so a control
    // renamed in the form but not in the tables shows up at its first use.
    if (!w)
        throw db::UsageError(
            QStringLiteral("O editor de itens não tem o controle %1").arg(QLatin1String(nome)));
    guardado = w;
    return w;
}

using Handler = void (ItemEditor::*)(QObject *);

/// How a rule column reaches the row.
enum class Escrita {
    /// A number, usable above 0: Enter handler (no sender), the value, Exit handler (no sender).
    Numero,
    /// A text, usable when not empty; written the same way.
    Texto,
    /// A credit flag: always written, as the whole number its text reads as (else 0); above 0
    /// the handler runs with the exit's sender and the box is disabled.
    Credito,
    /// Always assigned; when not empty the handler runs with the exit's sender.
    Sempre,
};

/// What the controls of a column without a usable value get.
enum class SemValor { Habilita, FicaBloqueado };

/// One rule column written into the row.
struct EscritaRegra
{
    // Counted separately for each tax: position 6 is the rate in the IPI rule but the credit base
    // in the PIS/COFINS rule.
    int posicao;             // in the rule's TRetornaRegra
    const char *colunaRegra; // the rule table's column, for the reader
    const char *campo;       // the item row's column
    Escrita escrita;
    // May be null, in which case the value is assigned without it. Only Numero and Texto rows use
    // it.
    Handler entrada;
    // May be null for Numero and Texto only; escreve calls it untested for Credito and Sempre, so
    // those rows must name one.
    Handler saida;
    // With a single control the second entry is null, and habilita passes over it.
    const char *bloqueados[2]; // disabled once written
    // Read only for Numero and Texto; for the other two kinds the controls are simply left alone
    // when there is nothing to apply.
    SemValor semValor;
};

using E = Escrita;
using S = SemValor;
using I = ItemEditor;

// clang-format off
// rule position and column, item column, how it is written, Enter and Exit handlers, the
// controls disabled once written, what a column without a usable value leaves
const std::vector<EscritaRegra> &escritaICMS()
{
    // The sequence matters more than the position numbers, since the handlers run in this order,
    // each after its own column is written. A rule with 18 at position 10 runs DBEdit4Enter, puts
    // 18 in ICMS, runs DBEdit4Exit and disables DBEdit4; with 0 there, ICMS keeps its value and
    // DBEdit4 is enabled for typing. An empty position 21 leaves DBEdit45 as the switch left it,
    // locked.
    static const std::vector<EscritaRegra> t = {
        {8,  "codigo_natureza_operacao",     "CODIGO_NATUREZA_OPERACAO",     E::Numero,
             &I::DBEdit18Enter, &I::DBEdit18Exit, {"DBEdit18", "b_cfop"}, S::Habilita},
        {9,  "codigo_situacao_tributaria",   "CODIGO_SITUACAO_TRIBUTARIA",   E::Texto,
             &I::DBEdit20Enter, &I::DBEdit20Exit, {"DBEdit20", "b_STributaria"}, S::Habilita},
        {10, "aliquota",                     "ICMS",                         E::Numero,
             &I::DBEdit4Enter, &I::DBEdit4Exit, {"DBEdit4"}, S::Habilita},
        {11, "aliquota_reducao",             "REDUCAO_ICMS",                 E::Numero,
             &I::DBEdit16Enter, &I::DBEdit16Exit, {"DBEdit16"}, S::Habilita},
        {15, "aliquota_diferimento",         "ICMS_DIFERIDO",                E::Numero,
             nullptr, &I::edtIcmsDiferidoExit, {"edtIcmsDiferido"}, S::Habilita},
        {21, "aliquota_diferencial",         "DIFERENCIAL_ALIQUOTA",         E::Numero,
             nullptr, &I::DBEdit45Exit, {"DBEdit45"}, S::FicaBloqueado},
        {14, "perc_st_reducao",              "ALIQUOTA_REDUCAO_ICMS_ST",     E::Numero,
             nullptr, nullptr, {"DbEdtAliquotaRedAproveitamentoICMSST"}, S::Habilita},
        {13, "perc_st_mva",                  "ALIQUOTA_ICMS_ST",             E::Numero,
             nullptr, nullptr, {"DbEdtAliquotaAproveitamentoICMSST"}, S::Habilita},
        {22, "credita_icms",                 "CREDITA_ICMS",                 E::Credito,
             nullptr, &I::Valor_Unitario, {"cbIcms"}, S::FicaBloqueado},
        {23, "credita_icms_st",              "CREDITA_ICMS_ST",              E::Credito,
             nullptr, &I::Valor_Unitario, {"CBICMSST"}, S::FicaBloqueado},
        {24, "credita_diferencial_aliquota", "CREDITA_DIFERENCIAL_ALIQUOTA", E::Credito,
             nullptr, &I::Valor_Unitario, {"cbxDifAliquota"}, S::FicaBloqueado},
        {25, "formato_icms_st_retido",       "FORMATO_ICMS_ST_RETIDO",       E::Sempre,
             nullptr, &I::DBLCBFormatoICMSSTCloseUp, {"DBLCBFormatoICMSST"}, S::FicaBloqueado},
        {26, "aliquota_origem",              "ALIQUOTA_ESTADO_ORIGEM",       E::Numero,
             nullptr, nullptr, {"Edt_AliquotaEstadoOrigem"}, S::FicaBloqueado},
        {27, "aliquota_icms_interno",        "ALIQUOTA_ICMS_INTERNO",        E::Numero,
             nullptr, nullptr, {"DBEdit37"}, S::FicaBloqueado},
    };
    return t;
}

const std::vector<EscritaRegra> &escritaIPI()
{
    // The flag comes last, so Valor_Unitario runs once the tax situation and the rate are already
    // in the row.
    static const std::vector<EscritaRegra> t = {
        {5,  "codigo_situacao_tributaria",   "SITUACAO_TRIBUTARIA_IPI",      E::Texto,
             &I::DBEdit38Enter, &I::DBEdit38Exit, {"DBEdit38", "SpeedButton11"}, S::Habilita},
        {6,  "aliquota",                     "IPI",                          E::Numero,
             &I::DBEdit5Enter, &I::DBEdit5Exit, {"DBEdit5"}, S::Habilita},
        {12, "credita_ipi",                  "CREDITA_IPI",                  E::Credito,
             nullptr, &I::Valor_Unitario, {"cbIpi"}, S::FicaBloqueado},
    };
    return t;
}

const std::vector<EscritaRegra> &escritaPisCofins()
{
    // The credit base and type have no Enter handler, only the Exit one. Both flags call
    // Valor_Unitario, so a rule granting both credits runs it twice, the second time with
    // CREDITA_COFINS set as well.
    static const std::vector<EscritaRegra> t = {
        {6,  "codigo_base_credito",          "CODIGO_BASE_CREDITO",          E::Numero,
             nullptr, &I::DBEdit49Exit, {"DBEdit49", "b_base_credito"}, S::Habilita},
        {7,  "codigo_tipo_credito",          "CODIGO_TIPO_CREDITO",          E::Numero,
             nullptr, &I::DBEdit50Exit, {"DBEdit50", "b_tipo_credito"}, S::Habilita},
        {8,  "codigo_situacao_tributaria",   "SITUACAO_TRIBUTARIA_PIS",      E::Texto,
             &I::DBEdit51Enter, &I::DBEdit51Exit, {"DBEdit51", "b_sit_pis_cofins"}, S::Habilita},
        {9,  "aliquota_pis",                 "ALIQUOTA_PERCENTUAL_PIS",      E::Numero,
             &I::DBEdit53Enter, &I::DBEdit53Exit, {"DBEdit53"}, S::Habilita},
        {10, "aliquota_cofins",              "ALIQUOTA_PERCENTUAL_COFINS",   E::Numero,
             &I::DBEdit54Enter, &I::DBEdit54Exit, {"DBEdit54"}, S::Habilita},
        {17, "credita_pis",                  "CREDITA_PIS",                  E::Credito,
             nullptr, &I::Valor_Unitario, {"cbPis"}, S::FicaBloqueado},
        {18, "credita_cofins",               "CREDITA_COFINS",               E::Credito,
             nullptr, &I::Valor_Unitario, {"cbCofins"}, S::FicaBloqueado},
    };
    return t;
}
// clang-format on

bool textoVazio(const QVariant &v)
{
    // Nothing is trimmed, so a text of blanks counts as filled.
    return v.isNull() || v.toString().isEmpty();
}

// Tells whether a rule column has something to write; used for the Numero and Texto kinds.
bool utilizavel(const QVariant &v, Escrita escrita)
{
    if (escrita == Escrita::Texto)
        return !textoVazio(v);
    // The conversion flag rejects text that is not a number. A rate of 0 is not usable either, so
    // a rule cannot force a zero into the row: it reads the same as a column left empty.
    bool numero = false;
    const double d = v.toDouble(&numero);
    return !v.isNull() && numero && d > 0;
}

/// The whole number a credit flag's text reads as, 0 when it reads as none.
int credito(const QVariant &v)
{
    // A null gives an empty text and so 0. "1 " reads as 1 thanks to the trim, while "1.5" gives
    // 0, because toInt accepts whole numbers only.
    return v.toString().trimmed().toInt();
}

// Enables or disables the controls of one table row; a name the editor lacks raises, as in
// controleRegra.
void habilita(ItemEditor &editor, const EscritaRegra &e, bool enabled)
{
    for (const char *nome : e.bloqueados) {
        // The array always has two places, and rows with one control leave the second null.
        if (!nome)
            continue;
        auto *w = editor.findChild<QWidget *>(QString::fromLatin1(nome));
        if (!w)
            throw db::UsageError(
                QStringLiteral("O editor de itens não tem o controle %1").arg(QLatin1String(nome)));
        w->setEnabled(enabled);
    }
}

/// Writes one rule's columns into the row, in the table's order.
void escreve(ItemEditor &editor, const TRetornaRegra &regra,
             const std::vector<EscritaRegra> &tabela, QObject *Sender)
{
    for (const EscritaRegra &e : tabela) {
        // Read by position, so the tables must follow the column order of the rule searches;
        // colunaRegra is not used to check it.
        const QVariant v = regra.value(e.posicao);
        db::Field &campo = editor.MainTable->fieldByName(QString::fromLatin1(e.campo));
        switch (e.escrita) {
        case Escrita::Credito: {
            const int n = credito(v);
            // Written even when 0, so a flag ticked earlier is reset when the new rule does not
            // grant the credit. The assignment precedes the handler, which therefore finds the new
            // flag in the row.
            campo.setAsInteger(n);
            // At 0 the box is not touched and stays locked from the switch.
            if (n > 0) {
                (editor.*e.saida)(Sender);
                habilita(editor, e, false);
            }
            break;
        }
        case Escrita::Sempre:
            // An empty value is assigned as well, so the format of an earlier rule does not
            // survive; only the handler and the disabling depend on there being a value.
            campo.setValue(v);
            if (!textoVazio(v)) {
                (editor.*e.saida)(Sender);
                habilita(editor, e, false);
            }
            break;
        case Escrita::Numero:
        case Escrita::Texto:
            // Enter runs while the row still has its old value and Exit once it has the new one,
            // the same order as a user passing through the field. The null sender tells the
            // handlers that no control called them.
            if (utilizavel(v, e.escrita)) {
                if (e.entrada)
                    (editor.*e.entrada)(nullptr);
                campo.setValue(v);
                if (e.saida)
                    (editor.*e.saida)(nullptr);
                habilita(editor, e, false);
            } else if (e.semValor == SemValor::Habilita) {
                // The rule says nothing about this column, so the user may type it. What the row
                // already held is kept, not cleared. With FicaBloqueado neither the value nor the
                // control changes.
                habilita(editor, e, true);
            }
            break;
        }
    }
}

qint64 inteiro(const db::Field &f)
{
    // Codes pass through a floating-point value; rounding turns 41.9999999 into 42 where a plain
    // cast would give 41.
    return qRound64(f.asFloat());
}

} // namespace

RegrasImpostoEntrada &regrasImpostoEntradaNeutras()
{
    // One instance, created on first use and shared by all callers, who must not delete it. The
    // class has no data of its own, so sharing it mixes nothing between editors.
    static RegrasNeutras neutras;
    return neutras;
}

RegrasImpostoEntrada &regrasImpostoEntradaPadrao()
{
    // Shared in the same way; whatever state the rules need lives in the editor passed to each
    // call.
    static RegrasAutomaticas automaticas;
    return automaticas;
}

RegrasImpostoEntrada &ItemEditor::regrasEntrada()
{
    // Decided at each call, so a regrasImpostoEntrada assigned later takes effect from the next
    // material exit; while none is set, the automatic rules apply.
    return regrasImpostoEntrada ? *regrasImpostoEntrada : regrasImpostoEntradaPadrao();
}

// Decides whether the rules apply to this document, testing in turn the category, the general
// switch and the start date. The first test that fails clears the flag, hides the button and
// leaves; these exits do not unlock any control. Only when all pass is the button shown and the
// rule controls locked.
void ItemEditor::HabilitaDesabilitaImpostoEntradaAutomatico()
{
    // The button may be absent, hence the test here and before showing it.
    auto esconde = [this] {
        if (btnVisualizaRegrasImpostos)
            btnVisualizaRegrasImpostos->setVisible(false);
    };
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    const std::optional<QVariantMap> categoria = nota->database().optionalRow(
        QString::fromUtf8(regrassql::CategoriaRegras),
        {{QStringLiteral("CODIGO_CATEGORIA"),
          inteiro(documento(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")))}});
    // A category marked as a return never uses the rules, whatever the general switch says. When
    // the category has no row the decision passes on to the tests below.
    if (categoria && categoria->value(QStringLiteral("devolucao")).toDouble() != 0) {
        vImpostoEntradaAutomatico = false;
        esconde();
        return;
    }
    vImpostoEntradaAutomatico = ImpostoEntradaAutomaticoAtivo();
    if (!vImpostoEntradaAutomatico) {
        esconde();
        return;
    }
    const QVariant inicio = InicioImpostoEntradaAutomatico();
    // Stored before the comparison, so the date is available even when this document turns out to
    // be too early.
    vDataImpostoEntradaAutomatico = inicio.toDateTime().date();
    // Only the calendar date of DATA_ENTRADA is compared; its time of day is dropped.
    if (antesDoInicio(documento(QStringLiteral("DATA_ENTRADA")).value().toDateTime().date(),
                      inicio)) {
        // The flag was already set to true above and has to be taken back, since
        // aplicaRegrasImpostoEntrada looks at nothing else.
        vImpostoEntradaAutomatico = false;
        esconde();
        return;
    }
    if (btnVisualizaRegrasImpostos)
        btnVisualizaRegrasImpostos->setVisible(true);
    // Locks everything first; writing the rules afterwards enables again the controls marked
    // Habilita whose column brought no usable value.
    BloqueiaCamposRegraImposto();
}

// Locks every control in the list, check boxes and search buttons included, but paints only the
// edits named in pintados. The row's values are not touched.
void ItemEditor::BloqueiaCamposRegraImposto()
{
    for (const char *nome : bloqueados)
        controleRegra(*this, nome)->setEnabled(false);
    CorCamposRegraImposto(ui::EditLook::RuleDriven);
}

// Takes the rules' values out of the row and locks their controls. It writes to MainTable;
// aplicaRegrasImpostoEntrada gets here only with the row in Edit or Insert.
void ItemEditor::LimpaCamposRegraImposto()
{
    for (const Limpeza &l : limpezas()) {
        for (const char *campo : l.campos)
            MainTable->fieldByName(QString::fromLatin1(campo)).clear();
        for (const char *nome : l.controles)
            controleRegra(*this, nome)->setEnabled(false);
    }
    // Painted again because the cleared fields still belong to the rules and cannot be typed in.
    CorCamposRegraImposto(ui::EditLook::RuleDriven);
}

void ItemEditor::CorCamposRegraImposto(ui::EditLook look)
{
    for (const char *nome : pintados) {
        // A widget that is not a ui::Control is passed over without an error, whereas a missing
        // one has already raised in controleRegra.
        auto *c = dynamic_cast<ui::Control *>(controleRegra(*this, nome));
        if (c)
            ui::applyEditLook(*c, look);
    }
}

void ItemEditor::mostraRegraNaoLocalizada(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS)
{
    // The dialog takes both by reference, so they are checked before either is dereferenced.
    db::Query *nota = m_header.documento();
    if (!nota || !MainTable)
        throw db::UsageError(QStringLiteral("O editor de itens não tem o item"));
    F_MsgRegraNaoLocalizada = new TF_MsgRegraNaoLocalizada(this, *nota, *MainTable);
    // freed, and the global cleared, also when the dialog raises
    std::unique_ptr<TF_MsgRegraNaoLocalizada> dialogo(F_MsgRegraNaoLocalizada);
    // The dialog is destroyed as soon as this returns, so it has to finish its work within the
    // call. The editor is also its parent, but the unique_ptr frees it first.
    dialogo->ChamaTela(FaltaICMS, FaltaIPI, FaltaPISCOFINS);
}

void ItemEditor::btnVisualizaRegrasImpostosClick()
{
    // A null id is passed on as 0, which means that no rule was taken for that tax.
    auto id = [this](const char *nome) {
        const db::Field &f = item(QString::fromLatin1(nome));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    // The editor's own pointer is tried first; the cast gives null when it is unset or points to
    // another kind of object, and then the global view of the same name is used.
    auto *vista = qobject_cast<TF_Nota_Entrada_Detalhe_Item_RegrasImposto *>(
        F_Nota_Entrada_Detalhe_Item_RegrasImposto.data());
    if (!vista)
        vista = ::F_Nota_Entrada_Detalhe_Item_RegrasImposto;
    if (!vista)
        throw db::UsageError(QStringLiteral("A visão das regras de impostos não foi criada"));
    vista->ChamaTela(id("id_parametro_imp_ent_icms"), id("id_parametro_imp_ent_ipi"),
                     id("id_parametro_imp_ent_piscofins"));
}

// Applies the three taxes' rules when the material field is left. True means the exit may go on,
// with the rules written or not applicable; false means a rule was missing, the dialog was shown
// and the row cleared. An error or a handler's refusal leaves by db::Abort instead.
bool ItemEditor::aplicaRegrasImpostoEntrada(QObject *Sender)
{
    // Without an edited row or a material there is nothing to fill, and the exit goes on with the
    // row untouched.
    if (!m_generation.regrasImpostoEntrada || !MainTable ||
        (MainTable->state() != db::DataSetState::Edit &&
         MainTable->state() != db::DataSetState::Insert) ||
        DBEdit1->text().trimmed().isEmpty())
        return true;
    RegrasImpostoEntrada &regras = regrasEntrada();

    // Asked again at every exit, because the answer depends on the document's category and entry
    // date, which are read afresh.
    regras.HabilitaDesabilitaImpostoEntradaAutomatico(*this);
    if (!vImpostoEntradaAutomatico)
        return true;

    // The document's entity: its supplier's, or its customer's when it has no supplier.
    const qint64 fornecedor = inteiro(documento(QStringLiteral("CODIGO_FORNECEDOR")));
    // A supplier code of 0 means that the document has none, and the customer's query is used
    // instead.
    const std::optional<QVariantMap> linha =
        fornecedor != 0
            ? MainTable->database().optionalRow(QString::fromUtf8(regrassql::EntidadeFornecedor),
                                                {{QStringLiteral("CODIGO_FORNECEDOR"), fornecedor}})
            : MainTable->database().optionalRow(
                  QString::fromUtf8(regrassql::EntidadeCliente),
                  {{QStringLiteral("CODIGO_CLIENTE"),
                    inteiro(documento(QStringLiteral("CODIGO_CLIENTE")))}});
    // An unknown supplier or customer gives entity 0 and the searches still run. Only IPI and
    // PIS/COFINS use it; ICMS goes by the two states.
    const qint64 entidade =
        linha ? qRound64(linha->value(QStringLiteral("id_entidade")).toDouble()) : 0;

    auto doc = [this](const char *nome) { return inteiro(documento(QString::fromLatin1(nome))); };
    auto dataEntrada = [this] {
        return documento(QStringLiteral("DATA_ENTRADA")).value().toDateTime().date();
    };
    // A function and not a stored value: each search reads the row at its own turn, after the
    // handlers of the taxes before it have run.
    auto classificacao = [this] {
        return inteiro(item(QStringLiteral("ID_CLASSIFICACAO_FISCAL")));
    };

    // What differs between the three taxes, so that one loop can serve them all.
    struct Bloco
    {
        const char *campoId;
        // Refers to the static tables, which outlive this local array.
        const std::vector<EscritaRegra> &tabela;
        // Deferred so that the search runs inside the loop's try and its errors get this tax's
        // message.
        std::function<TRetornaRegra()> busca;
        bool falta;
        const char *erro;
        // Whether an error returns the focus to the material; IPI leaves the focus where it is.
        bool focaMaterial;
    };
    Bloco blocos[] = {
        {"ID_PARAMETRO_IMP_ENT_ICMS", escritaICMS(),
         [&] {
             // The origin is the supplier's or customer's state and the destination the company's.
             // Both are strings, so swapping them would compile and search for the opposite route.
             return regras.BuscaRegraICMSEntrada(
                 doc("SEQUENCIAL_CATEGORIA_ENTRADA"),
                 documento(QStringLiteral("UF_CLIENTE_FORNECEDOR")).asString(),
                 documento(QStringLiteral("UF_EMPRESA")).asString(),
                 doc("NATUREZA_ESTABELECIMENTO"), doc("ENQUADRAMENTO"), classificacao(),
                 dataEntrada());
         },
         false,
         "Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: ",
         true},
        {"ID_PARAMETRO_IMP_ENT_IPI", escritaIPI(),
         [&] {
             return regras.BuscaRegraIPIEntrada(doc("SEQUENCIAL_CATEGORIA_ENTRADA"),
                                                classificacao(), entidade, dataEntrada());
         },
         false,
         "Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: ",
         false},
        {"ID_PARAMETRO_IMP_ENT_PISCOFINS", escritaPisCofins(),
         [&] {
             // Mind the order: classification, then enquadramento, then entity.
             return regras.BuscaRegraPisCofinsEntrada(doc("SEQUENCIAL_CATEGORIA_ENTRADA"),
                                                      classificacao(), doc("ENQUADRAMENTO"),
                                                      entidade, dataEntrada());
         },
         false,
         "Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse "
         "produto: ",
         true},
    };
    // A missing rule does not end the loop, so the dialog can name all the missing taxes at once;
    // an error does end it.
    for (Bloco &b : blocos) {
        try {
            const TRetornaRegra regra = b.busca();
            const double id = regra.value(0).toDouble();
            // An id of 57 is a rule found; 0 is a missing one, and nothing of it is written.
            b.falta = !(id > 0);
            if (!b.falta) {
                // The id goes in before the columns, so the handlers run by escreve already find
                // it in the row.
                item(QString::fromLatin1(b.campoId)).setValue(regra.value(0));
                escreve(*this, regra, b.tabela, Sender);
            }
        } catch (const db::Abort &) {
            // a handler's refusal, already shown
            throw;
        } catch (const std::exception &erro) {
            // Catches failures of the search and of the writing alike, as both run in the try. A
            // db::Abort took the clause above and gets neither a second message nor the clearing.
            ui::showError(QString::fromUtf8(b.erro) + QLatin1Char('\n') +
                          ui::exceptionMessage(erro));
            // Empties the columns of all three taxes, including those an earlier pass of the loop
            // wrote successfully.
            regras.LimpaCamposRegraImposto(*this);
            if (b.focaMaterial)
                DBEdit1->setFocus();
            // The message has been shown, so the exit is stopped with the exception that callers
            // need not report again.
            throw db::Abort();
        }
    }

    // The indexes rely on the order of blocos: ICMS, IPI, PIS/COFINS.
    const bool FaltaICMS = blocos[0].falta, FaltaIPI = blocos[1].falta,
               FaltaPISCOFINS = blocos[2].falta;
    if (!FaltaICMS && !FaltaIPI && !FaltaPISCOFINS)
        return true;
    // Shown before the clearing, while the row still holds what the rules found have written.
    regras.ChamaTela(*this, FaltaICMS, FaltaIPI, FaltaPISCOFINS);
    // One missing rule discards the others: with ICMS and IPI found and PIS/COFINS missing, the
    // dialog gets false, false, true and the ICMS and IPI values are emptied too.
    regras.LimpaCamposRegraImposto(*this);
    DBEdit1->setFocus();
    return false;
}

} // namespace items
