// The grid's rules as a user meets them in both generations: the CFOP typed against the
// document's direction and the firm's natures, the situation codes and their default rates, the
// rate columns a situation locks, the remittance note, the reduction cell and the buttons under
// the automatic rules.
#include "materialfixture.h"

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <shell/error.h>

#include <platform/ui/speedbutton.h>

#include <gtest/gtest.h>

using namespace ui::test;

namespace materialtest {
namespace {

// Supplier 910 (CGC 44555666000199) in SP like company 1; 911 (CGC 44555666000270) in RO.
const char *const kTabelas = R"SQL(
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao IN (1102, 1949, 2102, 3102, 5102);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao) VALUES
  (1102, 'Compra para comercialização', 'Compra', 'DE', 'E'), (1949, 'Outra entrada', 'Outra', 'DE', 'E'),
  (2102, 'Compra de outro estado', 'Compra FE', 'FE', 'E'), (3102, 'Compra do exterior', 'Importação', 'EI', 'E'),
  (5102, 'Venda', 'Venda', 'DE', 'S');
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (910, 911);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf) VALUES
  (910, 'Ferragens Paulista', '44555666000199', 'SP'), (911, 'Madeireira Porto Velho', '44555666000270', 'RO');
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria IN ('000', '020', '040');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao) VALUES
  ('000', 'Tributada', 1), ('020', 'Com redução', 1), ('040', 'Isenta', 2);
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi IN ('00', '49', '50');
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao) VALUES
  ('00', 'Entrada com crédito', 'E', 1), ('49', 'Outras entradas', 'E', 3), ('50', 'Saída tributada', 'S', 1);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins IN ('50', '51', '70', '98');
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo,
       aliq_cofins_cumulativo) VALUES
  ('50', 'Com crédito', 'E', 1, 1.65, 0.65, 7.6, 3), ('51', 'Cumulativa', 'E', 1, NULL, 0.65, NULL, 3),
  ('70', 'Sem crédito', 'E', 1, NULL, NULL, NULL, NULL), ('98', 'Outras', 'E', 9, NULL, NULL, NULL, NULL);
)SQL";

// The tail of an in-state refusal. Its leading space lets a case join it straight to the code, as
// in "O CFOP informado 2102" + kDentro; the unified form puts " - " before the same sentence.
const QString kDentro = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização Dentro do Estado! Por favor, verifique!");
// The unified form also ends with this text when a CT-e from another state is given 3102, a code
// outside the natures it accepts there.
const QString kFora = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização Fora do Estado! Por favor, verifique!");
const QString kExportacao = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização em Exportação! Por favor, verifique!");
// The refusal of the nature list, as opposed to the direction. The classic form shows it as a
// second box after a direction refusal; it stands alone when just the list check fails.
const QString kInvalido = QStringLiteral("CFOP Inválido, ou não cadastrado!");

