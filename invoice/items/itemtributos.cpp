// The item's IPI, PIS/COFINS and ISS pages, "Valor IPI" of the values panel and the credit boxes
// "IPI (-)", "PIS (-)" and "COFINS (-)": the numeric fields' snapshots and exits, the IPI and
// PIS/COFINS situations, the credit base and type the CFOP allows, the four lookups, and the
// PIS/COFINS rate lookup the item row's tax observation and presumed credit give.

#include "U_NotaEntradaRotinas.h"
#include "itemeditor.h"
#include "itemtributossql.h"
#include "notaentradarotinassql.h"
#include "situacaochamadores.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

namespace items {

namespace {

// The pointer is tested first, so a missing query simply counts as not editable and callers may
// ask before they write.
bool emEdicao(const db::Query *q)
{
    return q && q->isActive() &&
           (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// A call without a sender is recorded as "-".
QString nomeDe(const QObject *o)
{
    return o ? o->objectName() : QStringLiteral("-");
}

/// The field set to value, left untouched when it already holds it.
void poe(db::Field &f, const QVariant &valor)
{
    // Null and 0 count as different here: 0 over a null field is written, 5 over 5 is not. Both
    // sides are compared as double, so this suits numeric columns only.
    if (f.isNull() != valor.isNull() || (!valor.isNull() && f.asFloat() != valor.toDouble()))
        f.setValue(valor);
}

/// The field cleared, left untouched when it is already empty (or the row has no such column).
void limpa(db::Field *f)
{
    // The null test lets callers pass the result of findField straight in.
    if (f && !f->isNull())
        f->clear();
}

/// The text column set to texto; a row without the column (a header's query that does not show
/// it) is left alone.
void poeTexto(db::Field *f, const QString &texto)
{
    if (f && f->asString() != texto)
        f->setAsString(texto);
}

} // namespace

// One numeric tax field as data. Entry and exit are written once, in entraTributo and saiTributo,
// and the member pointers tell them which snapshots of the editor to use.
struct ItemEditor::CampoTributo
{
    // object name of the control, and the key campoTributo searches by
    const char *edit;
    // the item row's column that entry and exit read; the control's text is not used
    const char *coluna;
    // value found on entry, against which the exit decides whether anything changed
    double ItemEditor::*antigo;
    double ItemEditor::*novo;
    // names the releases that a changed value withdraws
    CampoLiberacao retira;
    // picks the callers' table row that aplicaSituacoes applies for this field
    ChamadorSituacao chamador;
    bool valorUnitario; // the average cost follows
    // the handlers wireTributos attaches; they come back to this row by its name
    void (ItemEditor::*entra)(QObject *);
    void (ItemEditor::*sai)(QObject *);
};

// The table behind the numeric fields, built on the first call and kept for the whole run, so
// references to its rows stay valid.
const std::vector<ItemEditor::CampoTributo> &ItemEditor::camposTributo()
{
    using I = ItemEditor;
    using F = CampoLiberacao;
    using C = ChamadorSituacao;
    // The flag before the handlers is true for the IPI, PIS and COFINS rates and false for the
    // bases and the ISS rate. A new field needs its row here and its handler pair from the macro
    // below.
    static const std::vector<CampoTributo> campos = {
        {"DBEdit5", "IPI", &I::aliq_IPI_Old, &I::aliq_IPI_New, F::IPI, C::DBEdit5Exit, true,
         &I::DBEdit5Enter, &I::DBEdit5Exit},
        {"DBEdit47", "BASE_CALCULO_IPI", &I::base_ipi_old, &I::base_ipi_New, F::BASE_CALCULO_IPI,
         C::DBEdit47Exit, false, &I::DBEdit47Enter, &I::DBEdit47Exit},
        {"DBEdit52", "BASE_CALCULO_PIS", &I::base_pis_cofins_old, &I::base_pis_cofins_new,
         F::BASE_CALCULO_PIS, C::DBEdit52Exit, false, &I::DBEdit52Enter, &I::DBEdit52Exit},
        {"DBEdit53", "ALIQUOTA_PERCENTUAL_PIS", &I::aliq_pis_old, &I::aliq_pis_new,
         F::ALIQUOTA_PERCENTUAL_PIS, C::DBEdit53Exit, true, &I::DBEdit53Enter, &I::DBEdit53Exit},
        {"Edt_BaseCalculoCofins", "BASE_CALCULO_COFINS", &I::Base_Calculo_Cofins_old,
         &I::Base_Calculo_Cofins_new, F::BASE_CALCULO_COFINS, C::Edt_BaseCalculoCofinsExit, false,
         &I::Edt_BaseCalculoCofinsEnter, &I::Edt_BaseCalculoCofinsExit},
        {"DBEdit54", "ALIQUOTA_PERCENTUAL_COFINS", &I::aliq_cofins_old, &I::aliq_cofins_new,
         F::ALIQUOTA_PERCENTUAL_COFINS, C::DBEdit54Exit, true, &I::DBEdit54Enter, &I::DBEdit54Exit},
        {"DBEdit58", "BASE_CALCULO_ISS", &I::base_iss_old, &I::base_iss_new, F::BASE_CALCULO_ISS,
         C::DBEdit58Exit, false, &I::DBEdit58Enter, &I::DBEdit58Exit},
        {"DBEdit59", "ALIQUOTA_ISS", &I::aliq_iss_old, &I::aliq_iss_new, F::ALIQUOTA_ISS,
         C::DBEdit59Exit, false, &I::DBEdit59Enter, &I::DBEdit59Exit},
    };
    return campos;
}

// Compares the names as text, case included. An unknown name throws, so callers can use the
// returned reference without a test.
const ItemEditor::CampoTributo &ItemEditor::campoTributo(const char *edit) const
{
    for (const CampoTributo &c : camposTributo())
        if (qstrcmp(c.edit, edit) == 0)
            return c;
    throw db::UsageError(QStringLiteral("Campo de imposto desconhecido: ") +
                         QString::fromLatin1(edit));
}

// Ties the controls to their handlers. The controls and the three credit boxes of m_situacao have
// to exist by now: the asserts check that in debug builds only, and the pointers are used straight
// after.
void ItemEditor::wireTributos()
{
    for (const CampoTributo &c : camposTributo()) {
        auto *e = controle<ui::DBEdit>(c.edit);
        Q_ASSERT(e);
        e->onEnter = [this, e, entra = c.entra] { (this->*entra)(e); };
        header::aoSair(e, [this, e, sai = c.sai] { (this->*sai)(e); });
    }
    // Wired apart from the table because its exit has guards of its own and recomputes the totals
    // before it compares.
    auto *DBEdit15 = controle<ui::DBEdit>("DBEdit15");
    DBEdit15->onEnter = [this, DBEdit15] { DBEdit15Enter(DBEdit15); };
    header::aoSair(DBEdit15, [this, DBEdit15] { DBEdit15Exit(DBEdit15); });

    // The situations and credit fields, each with its lookup and F3.
    const struct
    {
        const char *edit, *botao;
        // null for DBEdit49 and DBEdit50, whose exit compares nothing and so needs no snapshot
        void (ItemEditor::*entra)(QObject *);
        void (ItemEditor::*sai)(QObject *);
        void (ItemEditor::*pesquisa)(QObject *);
    } codigos[] = {
        {"DBEdit38", "SpeedButton11", &ItemEditor::DBEdit38Enter, &ItemEditor::DBEdit38Exit,
         &ItemEditor::SpeedButton11Click},
        {"DBEdit49", "b_base_credito", nullptr, &ItemEditor::DBEdit49Exit,
         &ItemEditor::b_base_creditoClick},
        {"DBEdit50", "b_tipo_credito", nullptr, &ItemEditor::DBEdit50Exit,
         &ItemEditor::b_tipo_creditoClick},
        {"DBEdit51", "b_sit_pis_cofins", &ItemEditor::DBEdit51Enter, &ItemEditor::DBEdit51Exit,
         &ItemEditor::b_sit_pis_cofinsClick},
    };
    // codigos lives only as long as this function, so the handlers copy the pointers out of c; a
    // captured reference to c would dangle once the wiring is done.
    for (const auto &c : codigos) {
        auto *e = controle<ui::DBEdit>(c.edit);
        auto *b = controle<ui::SpeedButton>(c.botao);
        Q_ASSERT(e && b);
        if (c.entra)
            e->onEnter = [this, e, entra = c.entra] { (this->*entra)(e); };
        header::aoSair(e, [this, e, sai = c.sai] { (this->*sai)(e); });
        b->onClick = [this, b, pesquisa = c.pesquisa] { (this->*pesquisa)(b); };
        // F3 runs the same lookup as the click, with the button as sender in both cases.
        header::teclaF3(e, b, [this, b, pesquisa = c.pesquisa] { (this->*pesquisa)(b); });
    }

    Q_ASSERT(m_situacao.cbIpi && m_situacao.cbPis && m_situacao.cbCofins);
    m_situacao.cbIpi->onClick = [this] { cbIpiClick(m_situacao.cbIpi); };
    m_situacao.cbPis->onClick = [this] { cbPisClick(m_situacao.cbPis); };
    m_situacao.cbCofins->onClick = [this] { cbCofinsClick(m_situacao.cbCofins); };
}

// --- the numeric fields ---

void ItemEditor::entraTributo(const char *edit)
{
    const CampoTributo &c = campoTributo(edit);
    // The member pointer selects the snapshot to fill: for "DBEdit5" this sets aliq_IPI_Old from
    // column IPI. A closed table gives 0, so no value of an earlier row lingers.
    this->*c.antigo = MainTable && MainTable->isActive() ? item(c.coluna).asFloat() : 0;
}

// Exit of a numeric field. Example: the IPI rate goes from 10 to 12 in DBEdit5. aliq_IPI_New
// becomes 12 and differs from aliq_IPI_Old, so the IPI releases are withdrawn, the situations are
// applied as DBEdit5Exit with mudou true, and Valor_Unitario follows.
void ItemEditor::saiTributo(const char *edit, QObject *Sender)
{
    if (!MainTable || !MainTable->isActive())
        return;
    const CampoTributo &c = campoTributo(edit);
    this->*c.novo = item(c.coluna).asFloat();
    const bool mudou = this->*c.novo != this->*c.antigo;
    // An unchanged value keeps its releases, yet the situations are still applied below, with
    // mudou false.
    if (mudou)
        retiraLiberacoes(c.retira);
    // the boxes as the withdrawals left them: a changed value always recomputes its tax
    aplicaSituacoes(c.chamador, mudou);
    // Last, so that it starts from the row as the application left it.
    if (c.valorUnitario)
        Valor_Unitario(Sender);
}

// The Enter and Exit handlers of a field served by a table row: the call recorded, then the
// routine that serves the field's kind.
#define NORVA_ENTRA_SAI(edit, entra, sai)                                                          \
    void ItemEditor::edit##Enter(QObject *Sender)                                                  \
    {                                                                                              \
        responde(QStringLiteral(#edit "Enter"), {nomeDe(Sender)});                                 \
        entra(#edit);                                                                              \
    }                                                                                              \
    void ItemEditor::edit##Exit(QObject *Sender)                                                   \
    {                                                                                              \
        responde(QStringLiteral(#edit "Exit"), {nomeDe(Sender)});                                  \
        sai(#edit, Sender);                                                                        \
    }

// Each name is used twice: DBEdit5 becomes the methods DBEdit5Enter and DBEdit5Exit, and as text
// it is the key into camposTributo. A name without a row there compiles, but throws when the field
// is entered or left.
NORVA_ENTRA_SAI(DBEdit5, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit47, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit52, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit53, entraTributo, saiTributo)
NORVA_ENTRA_SAI(Edt_BaseCalculoCofins, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit54, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit58, entraTributo, saiTributo)
NORVA_ENTRA_SAI(DBEdit59, entraTributo, saiTributo)

void ItemEditor::DBEdit15Enter(QObject *)
{
    // Same snapshot as entraTributo takes, for a field that has no row in camposTributo.
    valor_ipi_Old = MainTable && MainTable->isActive() ? item("VALOR_IPI").asFloat() : 0;
}

// Exit of the IPI value. Unlike saiTributo it recalculates first and compares afterwards, so
// whatever the two calculations do to VALOR_IPI counts as a change too.
void ItemEditor::DBEdit15Exit(QObject *Sender)
{
    auto *edit = controle<ui::DBEdit>("DBEdit15");
    // Stricter than the other numeric exits, which need only an open table: a field that is
    // disabled or read-only, or a row not being edited, must not set off the calculations.
    if (!ui::ownEnabled(edit) || edit->isReadOnly() || !emEdicao(MainTable))
        return;
    Valor_Total();
    Valor_Unitario(Sender);
    valor_ipi_New = item("VALOR_IPI").asFloat();
    const bool mudou = valor_ipi_New != valor_ipi_Old;
    // Before the application, because aplicaSituacoes reads the release boxes at the moment it is
    // called.
    if (mudou)
        retiraLiberacoes(CampoLiberacao::VALOR_IPI);
    aplicaSituacoes(ChamadorSituacao::DBEdit15Exit, mudou);
}

// --- the situations ---

bool ItemEditor::recusaSituacao(const char *pagina, ui::DBEdit *campo)
{
    // a company of country 5860 goes on as if the code were accepted
    if (paisEmpresa() == 5860)
        return false;
    // The page comes first, since a control on a page that is not shown normally cannot take the
    // focus.
    PageControl4->setActivePage(controle<ui::TabSheet>(pagina));
    if (ui::control(campo)->canFocus())
        campo->setFocus();
    // True makes saiSituacao stop. The refused code stays in the row, and neither its description
    // nor the situations are brought up to date.
    return true;
}

/// One situation field: its columns, the page a refusal brings forward, where its name is read,
/// its snapshots, what a change withdraws, its caller, its check and what it does before the
/// situations are applied.
struct ItemEditor::CampoSituacao
{
    // object name of the control, and the key campoSituacao searches by
    const char *edit;
    const char *coluna;
    // column for the situation's name; the row may lack it, as it is looked up with findField
    const char *colunaDescricao;
    const char *pagina;
    // what BuscaValor is given: table, column to return, key column, and an extra condition that
    // is empty when there is none
    const char *tabela, *nome, *chave, *filtro;
    QString ItemEditor::*antigo;
    QString ItemEditor::*novo;
    CampoLiberacao retira;
    ChamadorSituacao chamador;
    // true accepts the code; false leads to recusaSituacao
    bool (ItemEditor::*valida)(const QString &situacao);
    // null when nothing has to happen at that point
    void (ItemEditor::*depois)(const QString &situacao, bool mudou);
};

const ItemEditor::CampoSituacao &ItemEditor::campoSituacao(const char *edit)
{
    using I = ItemEditor;
    // DBEdit51 reads and compares only the PIS column. Its lookup reads the situations under the
    // condition OPERACAO = 'E', while the IPI row has no condition.
    static const CampoSituacao campos[] = {
        {"DBEdit38", "SITUACAO_TRIBUTARIA_IPI", "DESCRICAO_SITUACAO_IPI", "TabSheet12",
         "NORVA_FIS.SITUACAO_TRIBUTARIA_IPI", "DESCRICAO", "CODIGO_SITUACAO_IPI", "",
         &I::sitTribIPIOld, &I::sitTribIPINew, CampoLiberacao::SITUACAO_TRIBUTARIA_IPI,
         ChamadorSituacao::DBEdit38Exit, &I::validaSituacaoIpi, nullptr},
        {"DBEdit51", "SITUACAO_TRIBUTARIA_PIS", "DESCRICAO_SITUACAO_PIS_COFINS", "TabSheet13",
         "NORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "Descricao", "CODIGO_SITUACAO_PIS_COFINS",
         " OPERACAO = 'E' ", &I::sit_trib_pis_cofins_old, &I::sit_trib_pis_cofins_new,
         CampoLiberacao::SITUACAO_TRIBUTARIA_PIS, ChamadorSituacao::DBEdit51Exit,
         &I::validaSituacaoPisCofins, &I::regimePisCofins},
    };
    for (const CampoSituacao &c : campos)
        if (qstrcmp(c.edit, edit) == 0)
            return c;
    // Reached only by a name that has no row above, which is a mistake in the calling code and not
    // in the user's input.
    throw db::UsageError(QStringLiteral("Campo de situação desconhecido: ") +
                         QString::fromLatin1(edit));
}

void ItemEditor::entraSituacao(const char *edit)
{
    const CampoSituacao &c = campoSituacao(edit);
    // Kept as text, because the exit compares codes and not numbers. A closed table gives an empty
    // code.
    this->*c.antigo = MainTable && MainTable->isActive() ? item(c.coluna).asString() : QString();
}

// Exit of a situation field, in a fixed order: withdraw releases, check the code, write its
// description, run the field's own step, apply the situations. Each step works on what the earlier
// ones left in the row and the boxes.
void ItemEditor::saiSituacao(const char *edit, QObject *)
{
    if (!MainTable || !MainTable->isActive())
        return;
    const CampoSituacao &c = campoSituacao(edit);
    auto *campo = controle<ui::DBEdit>(c.edit);
    db::Field *descricao = MainTable->findField(QString::fromLatin1(c.colunaDescricao));
    const QString situacao = item(c.coluna).asString();
    this->*c.novo = situacao;
    // The control's text decides, not the column. An emptied field loses its description and
    // nothing else: no release is withdrawn, no check runs and the situations are not applied.
    if (campo->text().isEmpty()) {
        if (emEdicao(MainTable))
            limpa(descricao);
        return;
    }
    // A text comparison: "1" and "01" are different codes here.
    const bool mudou = this->*c.novo != this->*c.antigo;
    // The inner block ends umaLeitura right after the check, so the description, the field's own
    // step and the application run without it.
    bool aceita = false;
    {
        // the withdrawn boxes' handler and the check read the same row: once
        const LeituraUnica umaLeitura(*this);
        if (mudou)
            retiraLiberacoes(c.retira);
        aceita = (this->*c.valida)(situacao);
    }
    // recusaSituacao is called only for a refused code. When it returns false, as for country
    // 5860, the exit carries on as with an accepted one.
    if (!aceita && recusaSituacao(c.pagina, campo))
        return;
    // A null result becomes empty text, so the description of the previous code does not stay
    // beside the new one.
    if (emEdicao(MainTable)) {
        const QString texto =
            BuscaValor(QString::fromLatin1(c.tabela), QString::fromLatin1(c.nome),
                       QString::fromLatin1(c.chave), situacao, QString::fromLatin1(c.filtro))
                .toString();
        poeTexto(descricao, texto);
    }
    // Only DBEdit51 has such a step: regimePisCofins puts the credit boxes, the deductions and the
    // default rates in place, and the application then finds them there.
    if (c.depois)
        (this->*c.depois)(situacao, mudou);
    aplicaSituacoes(c.chamador, mudou);
}

bool ItemEditor::validaSituacaoIpi(const QString &situacao)
{
    // The fields and the release box go along with the code, as the check may act on them. A box
    // that is not in the map is passed as null.
    return ::ValidaSituacaoIPI(situacao, false, *DBEdit5, *DBEdit48,
                               m_caixasLiberacao.value(QStringLiteral("chkLiberadoIPI")));
}

bool ItemEditor::validaSituacaoPisCofins(const QString &situacao)
{
    // through linhaSituacao: the exit's checks and its release boxes' read the row once
    const std::optional<LinhaLida> linha = linhaSituacao(
        MainTable->database(), rotinassql::SituacaoPisCofins, {{"situacao", situacao}});
    // Stays at its defaults when the code has no row, and is then not used: the check below gets a
    // null pointer instead, which sets an unknown code apart from a row full of zeros.
    SituacaoPisCofinsLida lida;
    if (linha)
        lida = {linha->value("operacao").toString(),
                linha->value("codigo_tipo_tributacao").toDouble(),
                linha->value("tributado_aliquota_zero").toDouble()};
    return ::ValidaSituacaoPisCofins(linha ? &lida : nullptr, false, *DBEdit53, *DBEdit56,
                                     *DBEdit54, *DBEdit57,
                                     m_caixasLiberacao.value(QStringLiteral("chkLiberadoPIS")),
                                     m_caixasLiberacao.value(QStringLiteral("chkLiberadoCOFINS")));
}

// Runs on each accepted exit of DBEdit51, changed code or not. The boxes and deductions are
// brought into line every time, the rates only for a new code.
void ItemEditor::regimePisCofins(const QString &situacao, bool mudou)
{
    // The situation's row for the document's company: the credit boxes, the base deductions and,
    // for a new code, the default rates of the company's regime.
    bool numerico = false;
    // Surrounding blanks are dropped, so " 50 " is bound as 50. Text that is not a number is bound
    // as null, because the failed conversion returns 0 and would otherwise ask for code 0.
    const double codigo = situacao.trimmed().toDouble(&numerico);
    const std::optional<QVariantMap> linha = MainTable->database().optionalRow(
        QString::fromUtf8(tributossql::SituacaoPisCofinsEmpresa),
        {{QStringLiteral("codigo"), numerico ? QVariant(codigo) : QVariant()},
         {QStringLiteral("codigo_empresa"), documento("CODIGO_EMPRESA").value()}});
    // Without a row for this code and company, or outside editing, boxes and fields keep what they
    // had.
    if (!linha || !emEdicao(MainTable))
        return;
    // The row's keys are lower case, while the column names here are upper case to serve findField
    // as well.
    auto valor = [&linha](const char *coluna) {
        return linha->value(QString::fromLatin1(coluna).toLower());
    };
    // Both conditions are needed: taxation type 1 with INCIDE_CUSTO_MEDIO 0 gives false and leaves
    // both boxes unticked.
    const bool credita = valor("CODIGO_TIPO_TRIBUTACAO").toDouble() == 1 &&
                         valor("INCIDE_CUSTO_MEDIO").toDouble() == 1;
    for (ui::DBCheckBox *box : {m_situacao.cbPis, m_situacao.cbCofins}) {
        // Setting only a differing state keeps a box that is already right from going through
        // marcaCredito again.
        if (box->isChecked() != credita)
            box->setChecked(credita); // which runs its click
        // Locked whether ticked or not: after this the credit follows the situation's code, not
        // the user's click.
        box->setEnabled(false);
    }
    // A column the item's query does not bring is skipped, and poe leaves equal values alone.
    for (const char *coluna :
         {"POSSUI_EXCECAO_BASE_PIS_COFINS", "DEDUZ_ICMS_BASE_PIS", "DEDUZ_ICMS_BASE_COFINS",
          "DEDUZ_FECP_BASE_PIS", "DEDUZ_FECP_BASE_COFINS"})
        if (db::Field *f = MainTable->findField(QString::fromLatin1(coluna)))
            poe(*f, valor(coluna));
    // Leaving the field with the same code must not overwrite rates typed by hand since the code
    // was chosen.
    if (mudou) {
        poe(item("ALIQUOTA_PERCENTUAL_PIS"), valor("ALIQ_PIS_DEFAULT"));
        poe(item("ALIQUOTA_PERCENTUAL_COFINS"), valor("ALIQ_COFINS_DEFAULT"));
    }
}

// The same macro as for the numeric fields, here with the routines and the table of the
// situations.
NORVA_ENTRA_SAI(DBEdit38, entraSituacao, saiSituacao)
NORVA_ENTRA_SAI(DBEdit51, entraSituacao, saiSituacao)

#undef NORVA_ENTRA_SAI

// --- the credit base and type ---

void ItemEditor::saiCredito(ui::DBEdit *campo, ui::DBText *descricao, const char *colunaDescricao,
                            bool base)
{
    if (!MainTable || !MainTable->isActive())
        return;
    // An empty code is always accepted: its description is cleared and the CFOP is not consulted.
    if (campo->text().isEmpty()) {
        if (emEdicao(MainTable))
            limpa(MainTable->findField(QString::fromLatin1(colunaDescricao)));
        return;
    }
    const double cfop = item("CODIGO_NATUREZA_OPERACAO").asFloat();
    // The column comes from the control itself, so one routine serves the credit base and the
    // credit type.
    const double codigo = item(campo->dataField()).asFloat();
    // Both checks take the same arguments, the description's label among them; base selects which
    // one judges the code.
    const bool aceito = base ? ::ValidaBaseCreditoCFOP(*descricao, cfop, codigo)
                             : ::ValidaTipoCreditoCFOP(*descricao, cfop, codigo);
    if (aceito)
        return;
    // the user cannot leave the field with a code the CFOP does not allow
    if (ui::control(campo)->canFocus())
        setActiveControl(campo);
    // Throwing instead of returning also ends the caller: a lookup's click that ran this exit goes
    // no further. The focus has to be set before this.
    throw db::Abort();
}

void ItemEditor::DBEdit49Exit(QObject *Sender)
{
    responde(QStringLiteral("DBEdit49Exit"), {nomeDe(Sender)});
    // The last argument, true, selects the credit base check; DBEdit50Exit passes false for the
    // type.
    saiCredito(controle<ui::DBEdit>("DBEdit49"), DBText14, "DESCRICAO_BASE_CREDITO", true);
}

void ItemEditor::DBEdit50Exit(QObject *Sender)
{
    responde(QStringLiteral("DBEdit50Exit"), {nomeDe(Sender)});
    saiCredito(controle<ui::DBEdit>("DBEdit50"), DBText15, "DESCRICAO_TIPO_CREDITO", false);
}

// --- the lookups ---

void ItemEditor::SpeedButton11Click(QObject *Sender)
{
    // The focus moves before the code is written, so a DBEdit38Enter it sets off still records the
    // old code.
    setActiveControl(controle<ui::DBEdit>("DBEdit38"));
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(tributossql::PesquisaSituacaoIPI), 2, 1, 1, pgWordSearch);
    // Nothing chosen: the row stays as it was and the exit is not run.
    if (escolhido.isNull())
        return;
    item("SITUACAO_TRIBUTARIA_IPI").setValue(escolhido);
    // Called directly, because writing the column does not leave the field. A picked code thus
    // meets the same check, description and application as a typed one.
    DBEdit38Exit(Sender);
}

void ItemEditor::b_base_creditoClick(QObject *Sender)
{
    setActiveControl(controle<ui::DBEdit>("DBEdit49"));
    // The list is given the item's CFOP, the same value saiCredito later judges the choice by.
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(tributossql::PesquisaBaseCredito), 1, 2, 1, pgWordSearch,
        {{QStringLiteral("cfop"), item("CODIGO_NATUREZA_OPERACAO").value()}});
    if (escolhido.isNull())
        return;
    item("CODIGO_BASE_CREDITO").setValue(escolhido);
    // Can throw db::Abort when the CFOP does not allow the code; the column has already been
    // written by then.
    DBEdit49Exit(Sender);
}

void ItemEditor::b_tipo_creditoClick(QObject *Sender)
{
    setActiveControl(controle<ui::DBEdit>("DBEdit50"));
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(tributossql::PesquisaTipoCredito), 1, 2, 1, pgWordSearch,
        {{QStringLiteral("cfop"), item("CODIGO_NATUREZA_OPERACAO").value()}});
    if (escolhido.isNull())
        return;
    item("CODIGO_TIPO_CREDITO").setValue(escolhido);
    // As with the credit base, a refused choice ends in db::Abort after the column was set.
    DBEdit50Exit(Sender);
}

void ItemEditor::b_sit_pis_cofinsClick(QObject *Sender)
{
    setActiveControl(controle<ui::DBEdit>("DBEdit51"));
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(tributossql::PesquisaSituacaoPisCofins), 1, 2, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    // one code for both taxes
    item("SITUACAO_TRIBUTARIA_PIS").setValue(escolhido);
    item("SITUACAO_TRIBUTARIA_COFINS").setValue(escolhido);
    // Runs after both columns are set, since the exit applies the situations to the row as it
    // stands.
    DBEdit51Exit(Sender);
}

// --- the credit boxes ---

void ItemEditor::cbIpiClick(QObject *Sender)
{
    // The three boxes share marcaCredito and differ only in the column they name. The PIS and
    // COFINS ones also get here without a user, when regimePisCofins changes their state.
    marcaCredito(m_situacao.cbIpi, "CREDITA_IPI", Sender);
}

void ItemEditor::cbPisClick(QObject *Sender)
{
    marcaCredito(m_situacao.cbPis, "CREDITA_PIS", Sender);
}

void ItemEditor::cbCofinsClick(QObject *Sender)
{
    marcaCredito(m_situacao.cbCofins, "CREDITA_COFINS", Sender);
}

// --- the PIS/COFINS rate of an item row ---

long double ItemEditor::BuscaAliquotaPisCofins(db::Query &QueryItem, int Imposto)
{
    // The result is a fraction, not a percentage. With an observation rate of 8 and a presumed
    // credit of 50, presumido is 0.5 and the rate 0.08, so 0.08 * 0.5 = 0.04 is returned.
    long double presumido = 0;
    try {
        const std::optional<QVariantMap> linha = QueryItem.database().optionalRow(
            QString::fromUtf8(tributossql::CreditoPresumidoMaterial),
            {{QStringLiteral("codigo_material"),
              QueryItem.fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()}});
        // A material without a row keeps 0, which further down means that no reduction applies.
        if (linha)
            presumido =
                linha->value(QStringLiteral("credito_presumido_pis_cofins")).toDouble() / 100.0L;
    } catch (const db::Error &) {
        presumido = 0; // a failed read counts as no presumed credit
    }
    // These two fields are read outside the try, so a database error raised in reading them
    // reaches the caller, unlike one from the material's read above.
    const long double aliquota =
        BuscaAliquotaObservacaoImposto(
            Imposto, QueryItem.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).asFloat(),
            QueryItem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()) /
        100.0L;
    // Without a presumed credit the full rate is returned; multiplying by 0 would wipe it out.
    return presumido > 0 ? aliquota * presumido : aliquota;
}

double ItemEditor::BuscaAliquotaObservacaoImposto(int Imposto, double cfop, double empresa)
{
    // The header's document supplies the connection here, not the item query. Without a document
    // the rate is 0.
    db::Query *nota = m_header.documento();
    if (!nota)
        return 0;
    try {
        const std::optional<QVariantMap> linha =
            nota->database().optionalRow(QString::fromUtf8(tributossql::AliquotaObservacaoImposto),
                                         {{QStringLiteral("cfop"), cfop},
                                          {QStringLiteral("codigo_tipo_imposto"), Imposto},
                                          {QStringLiteral("codigo_empresa"), empresa}});
        // Still a percentage; BuscaAliquotaPisCofins divides it by 100. A caller cannot tell a
        // configured 0 from a missing row.
        return linha ? linha->value(QStringLiteral("aliquota")).toDouble() : 0;
    } catch (const db::Error &) {
        return 0; // a failed read counts as no configured rate
    }
}

} // namespace items