// Each test calls loaded() first, which builds and fills the form, and then write(), which needs a
// current row to edit. The rows of kTabelas are put in before either of them, because the checks
// look codes and suppliers up in the database.
class GridRules : public MaterialFixture
{
protected:
    void SetUp() override
    {
        MaterialFixture::SetUp();
        // Run after the base setup, so these rows replace the ones that may already stand under
        // the same codes. fromUtf8 keeps the accented descriptions intact.
        tests::adminExec(QString::fromUtf8(kTabelas));
    }
    /// A loaded form of the generation with one row "A" of CFOP cfopDe.
    void loaded(xmlimport::Geracao geracao, const char *cfopDe, bool cte = false)
    {
        newForm(geracao, {{"A", "UN", 1}});
        // The kind of document is set before load(), so the load already runs as a CT-e. The two
        // generations keep it in different members: the unified form in the text nEspecie, the
        // classic one in the number tipoDialogo. The cast that fails for the classic form picks
        // the branch.
        if (cte) {
            if (auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(form.data()))
                u->nEspecie = QStringLiteral("CTE");
            else
                static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3 *>(form.data())->tipoDialogo = 1;
        }
        // The loader made by newForm is copied before it is replaced. The new one calls this copy;
        // calling form->carregaDocumento from inside it would call itself without end.
        auto carrega = form->carregaDocumento;
        // The form keeps this loader and runs it again when it is shown, after loaded() has
        // returned. So it captures by value, and cfopDe must point to text that lives on, such as
        // the string literals of the cases.
        form->carregaDocumento = [this, carrega, cfopDe] {
            carrega();
            db::Query *d = form->RxMemoryData;
            d->first();
            d->edit();
            d->fieldByName(QStringLiteral("CfopDe")).setValue(QString::fromLatin1(cfopDe));
            // The net value that the default base for PIS is taken from:
            // SituationCodesAndDefaultRates expects 250 where the base was 0.
            d->fieldByName(QStringLiteral("ProdutoValorLiquido")).setValue(250.0);
            d->post();
        };
        load();
    }
    /// Writes value into field of the current row as the grid does: the row keeps its old value
    /// when a check refuses. The refusal's text ("" when accepted).
    QString write(const char *field, const QString &value)
    {
        db::Query *d = form->RxMemoryData;
        d->edit();
        // Both the assignment and the post are inside the try, so a refusal from either one is
        // reported. Each handler cancels the edit before it returns, which puts the old value back
        // and leaves the row ready for the next write.
        try {
            d->fieldByName(QString::fromLatin1(field)).setAsString(value);
            d->post();
        } catch (const shell::Error &e) {
            d->cancel();
            return e.message();
        } catch (const db::Abort &) {
            // An abort carries no text of its own, so the text comes from the latest message box.
            // "abort" is returned when no box was shown, so that a silent refusal cannot pass for
            // an accepted value.
            d->cancel();
            return dialogs().shown().empty() ? QStringLiteral("abort")
                                             : dialogs().shown().back().text;
        }
        return {};
    }
};

// The CFOP of an NF-e row by its own CFOP's direction; of a CT-e by each generation's rule.
TEST_F(GridRules, TheCfopFollowsTheDocumentsDirection)
{
    // Which members matter depends on the kind. An NF-e case turns on cfopDe; a classic CT-e on
    // ufIni and ufFim, the two ends of the transport; a unified CT-e on uf, ufEmpresa and the
    // supplier found by cnpj.
    struct Case
    {
        const char *name;
        xmlimport::Geracao geracao;
        bool cte;
        const char *cfopDe, *ufIni, *ufFim, *uf, *ufEmpresa, *cnpj, *cfopPara;
        /// the messages shown, in order (the last refuses), none when accepted
        QStringList mensagens;
    };
    const auto C = xmlimport::Geracao::Classic;
    const auto U = xmlimport::Geracao::Unified;
    // The CNPJs of suppliers 910 and 911. The last two cases both set uf and ufEmpresa to RO and
    // differ in the supplier: with the one registered in RO 3102 is accepted, with the one in SP
    // 2102 fails on the list.
    const char *sp = "44555666000199";
    const char *ro = "44555666000270";
    // The first digit of the row's own CFOP gives the direction, and the typed code must answer
    // it: 5 wants a code in 1, 6 one in 2, 7 one in 3. So 5102 takes 1102 and refuses 2102. Codes
    // are compared as numbers, so 06102 counts as 6102. A row CFOP that already is an entry code,
    // such as 1102, gives no direction and leaves just the list check.
    const Case cases[] = {
        {"5102 refuses 2102: the direction, then the list",
         C,
         false,
         "5102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "2102",
         {"O CFOP informado 2102" + kDentro, kInvalido}},
        {"unified: the direction is raised",
         U,
         false,
         "5102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "2102",
         {" - O CFOP informado 2102" + kDentro}},
        {"an unregistered 1999", U, false, "5102", "", "", "SP", "SP", sp, "1999", {kInvalido}},
        {"a registered 1102", C, false, "5102", "", "", "SP", "SP", sp, "1102", {}},
        {"6102 refuses 1102",
         C,
         false,
         "6102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "1102",
         {"O CFOP informado 1102" + kFora, kInvalido}},
        {"7102 takes 3102", U, false, "7102", "", "", "SP", "SP", sp, "3102", {}},
        {"7102 refuses 1102",
         U,
         false,
         "7102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "1102",
         {" - O CFOP informado 1102" + kExportacao}},
        {"1102 has no direction: the natures of the state",
         C,
         false,
         "1102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "2102",
         {kInvalido}},
        {"a code that is no number reads 0",
         C,
         false,
         "5102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "ABC",
         {"O CFOP informado ABC" + kDentro, kInvalido}},
        {"an empty code passes", U, false, "5102", "", "", "SP", "SP", sp, "", {}},
        {"a leading zero is the number's: 01102 is 1102",
         C,
         false,
         "5102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "01102",
         {}},
        {"the row's own 06102 is outside the state",
         C,
         false,
         "06102",
         "",
         "",
         "SP",
         "SP",
         sp,
         "1102",
         {"O CFOP informado 1102" + kFora, kInvalido}},
        {"classic CT-e SP to SP",
         C,
         true,
         "",
         "SP",
         "SP",
         "SP",
         "SP",
         sp,
         "2102",
         {"O CFOP informado 2102" + kDentro, kInvalido}},
        {"classic CT-e EX to PR",
         C,
         true,
         "",
         "EX",
         "PR",
         "SP",
         "SP",
         sp,
         "1102",
         {"O CFOP informado 1102" + kExportacao, kInvalido}},
        {"classic CT-e SP to EX", C, true, "", "SP", "EX", "SP", "SP", sp, "2102", {}},
        {"unified CT-e, same state",
         U,
         true,
         "",
         "",
         "",
         "SP",
         "SP",
         sp,
         "2102",
         {" - O CFOP informado 2102" + kDentro}},
        {"unified CT-e, another state: outside the natures of the state",
         U,
         true,
         "",
         "",
         "",
         "PR",
         "SP",
         sp,
         "3102",
         {" - O CFOP informado 3102" + kFora}},
        {"unified CT-e, a supplier in RO: every entry nature",
         U,
         true,
         "",
         "",
         "",
         "RO",
         "RO",
         ro,
         "3102",
         {}},
        {"unified CT-e, a company in RO checks no direction",
         U,
         true,
         "",
         "",
         "",
         "RO",
         "RO",
         sp,
         "2102",
         {kInvalido}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loaded(c.geracao, c.cfopDe, c.cte);
        // Set between the load and the write, because the check reads the states and the supplier
        // at the moment CfopPara is written.
        form->UFIni = QString::fromLatin1(c.ufIni);
        form->UFFim = QString::fromLatin1(c.ufFim);
        form->UF = QString::fromLatin1(c.uf);
        form->UfDestinatario = QString::fromLatin1(c.ufEmpresa);
        form->CNPJEmitente = QString::fromLatin1(c.cnpj);
        // Only the classic form shows boxes. For the unified one mid(0, 0) is an empty list, so no
        // box is expected and the text must come from the raised error. A classic case with a
        // direction refusal expects two boxes, in this order.
        for (const QString &m : c.mensagens.mid(0, c.geracao == C ? c.mensagens.size() : 0))
            dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok, m);
        const QString recusa = write("CfopPara", QString::fromLatin1(c.cfopPara));
        dialogs().verifyAllShown();
        EXPECT_EQ(recusa, c.mensagens.isEmpty() ? QString() : c.mensagens.last());
        // An accepted code stays as it was typed: 01102 is checked as 1102 but kept with its zero.
        // After a refusal the cell is empty, because the new row had no code before.
        EXPECT_EQ(text("CfopPara"),
                  c.mensagens.isEmpty() ? QString::fromLatin1(c.cfopPara) : QString())
            << "a refused code is not written";
    }
}

// The restricted list the CFOP button offers: the entry natures of the direction's digit.
TEST_F(GridRules, TheCfopButtonOffersTheDirectionsNatures)
{
    loaded(xmlimport::Geracao::Unified, "6102");
    // The lookup that the click opens is answered in the next step. Row CFOP 6102 asks for natures
    // from outside the state, and of those in kTabelas 2102 is the one of type FE.
    onScreen({[&] { clickButton("A", "CfopPara"); }, [&] { pick(QStringLiteral("FE")); },
              [&] {
                  EXPECT_EQ(text("CfopPara"), QStringLiteral("2102"));
                  EXPECT_EQ(form->RxMemoryData->state(), db::DataSetState::Browse) << "posted";
              }});
}

// The situation codes: unknown ones refused (the classic box with its caption), the PIS/COFINS
// default rates and the base from the net value only when it is 0.
TEST_F(GridRules, SituationCodesAndDefaultRates)
{
    // An empty refusal marks an accepted code, and an empty caption means the box title is not
    // checked. The last three numbers are the state after the write and are not read for refused
    // codes.
    struct Case
    {
        const char *name;
        const char *field, *value;
        double basePis;
        const char *refusal, *caption;
        double pis, cofins, basePisDepois;
    } cases[] = {
        {"an unknown ICMS", "IcmsPara", "999", 0, "ICMS inválido.", "ICMS", 0, 0, 0},
        {"an exit IPI", "IpiPara", "50", 0, "IPI inválido.", "IPI", 0, 0, 0},
        {"an unknown PIS/COFINS", "CofinsPara", "99", 0, "PIS/Cofins inválido.", "", 0, 0, 0},
        {"non-cumulative rates, base from 0", "CofinsPara", "50", 0, "", "", 1.65, 7.6, 250},
        {"a base already there stays", "CofinsPara", "50", 100, "", "", 1.65, 7.6, 100},
        {"cumulative only", "CofinsPara", "51", 0, "", "", 0.65, 3, 250},
        {"taxed without rates: the rates stay", "CofinsPara", "70", 0, "", "", 2, 2, 0},
        {"untaxed without rates: 0, the base stays", "CofinsPara", "98", 0, "", "", 0, 0, 0},
    };
    for (const xmlimport::Geracao g : kGeracoes)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nomeGeracao(g)) + ": " + c.name);
            loaded(g, "5102");
            db::Query *d = form->RxMemoryData;
            // The rates start at 2, neither 0 nor a default, so the three outcomes can be told
            // apart. Code 50 overwrites them with 1.65 and 7.6, code 70 leaves 2, and code 98 sets
            // 0. 70 and 98 both have no rates in the table and differ in their type of taxation.
            d->edit();
            d->fieldByName(QStringLiteral("AliquotaPis")).setValue(2.0);
            d->fieldByName(QStringLiteral("AliquotaCofins")).setValue(2.0);
            d->fieldByName(QStringLiteral("BaseCalculoPIS")).setValue(c.basePis);
            d->post();
            const QString refusal = QString::fromUtf8(c.refusal);
            // The classic form tells the refusal in a box and the unified one raises it, but
            // write() returns the same text for both, so the check below serves both generations.
            if (!refusal.isEmpty() && g == xmlimport::Geracao::Classic)
                dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, refusal);
            EXPECT_EQ(write(c.field, QString::fromLatin1(c.value)), refusal);
            dialogs().verifyAllShown();
            if (!refusal.isEmpty()) {
                EXPECT_EQ(text(c.field), QString());
                if (g == xmlimport::Geracao::Classic && *c.caption) {
                    EXPECT_EQ(dialogs().shown().back().title, QString::fromUtf8(c.caption));
                }
                // A refused write was cancelled, so there are no new rates or base to compare.
                continue;
            }
            EXPECT_DOUBLE_EQ(number("AliquotaPis"), c.pis);
            EXPECT_DOUBLE_EQ(number("AliquotaCofins"), c.cofins);
            // With code 50 a base of 0 becomes the net value, 250, while a base of 100 stays 100.
            EXPECT_DOUBLE_EQ(number("BaseCalculoPIS"), c.basePisDepois);
        }
}

// Inside one engine run the checks answer a code read before without reading it again: each code
// still gets its own answer, whatever the check asked just before (the unified form raises).
TEST_F(GridRules, WithinARunEachCodeGetsItsOwnAnswer)
{
    // The cases are one sequence on one form, not independent rows: the row's CFOP, its codes and
    // its rates carry over from one case to the next, so their order is part of the test.
    struct Case
    {
        const char *field, *value;
        QString refusal;
        // -1 means the rates are not checked. 0 could not serve for that, since it is the real
        // result of code 98.
        double pis, cofins;
        /// the row's own CFOP first (the CFOP list follows its direction)
        const char *cfopDe = nullptr;
    } cases[] = {
        {"CfopPara", "1102", "", -1, -1},
        {"CfopPara", "1102", "", -1, -1},
        {"CfopPara", "1102", " - O CFOP informado 1102" + kFora, -1, -1, "6102"},
        {"CfopPara", "2102", "", -1, -1},
        {"CfopPara", "1102", "", -1, -1, "5102"},
        // blank codes are no code to check, after a code found or not
        {"CfopPara", " ", "", -1, -1},
        {"CfopPara", "1999", "CFOP Inválido, ou não cadastrado!", -1, -1},
        {"CfopPara", "\t \r\n", "", -1, -1},
        {"IcmsPara", "000", "", -1, -1},
        {"IcmsPara", "999", "ICMS inválido.", -1, -1},
        {"IcmsPara", "000", "", -1, -1},
        {"IcmsPara", "999", "ICMS inválido.", -1, -1},
        {"IpiPara", "49", "", -1, -1},
        {"IpiPara", "50", "IPI inválido.", -1, -1},
        {"IpiPara", "49", "", -1, -1},
        {"CofinsPara", "50", "", 1.65, 7.6},
        {"CofinsPara", "98", "", 0, 0},
        {"CofinsPara", "50", "", 1.65, 7.6},
        {"CofinsPara", "99", "PIS/Cofins inválido.", 1.65, 7.6},
        {"CofinsPara", "98", "", 0, 0},
    };
    loaded(xmlimport::Geracao::Unified, "5102");
    // A named object, so the run lasts until the end of the test and all the writes below share
    // it. Made inside the loop, it would start a new run for each case and no answer would be
    // asked for twice within one.
    const xmlimport::LeiturasMotor::Execucao run(form->leiturasMotor);
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // The same code must get a new answer when the direction changes. 1102 is accepted under
        // 5102, refused under 6102 and accepted again under 5102, so an answer remembered by the
        // code alone would fail here.
        if (c.cfopDe) {
            db::Query *d = form->RxMemoryData;
            d->edit();
            d->fieldByName(QStringLiteral("CfopDe")).setValue(QString::fromLatin1(c.cfopDe));
            d->post();
        }
        EXPECT_EQ(write(c.field, QString::fromLatin1(c.value)), c.refusal);
        // The refused 99 expects 1.65 and 7.6, the rates the accepted 50 before it left behind: a
        // refusal must not touch them.
        if (c.pis >= 0) {
            EXPECT_DOUBLE_EQ(number("AliquotaPis"), c.pis);
            EXPECT_DOUBLE_EQ(number("AliquotaCofins"), c.cofins);
        }
    }
}

// Rate columns after a situation change: an NF-e locks them, a CT-e by the taxation, the learned
// default rates free PIS and COFINS.
TEST_F(GridRules, RateColumnsPerKindAndPermission)
{
    // rate names the column that is watched, and rateAfter tells whether the 12 put there
    // beforehand was kept or cleared to 0. The PIS/COFINS cases use code 70, which has no default
    // rates of its own that would overwrite the 12.
    struct Case
    {
        const char *name;
        bool cte, permite;
        const char *field, *value, *rate;
        bool locked;
        double rateAfter;
    } cases[] = {
        {"NF-e ICMS", false, false, "IcmsPara", "000", "AliquotaIcms", true, 12},
        {"CT-e taxed ICMS", true, false, "IcmsPara", "000", "AliquotaIcms", false, 12},
        {"CT-e exempt ICMS: 0 and locked", true, false, "IcmsPara", "040", "AliquotaIcms", true, 0},
        {"CT-e other IPI", true, false, "IpiPara", "49", "AliquotaIPI", true, 0},
        {"NF-e PIS", false, false, "CofinsPara", "70", "AliquotaPis", true, 12},
        {"NF-e PIS with default rates", false, true, "CofinsPara", "70", "AliquotaCofins", false,
         12},
    };
    for (const xmlimport::Geracao g : kGeracoes)
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(nomeGeracao(g)) + ": " + c.name);
            loaded(g, "5102", c.cte);
            // Set before the situation code is written, because that write is what locks or frees
            // the columns.
            form->permiteAlterarAliqPISCOFINS = c.permite;
            db::Query *d = form->RxMemoryData;
            d->edit();
            d->fieldByName(QString::fromLatin1(c.rate)).setValue(12.0);
            d->post();
            EXPECT_EQ(write(c.field, QString::fromLatin1(c.value)), QString());
            // The lock sits on the grid's column, not on the row's field, so it is read from the
            // view. The NF-e cases show that locking does not clear: the column is locked and the
            // rate is still 12.
            EXPECT_EQ(form->cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(c.rate))
                          ->isReadOnly(),
                      c.locked);
            EXPECT_DOUBLE_EQ(number(c.rate), c.rateAfter);
        }
}

// The remittance note: of the supplier's entity carrying the material, else refused and its key
// cleared; emptied, the key goes.
TEST_F(GridRules, RemittanceNotes)
{
    // The supplier is tied to a note through the entity: supplier 910 has entity 9910, which is
    // also that of customer 9910, the owner of note 1501. Note 1502 holds the same material but
    // belongs to customer 9912, so only its owner can make it fail. The UPDATE is needed because
    // the setup inserts the supplier without an entity.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida IN (8801, 8802);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf) VALUES
  (9910, 9910, 'Ferragens Paulista', '1', '44555666000199', 'SP'), (9912, 9912, 'Outro', '1', '1', 'SP')
  ON CONFLICT DO NOTHING;
UPDATE norva_mat.fornecedor SET id_entidade = 9910 WHERE codigo_fornecedor = 910;
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade) VALUES
  (9910, 'Ferragens Paulista', 9910), (9912, 'Outro', 9912) ON CONFLICT DO NOTHING;
INSERT INTO norva_ven.categoria_pedido VALUES (88, 'Remessa para armazenagem', 1) ON CONFLICT DO NOTHING;
INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, codigo_categoria_pedido) VALUES (8801, 1, 88)
  ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, nota_saida, situacao, sequencial_pedido, codigo_cliente, data_saida)
VALUES (8801, 1501, 'I', 8801, 9910, '2024-03-05'), (8802, 1502, 'I', 8801, 9912, '2024-03-06');
INSERT INTO norva_mat.item_nota_saida (sequencial_nota_saida, codigo_material) VALUES (8801, 601), (8802, 601);
)SQL"));
    for (const xmlimport::Geracao g : kGeracoes) {
        SCOPED_TRACE(nomeGeracao(g));
        loaded(g, "5102");
        // The material is mapped first, because the note is searched for among those that carry
        // it.
        EXPECT_EQ(write("ProdutoPara", QStringLiteral("601")), QString());
        EXPECT_EQ(write("NotaRemessa", QStringLiteral("1501")), QString());
        // The user types the note's number, 1501, and the row also gets the note's key, 8801.
        EXPECT_EQ(text("SequencialNotaSaida"), QStringLiteral("8801"));
        const QString texto = QStringLiteral("Nota Remessa inválido ou não localizada.");
        if (g == xmlimport::Geracao::Classic)
            dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok, texto);
        EXPECT_EQ(write("NotaRemessa", QStringLiteral("1502")), texto) << "another customer";
        dialogs().verifyAllShown();
        // The refused 1502 leaves no trace in the cell: the cancel in write() brings back the 1501
        // posted before.
        EXPECT_EQ(text("NotaRemessa"), QStringLiteral("1501"));
        EXPECT_EQ(write("NotaRemessa", QString()), QString());
        EXPECT_EQ(text("SequencialNotaSaida"), QString());
    }
}

// The reduction cell typed: refused for the row's ICMS situation, with the focus sent to it.
TEST_F(GridRules, TheReductionCell)
{
    // The unified form tells a missing ICMS from one that allows no reduction. The classic form
    // answers both with naoPermite, as its case without ICMS shows.
    const QString exige = QStringLiteral(
        "Para informar uma % Redução é necessário informar o ICMS. Por Favor, Verifique!");
    const QString naoPermite = QStringLiteral(
        "Não é possível informar o % Redução para o ICMS Informado. Por Favor, Verifique!");
    // campo differs because each generation has its reduction in another field. An empty message
    // means the value is accepted, and an empty typed means the cell is cleared rather than typed
    // into.
    struct Case
    {
        const char *name;
        xmlimport::Geracao geracao;
        const char *campo, *icms, *typed;
        QString message;
        /// the reduction the row had before
        double antes = 0;
    } cases[] = {
        {"unified, no ICMS", xmlimport::Geracao::Unified, "ReducaoIcms", "", "10", exige},
        {"unified, 000", xmlimport::Geracao::Unified, "ReducaoIcms", "000", "10", naoPermite},
        {"unified, 020", xmlimport::Geracao::Unified, "ReducaoIcms", "020", "10", {}},
        {"classic, no ICMS", xmlimport::Geracao::Classic, "ALIQUOTA_RED_ICMS_ST_RETIDO", "", "10",
         naoPermite},
        {"classic, 020",
         xmlimport::Geracao::Classic,
         "ALIQUOTA_RED_ICMS_ST_RETIDO",
         "020",
         "10",
         {}},
        {"unified, emptied under 000",
         xmlimport::Geracao::Unified,
         "ReducaoIcms",
         "000",
         "",
         {},
         10},
        {"classic, emptied under 000",
         xmlimport::Geracao::Classic,
         "ALIQUOTA_RED_ICMS_ST_RETIDO",
         "000",
         "",
         {},
         10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        loaded(c.geracao, "5102");
        // the show loads the rows again: the situation is set on the screen
        onScreen({[&] {
                      EXPECT_EQ(write("IcmsPara", QString::fromLatin1(c.icms)), QString());
                      // Put straight into the dataset, because typing 10 under 000 is just what
                      // the cell refuses. The case then shows that clearing such a value is
                      // allowed even though entering it is not.
                      if (c.antes != 0) {
                          db::Query *d = form->RxMemoryData;
                          d->edit();
                          d->fieldByName(QString::fromLatin1(c.campo)).setValue(c.antes);
                          d->post();
                      }
                      // The answer to the box is prepared before the typing, since the box appears
                      // while the key presses are still being handled.
                      if (!c.message.isEmpty())
                          dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                                  c.message);
                      if (*c.typed) {
                          typeInto("A", c.campo, QString::fromLatin1(c.typed));
                          return;
                      }
                      // emptied as a user does: F2 opens the editor on the value, which is
                      // selected, deleted and confirmed with Enter
                      ui::test::focus(table());
                      ui::test::clickCell(table(), gridRow("A"), column(c.campo));
                      pressKey(table(), Qt::Key_F2);
                      pressKey(table(), Qt::Key_A, Qt::ControlModifier);
                      pressKey(table(), Qt::Key_Delete);
                      pressKey(table(), Qt::Key_Return);
                  },
                  [&] {
                      dialogs().verifyAllShown();
                      if (c.message.isEmpty()) {
                          EXPECT_EQ(text(c.campo), QString::fromLatin1(c.typed));
                          return;
                      }
                      // The refused 10 must not stay in the cell, and the current cell must have
                      // moved to the ICMS column, where the user has to make the correction.
                      EXPECT_EQ(text(c.campo), QString());
                      EXPECT_EQ(table()->currentIndex().column(), column("IcmsPara"));
                  }});
    }
    // in the batch the refusal is raised
    loaded(xmlimport::Geracao::Unified, "5102");
    // The flag is in the shared import context, not in the form. The validation is then called
    // directly, without an editor: the loaded row has no ICMS, so 5 breaks the same rule as the
    // case "unified, no ICMS", but the message has to arrive as an exception instead of a box.
    browse::importContext().ImportacaoMultiCTe = true;
    QVariant typed = QStringLiteral("5");
    QString erro;
    bool recusa = false;
    try {
        form->cxGrid1DBBandedTableView1ReducaoIcmsPropertiesValidate(typed, erro, recusa);
        // Reached only when the handler returns normally. Without it the test would pass even if
        // nothing was raised.
        ADD_FAILURE() << "not raised";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), exige);
    }
}

// Under the automatic rules the tax buttons open nothing; a cancelled lookup leaves the row; the
// classic CT-e grid takes no F3.
TEST_F(GridRules, ButtonsUnderTheRulesCancelAndF3)
{
    loaded(xmlimport::Geracao::Unified, "5102");
    bool aberto = false;
    onScreen({[&] {
                  // the rules are read when the form shows
                  static_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(form.data())
                      ->vImpostoEntradaAutomatico = true;
                  clickButton("A", "IcmsPara");
              },
              [&] {
                  // A lookup that opens against the rule is noted and then closed, so it does not
                  // stay open over the form. The verdict comes after the screen run.
                  aberto = activeDialog<TF_PesquisaGlobal5>() != nullptr;
                  if (aberto)
                      click(F_PesquisaGlobal5->B_Cancela);
              }});
    EXPECT_FALSE(aberto);

    loaded(xmlimport::Geracao::Classic, "", true);
    onScreen({[&] { clickButton("A", "IcmsPara"); }, [&] { click(F_PesquisaGlobal5->B_Cancela); },
              [&] {
                  // Cancelling must leave neither an open edit nor a code in the row.
                  EXPECT_EQ(form->RxMemoryData->state(), db::DataSetState::Browse);
                  EXPECT_EQ(text("IcmsPara"), QString());
                  // The key goes to the cell where the button has just opened the lookup, so the
                  // result depends on F3 alone and not on the column.
                  table()->setCurrentIndex(table()->model()->index(0, column("IcmsPara")));
                  table()->setFocus();
                  QTest::keyClick(table(), Qt::Key_F3);
                  aberto = activeDialog<TF_PesquisaGlobal5>() != nullptr;
                  if (aberto)
                      click(F_PesquisaGlobal5->B_Cancela);
              }});
    EXPECT_FALSE(aberto) << "F3 in a CT-e grid";
}

// New rows start with their rates at 0; the order number of "2023/15", none for a missing one.
TEST_F(GridRules, NewRowsAndOrderNumbers)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2023 AND numero_ordem_compra "
        "= 15;"
        "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem) "
        "VALUES (2023, 15, 23015);"));
    loaded(xmlimport::Geracao::Unified, "5102");
    // loaded() writes only the CFOP and the net value, so these rates are what a new row starts
    // with. The comparison is with a QVariant holding 0.0, so a null rate would fail.
    for (const char *f :
         {"AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST"})
        EXPECT_EQ(form->RxMemoryData->fieldByName(QString::fromLatin1(f)).value(), QVariant(0.0))
            << f;
    // The text is split into year and number, 2023 and 15, and the answer is the order's own
    // number from numero_ordem, 23015. An order that does not exist gives an empty text, not an
    // error.
    EXPECT_EQ(form->BuscaNumeroOrdem(QStringLiteral("2023/15")), QStringLiteral("23015"));
    EXPECT_EQ(form->BuscaNumeroOrdem(QStringLiteral("2023/16")), QString());
}

} // namespace
} // namespace materialtest
