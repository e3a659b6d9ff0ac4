// The automatic entry-tax rules as the material exit writes them into a new item of the unified
// header, with a scripted rule switch, resolver and dialog: each rule column through its
// handlers, the controls locked or given back, the credit flags and the average cost, the
// missing-rules branch, a failing rule block, the document's entity by supplier and by
// customer, and the classic editor, which has no rule step.
#include "headerstandin.h"

#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_MsgRegraNaoLocalizada.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h>
#include <invoice/items/U_RegraImpostoEntrada.h>
#include <invoice/items/itemfactory.h>
#include <invoice/items/itemregras.h>
#include <invoice/items/itemregrassql.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/control.h>
#include <platform/ui/edit.h>
#include <platform/ui/editlook.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <tests/db/preparedtexts.h>
#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace ui::test;

// The script is written to run again and again: the set-up runs it for every test, and the parties
// test runs it once more per case. Rows with DO UPDATE are forced back to the values named, while
// rows with DO NOTHING keep whatever is there, so CFOP 1102 keeps a changed tipo_natureza until a
// test sets it back itself. The plain UPDATE statements need supplier 10 and entity 1110 to be
// loaded already. Material 501 ends with a single stock row, in warehouse 7 of company 1, and with
// classification 77, the number the lookups are expected to receive.
const char *const fixture = R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal)
VALUES (501, 'Boi gordo', 'CB', 77)
    ON CONFLICT (codigo_material) DO UPDATE SET id_classificacao_fiscal = 77;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
UPDATE norva_mat.fornecedor SET natureza_estabelecimento = 2, uf = 'MS' WHERE codigo_fornecedor = 10;
UPDATE norva_ven.entidade SET simples_nacional = 1 WHERE id_entidade = 1110;
-- the supplier's entity also has two customer rows
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, uf, id_entidade)
VALUES (21, 'D''AVILA LOJA 1', 'MS', 1110), (22, 'D''AVILA LOJA 2', 'MS', 1110)
    ON CONFLICT (codigo_cliente) DO UPDATE SET id_entidade = 1110;
-- the ICMS situation of the found rule, which its exit looks up
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao)
VALUES ('020', 'Com redução de base', 1, 1) ON CONFLICT (codigo_situacao_tributaria) DO NOTHING;
-- the IPI situation and the PIS/COFINS credit base and type of the found rules, which their exits
-- check (another file's fixture may have left the IPI code as an exit's)
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('50', 'Entrada tributada', 'E', 1)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 1;
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES (13, 'Outras operações')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES (1, 'Alíquota básica')
    ON CONFLICT (codigo_credito) DO NOTHING;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'DE', 'E') ON CONFLICT (codigo_natureza_operacao) DO NOTHING;
-- the rules' PIS/COFINS situation credits within the average cost: its exit checks "PIS (-)" and
-- "COFINS (-)"
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica)
VALUES ('50', 'Com direito a crédito', 'E', 1, 0, 1, 1)
    ON CONFLICT (codigo_situacao_pis_cofins) DO UPDATE SET operacao = 'E', codigo_tipo_tributacao = 1,
       tributado_aliquota_zero = 0, incide_custo_medio = 1;
INSERT INTO norva_fis.base_credito_cfop VALUES (1102, 13) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.tipo_credito_cfop VALUES (1102, 1) ON CONFLICT DO NOTHING;
)SQL";

// The rules' columns in the order of their lookups' answers.
const QStringList colunasICMS = {"ID_PARAMETRO_IMP_ENT_ICMS",
                                 "SEQUENCIAL_CATEGORIA_ENTRADA",
                                 "UF_ORIGEM",
                                 "UF_DESTINO",
                                 "NATUREZA_ESTABELECIMENTO",
                                 "ENQUADRAMENTO_ESTABELECIMENTO",
                                 "DATA_INICIAL",
                                 "DATA_FINAL",
                                 "CODIGO_NATUREZA_OPERACAO",
                                 "CODIGO_SITUACAO_TRIBUTARIA",
                                 "ALIQUOTA",
                                 "ALIQUOTA_REDUCAO",
                                 "PERC_ST_INTERNO",
                                 "PERC_ST_MVA",
                                 "PERC_ST_REDUCAO",
                                 "ALIQUOTA_DIFERIMENTO",
                                 "USUARIO_CRIACAO",
                                 "DATA_CRIACAO",
                                 "USUARIO_ALTERACAO",
                                 "DATA_ALTERACAO",
                                 "ID_CLASSIFICACAO_FISCAL",
                                 "ALIQUOTA_DIFERENCIAL",
                                 "CREDITA_ICMS",
                                 "CREDITA_ICMS_ST",
                                 "CREDITA_DIFERENCIAL_ALIQUOTA",
                                 "FORMATO_ICMS_ST_RETIDO",
                                 "ALIQUOTA_ORIGEM",
                                 "ALIQUOTA_ICMS_INTERNO"};
// Fourteen names, the length the resolver tests expect of a found IPI rule. The position of a name
// decides where regra() puts its value, so an entry moved here moves the value in the scripted
// answer too. The last name is in lower case and no value is given for it, so it holds the filler
// 913.
const QStringList colunasIPI = {"ID_PARAMETRO_IMP_ENT_IPI",
                                "SEQUENCIAL_CATEGORIA_ENTRADA",
                                "ID_ENTIDADE",
                                "DATA_INICIAL",
                                "DATA_FINAL",
                                "CODIGO_SITUACAO_TRIBUTARIA",
                                "ALIQUOTA",
                                "USUARIO_CRIACAO",
                                "DATA_CRIACAO",
                                "USUARIO_ALTERACAO",
                                "DATA_ALTERACAO",
                                "ID_CLASSIFICACAO_FISCAL",
                                "CREDITA_IPI",
                                "debita_ipi"};
// Nineteen names, matching the length checked for a found PIS/COFINS rule. CREDITO_PRESUMIDO
// stands at index 11 and gets no value in pisCofinsCheio, so the scripted rule holds the filler
// 911 there. The expected rows show "-" for CREDITO_PRESUMIDO_PIS_COFINS, which proves that this
// column is not carried into the item.
const QStringList colunasPisCofins = {"ID_PARAMETRO_IMP_ENT_PISCOFINS",
                                      "SEQUENCIAL_CATEGORIA_ENTRADA",
                                      "ENQUADRAMENTO_ESTABELECIMENTO",
                                      "ID_ENTIDADE",
                                      "DATA_INICIAL",
                                      "DATA_FINAL",
                                      "CODIGO_BASE_CREDITO",
                                      "CODIGO_TIPO_CREDITO",
                                      "CODIGO_SITUACAO_TRIBUTARIA",
                                      "ALIQUOTA_PIS",
                                      "ALIQUOTA_COFINS",
                                      "CREDITO_PRESUMIDO",
                                      "USUARIO_CRIACAO",
                                      "DATA_CRIACAO",
                                      "USUARIO_ALTERACAO",
                                      "DATA_ALTERACAO",
                                      "ID_CLASSIFICACAO_FISCAL",
                                      "CREDITA_PIS",
                                      "CREDITA_COFINS"};

using Valores = QVariantMap;

/// A found rule: every column filled with something (qualifiers, dates and users too, so that a
/// column read from the wrong place shows), then the given values.
items::TRetornaRegra regra(const QStringList &colunas, const Valores &valores)
{
    items::TRetornaRegra r;
    // A filler is 900 plus the column's index: UF_ORIGEM at index 2 becomes 902 and DATA_INICIAL
    // at index 6 becomes 906. None of these numbers occurs in an expected row, so a value taken
    // from the wrong index stands out. The names are matched exactly, so a key in valores that is
    // not among the columns is ignored and its intended column keeps the filler. A key present
    // with an empty value gives an empty column, not a filler.
    for (int i = 0; i < colunas.size(); ++i)
        r << (valores.contains(colunas[i]) ? valores[colunas[i]] : QVariant(900 + i));
    return r;
}

// The values are chosen so that their source can be told apart in the row. The rate difference is
// 6 here, while the internal rate less the origin rate is 17 - 7 = 10, so the row shows which of
// the two was written last. The credit flags come partly as text and partly as numbers, since the
// writing code has to read both. CFOP 1102 and situation "020" must exist in the fixture, as the
// exits look them up.
const Valores icmsCheio = {{"ID_PARAMETRO_IMP_ENT_ICMS", 31},
                           {"CODIGO_NATUREZA_OPERACAO", 1102},
                           {"CODIGO_SITUACAO_TRIBUTARIA", "020"},
                           {"ALIQUOTA", 12},
                           {"ALIQUOTA_REDUCAO", 33.33},
                           {"PERC_ST_MVA", 40},
                           {"PERC_ST_REDUCAO", 3},
                           {"ALIQUOTA_DIFERIMENTO", 5},
                           {"ALIQUOTA_DIFERENCIAL", 6},
                           {"CREDITA_ICMS", "1"},
                           {"CREDITA_ICMS_ST", "0"},
                           {"CREDITA_DIFERENCIAL_ALIQUOTA", 1},
                           {"FORMATO_ICMS_ST_RETIDO", 2},
                           {"ALIQUOTA_ORIGEM", 7},
                           {"ALIQUOTA_ICMS_INTERNO", 17}};
// Situation "50" must be an entry situation in the fixture, because the IPI exit checks it. The
// credit flag is text here, and the row is expected to show it as 1.
const Valores ipiCheio = {{"ID_PARAMETRO_IMP_ENT_IPI", 41},
                          {"CODIGO_SITUACAO_TRIBUTARIA", "50"},
                          {"ALIQUOTA", 5},
                          {"CREDITA_IPI", "1"}};
// Base 13, type 1 and situation "50" must match the rows of the fixture, including the links of
// CFOP 1102 to that base and type. The two credit flags differ in type, a number and a text, and
// both are expected to end as 1.
const Valores pisCofinsCheio = {{"ID_PARAMETRO_IMP_ENT_PISCOFINS", 51},
                                {"CODIGO_BASE_CREDITO", 13},
                                {"CODIGO_TIPO_CREDITO", 1},
                                {"CODIGO_SITUACAO_TRIBUTARIA", "50"},
                                {"ALIQUOTA_PIS", 1.65},
                                {"ALIQUOTA_COFINS", 7.6},
                                {"CREDITA_PIS", 1},
                                {"CREDITA_COFINS", "1"}};

/// The rules found with every value.
const items::TRetornaRegra regraICMS = regra(colunasICMS, icmsCheio);
// These lists are built from the column lists and value maps above. Globals of one source file are
// initialised in the order they are written, so these definitions must stay below the ones they
// read, or they would be built from empty containers.
const items::TRetornaRegra regraIPI = regra(colunasIPI, ipiCheio);
const items::TRetornaRegra regraPisCofins = regra(colunasPisCofins, pisCofinsCheio);

/// base with some values replaced.
Valores com(Valores base, const Valores &outros)
{
    // The base arrives by value, so the shared maps stay as they are for the other cases. Keys
    // missing from outros keep their value, and new keys are added. An empty QVariant replaces
    // too: {"CREDITA_COFINS", QVariant()} leaves the key in the map, and regra() then makes the
    // column empty instead of giving it a filler.
    for (auto i = outros.begin(); i != outros.end(); ++i)
        base[i.key()] = i.value();
    return base;
}

/// A found rule whose every column but the id is empty.
items::TRetornaRegra vazia(const QStringList &colunas, int id)
{
    // The parentheses ask for a list with one empty value per column; braces would read as a list
    // of elements, as in semRegra below. The full length matters because it lets the writing code
    // index each column and find null there.
    items::TRetornaRegra r(colunas.size());
    r[0] = id;
    return r;
}

/// A lookup with nothing to give: the single element 0.
const items::TRetornaRegra semRegra = {0};

// The item columns each family writes, as the row shows them afterwards.
const QStringList camposICMS = {"ID_PARAMETRO_IMP_ENT_ICMS",
                                "CODIGO_NATUREZA_OPERACAO",
                                "CODIGO_SITUACAO_TRIBUTARIA",
                                "ICMS",
                                "REDUCAO_ICMS",
                                "ICMS_DIFERIDO",
                                "DIFERENCIAL_ALIQUOTA",
                                "ALIQUOTA_REDUCAO_ICMS_ST",
                                "ALIQUOTA_ICMS_ST",
                                "CREDITA_ICMS",
                                "CREDITA_ICMS_ST",
                                "CREDITA_DIFERENCIAL_ALIQUOTA",
                                "FORMATO_ICMS_ST_RETIDO",
                                "ALIQUOTA_ESTADO_ORIGEM",
                                "ALIQUOTA_ICMS_INTERNO"};
// render() walks this list, so its order is the order of the expected IPI texts: "41 50 5 1" is
// rule id, situation, rate and credit flag.
const QStringList camposIPI = {"ID_PARAMETRO_IMP_ENT_IPI", "SITUACAO_TRIBUTARIA_IPI", "IPI",
                               "CREDITA_IPI"};
// The item's names differ from the rule's: one situation of the rule shows as
// SITUACAO_TRIBUTARIA_PIS, and the rates are the ALIQUOTA_PERCENTUAL columns. The order has to
// match the pisCofins texts below, whose nine places follow this list.
const QStringList camposPisCofins = {"ID_PARAMETRO_IMP_ENT_PISCOFINS",
                                     "CODIGO_BASE_CREDITO",
                                     "CODIGO_TIPO_CREDITO",
                                     "SITUACAO_TRIBUTARIA_PIS",
                                     "ALIQUOTA_PERCENTUAL_PIS",
                                     "ALIQUOTA_PERCENTUAL_COFINS",
                                     "CREDITA_PIS",
                                     "CREDITA_COFINS",
                                     "CREDITO_PRESUMIDO_PIS_COFINS"};

// written, then the situation the rule gave applied by the fields' exits: "020" has no deferral
// and no ST, so their rates are 0; "DIF (+)" left as the rule set it while the exit stops before
// its DIFAL step, else unmarked by the company, which does not mark it by itself; the DIFAL step
// computes the rate difference again from the origin and internal rates (17 - 7)
const char *const icmsEscrito = "31 1102 020 12 33.33 0 6 0 0 1 0 1 2 7 17";
// This text differs from icmsEscrito in two places. The seventh value is 10 instead of 6, the
// difference computed from the rates, and the twelfth is 0 instead of 1, the credit mark of the
// rate difference. It belongs to the case in which all three families are found and the material
// exit runs to its tail; a case that stops at a missing or failing later family shows icmsEscrito.
const char *const icmsEscritoAteODifal = "31 1102 020 12 33.33 0 10 0 0 1 0 0 2 7 17";
// The row after a rule that has nothing but its id. The three credit flags are written as 0
// although the rule's are empty, the other columns stay null, and the 0 in seventh place is the
// rate difference without rates.
const char *const icmsSoCreditos = "31 - - - - - 0 - - 0 0 0 - - -";
// Null prints as "-" and a written zero as "0", so this text says that no column was touched,
// which a row full of zeros would not.
const char *const icmsNada = "- - - - - - - - - - - - - - -";
// nothing of the rules, the rate difference of the DIFAL step (no rates: 0)
const char *const icmsSoODifal = "- - - - - - 0 - - - - - - - -";
const char *const ipiEscrito = "41 50 5 1";
const char *const ipiNada = "- - - -";
const char *const pisCofinsEscrito = "51 13 1 50 1.65 7.6 1 1 -";
// The answer behind this text is a list with the id 51 and no further elements. The credit flags
// still end as 0, so columns beyond the end of a short answer have to count as empty.
const char *const pisCofinsSoCreditos = "51 - - - - - 0 0 -";
const char *const pisCofinsNada = "- - - - - - - - -";
// not written after a written ICMS situation, whose exit applied the situations: the family
// without a situation has its rates 0; the written CFOP's exit loaded its credit base and type
const char *const ipiZerado = "- - 0 -";
const char *const pisCofinsZerado = "- 0 0 - 0 0 - - -";

/// Every control the rules drive, as the switch locks them.
const QStringList controlesDaRegra = {"DBEdit18",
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

/// The handlers of the tax fields the rules write through.
const QStringList handlers = {
    "chkLiberadoICMSClick", "DBEdit4Enter",        "DBEdit4Exit",   "DBEdit16Enter",
    "DBEdit16Exit",         "edtIcmsDiferidoExit", "DBEdit45Exit",  "DBLCBFormatoICMSSTCloseUp",
    "DBEdit38Enter",        "DBEdit38Exit",        "DBEdit5Enter",  "DBEdit5Exit",
    "DBEdit49Exit",         "DBEdit50Exit",        "DBEdit51Enter", "DBEdit51Exit",
    "DBEdit53Enter",        "DBEdit53Exit",        "DBEdit54Enter", "DBEdit54Exit"};

/// The switch, the lookups, the clearing and the dialog as a test scripts them; every call in
/// `log`, the lookups' arguments in `argumentos`.
class RegrasRoteirizadas : public items::RegrasImpostoEntrada
{
public:
    // With the defaults the rules are on and no family has one, so a test sets just what it needs.
    // Replacing ativas by false leaves the lookups callable, and the log then shows whether the
    // exit asked them anyway.
    bool ativas = true;
    items::TRetornaRegra icms = semRegra, ipi = semRegra, pisCofins = semRegra;
    /// "ICMS", "IPI" or "PIS": that lookup raises.
    QString falha;
    // The arguments are kept apart from the log because they hold the entry date, which depends on
    // the loaded document. The log's expected texts can therefore be plain constants.
    QStringList log, argumentos;

    // Every call is logged, not just the first: the release boxes that the tax exits withdraw call
    // the switch again, which is why "switch" comes up several times in one expected log. Nothing
    // is enabled when the rules are off, so the controls then keep the state they had before the
    // call.
    void HabilitaDesabilitaImpostoEntradaAutomatico(items::ItemEditor &editor) override
    {
        log << QStringLiteral("switch");
        editor.vImpostoEntradaAutomatico = ativas;
        // The flag is set before the lock, and the lock covers the same list the tests read back.
        // Each name has to belong to a child widget of the editor, because findChild answers null
        // for an unknown name.
        if (ativas)
            for (const QString &nome : controlesDaRegra)
                editor.findChild<QWidget *>(nome)->setEnabled(false);
    }
    items::TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                               const QString &ufDestino, qint64 natureza,
                                               qint64 enquadramento, qint64 classificacao,
                                               const QDate &data) override
    {
        // The arguments are recorded before the answer is prepared, so a lookup that is scripted
        // to raise leaves its arguments as well. The order in the text is that of the parameters:
        // category, state of origin, state of destination, nature, framing, classification and
        // day.
        argumentos << QStringLiteral("ICMS(%1, %2, %3, %4, %5, %6, %7)")
                          .arg(categoria)
                          .arg(ufOrigem, ufDestino)
                          .arg(natureza)
                          .arg(enquadramento)
                          .arg(classificacao)
                          .arg(data.toString(Qt::ISODate));
        return responde(QStringLiteral("ICMS"), icms);
    }
    items::TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao,
                                              qint64 entidade, const QDate &data) override
    {
        // Here the classification comes before the entity, and there is no framing. The expected
        // text IPI(1, 77, 1110, day) reads as category 1, classification 77 and entity 1110.
        argumentos << QStringLiteral("IPI(%1, %2, %3, %4)")
                          .arg(categoria)
                          .arg(classificacao)
                          .arg(entidade)
                          .arg(data.toString(Qt::ISODate));
        return responde(QStringLiteral("IPI"), ipi);
    }
    items::TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                                    qint64 enquadramento, qint64 entidade,
                                                    const QDate &data) override
    {
        // The framing stands between classification and entity, unlike in the column list, where
        // it comes before both. PIS(1, 77, 2, 1110, day) therefore means classification 77,
        // framing 2 and entity 1110.
        argumentos << QStringLiteral("PIS(%1, %2, %3, %4, %5)")
                          .arg(categoria)
                          .arg(classificacao)
                          .arg(enquadramento)
                          .arg(entidade)
                          .arg(data.toString(Qt::ISODate));
        return responde(QStringLiteral("PIS"), pisCofins);
    }
    // The call is noted and the row is left alone. That is why, in the scripted cases, values
    // written before a missing or failing rule are still in the row after "limpa": with PIS/COFINS
    // missing, ICMS and IPI read as written. What the real clearing does to the row is checked in
    // MissingRulesShowTheDialogAndClearTheRow.
    void LimpaCamposRegraImposto(items::ItemEditor &) override { log << QStringLiteral("limpa"); }
    // No window opens, so the exit runs through without a modal step from the test. Each flag
    // prints as 0 or 1 in the order ICMS, IPI, PIS/COFINS, so dialog(0,0,1) means that PIS/COFINS
    // alone is missing.
    void ChamaTela(items::ItemEditor &, bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) override
    {
        log << QStringLiteral("dialog(%1,%2,%3)")
                   .arg(int(FaltaICMS))
                   .arg(int(FaltaIPI))
                   .arg(int(FaltaPISCOFINS));
    }

private:
    // The family is logged before the comparison, so a failing lookup still shows as the last one
    // asked. The exception's text matters: the expected error messages end with it after a line
    // break. An empty falha equals no family name, and neither does "off", so neither of them
    // raises.
    items::TRetornaRegra responde(const QString &familia, const items::TRetornaRegra &r)
    {
        log << familia;
        if (falha == familia)
            throw std::runtime_error("sem conexão com o servidor");
        return r;
    }
};

/// The unified editor, its average cost call seen by the scripted rules.
class EditorObservado : public TF_Nota_Entrada_Detalhe_Item_Novo
{
public:
    using TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo;
    // The entry is logged before the inherited method runs, so calls nested inside that method
    // come after it in the log. The cast gives null when the editor has no rules object or one of
    // another class, and then the method does no more than the inherited one. A call without a
    // sender shows as VU(-).
    void Valor_Unitario(QObject *Sender) override
    {
        if (auto *r = dynamic_cast<RegrasRoteirizadas *>(regrasImpostoEntrada))
            r->log << QStringLiteral("VU(%1)").arg(Sender ? Sender->objectName() : "-");
        TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario(Sender);
    }
};

// Turns the named fields of the current row into one line, one word per field, in the order given.
// A number is printed as QVariant writes it, so a rate of 12 reads "12" and not "12.00". The test
// constants depend on both the order and that format.
QString render(db::Query &q, const QStringList &campos)
{
    QStringList s;
    for (const QString &c : campos) {
        const QVariant v = q.fieldByName(c).value();
        s << (v.isNull() ? QStringLiteral("-") : v.toString());
    }
    return s.join(QLatin1Char(' '));
}

class ItemRegras : public headertest::HeaderScreen
{
protected:
    // The order counts: the base class sets up the header screen first, the fixture then changes
    // rows of that data, and the item taxes are accepted on top. The factory is replaced last but
    // before any document is opened, so the header creates the observed editor instead of the
    // ordinary one.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(fixture));
        // the rule's CFOP passes the CFOP's exit: an entry CFOP with its credit base and type
        acceptItemTaxes();
        header::registerSubFormFactory(
            header::SubForm::Item, [](header::HeaderContext &context) -> header::SubFormServices * {
                // The global editor pointer is set along with the form, so that code which reaches
                // the editor through that global meets the same object the header was given.
                auto *f = ui::createForm<EditorObservado>(context, nullptr);
                F_Nota_Entrada_Detalhe_Item_Novo = f;
                return f;
            });
    }
    // The ordinary item editor is registered again once the header screen is down. The
    // registration outlives the test, so without this later tests in the same program would get
    // the observed editor.
    void TearDown() override
    {
        HeaderScreen::TearDown();
        items::registerItemEditor();
    }

    /// Document 1 of the unified header, a new item typed into its editor; inEditor runs with
    /// the editor on the row, then the row is discarded and the editor left.
    void inNewItem(const std::function<void(EditorObservado &, db::Query &)> &inEditor,
                   std::vector<Step> aoDigitar = {})
    {
        // Nothing typed here is kept: the callback works inside the open editor, and afterwards
        // the row is dropped and the editor closed. The nesting follows the windows, with the
        // document open in alter() and the item editor modal within duringModal().
        listCompany(1);
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  db::Query &q = *e->Q_Item_Entrada;
                  // The click does not return while the editor is open, so everything that
                  // concerns the editor has to happen in the step handed over here, including the
                  // click that closes it at the end.
                  duringModal([&] { click(e->b_add_item); }, {[&] {
                                  neutralItemCategory(*e);
                                  // The reference cast throws std::bad_cast if the header created
                                  // any other editor, so a factory that was not replaced stops the
                                  // test at once instead of running it without the log.
                                  auto &editor =
                                      dynamic_cast<EditorObservado &>(*e->subForms()->item());
                                  // a dialog the material's exit opens while typed
                                  if (aoDigitar.empty())
                                      typeNewItem(editor, q);
                                  else
                                      duringModal([&] { typeNewItem(editor, q); }, aoDigitar);
                                  // By now the material has been typed and left once, with
                                  // whatever rules the editor had from the start. Tests with
                                  // scripted rules install them in the callback and leave the
                                  // material a second time; the tests on the real rules look at
                                  // the outcome of this first exit.
                                  inEditor(editor, q);
                                  // The scripted rules are a local of the callback and are gone
                                  // when it returns. The pointer must be reset before the
                                  // cancelling and closing below, which may run handlers that use
                                  // it.
                                  editor.regrasImpostoEntrada = nullptr;
                                  // A cancel makes sense for a row being edited or inserted, and
                                  // the callback may have left the dataset in either state or in
                                  // neither. The pending updates are dropped in every case, so
                                  // that the item is not carried into the next run of a case loop.
                                  if (q.state() == db::DataSetState::Edit ||
                                      q.state() == db::DataSetState::Insert)
                                      q.cancel();
                                  q.cancelUpdates();
                                  click(editor.B_Sair);
                              }});
              }});
    }

public:
    /// The user types the material and tabs out: whether the exit went on after the rule step
    /// (to its tail).
    static bool saiDoMaterial(items::ItemEditor &editor)
    {
        // The recorded calls are emptied first, because typing the item has already run the exit
        // once and may have left the same entry. What is found below thus comes from this exit.
        // The method is static and takes the common editor type, so that the classic editor's
        // test, which has another fixture class, can use it too.
        editor.chamadas.clear();
        retype(editor.DBEdit1, QStringLiteral("501"));
        pressKey(editor.DBEdit1, Qt::Key_Tab);
        // VerificaAplicacaoDireta() stands for the tail of the material exit. It is not reached
        // when a rule is missing or a lookup fails, since the exit then stops after the rule step.
        return editor.chamadas.contains(QStringLiteral("VerificaAplicacaoDireta()"));
    }
};

TEST_F(ItemRegras, EachRuleColumnReachesTheRowThroughItsHandlersAndControls)
{
    struct Case
    {
        const char *what;
        items::TRetornaRegra icms, ipi, pisCofins;
        // Holds the family whose lookup raises, or "" for none. The word "off" is used for one
        // case in the same member and turns the switch off instead; it matches no family, so
        // nothing raises there.
        const char *falha;
        // the row's rule columns per family afterwards
        const char *icmsDepois, *ipiDepois, *pisCofinsDepois;
        // the rule-driven controls enabled afterwards, the others locked
        const char *habilitados;
        // the calls of the switch, lookups, average cost, dialog and clearing, in order
        const char *log;
        bool segue;
        const char *dialogo; // an error message shown, or nullptr
        bool focoNoMaterial;
    };
    // The controls a rule without values gives back to the user. The credit boxes, DBEdit45,
    // DBEdit37, DBEdit55, the origin rate and the ST format are not among them and stay locked.
    // The names must stand in the order of controlesDaRegra, because the list compared with this
    // one is built by walking that list.
    const char *const dadosVazios =
        "DBEdit18 b_cfop DBEdit20 b_STributaria DBEdit4 DBEdit16 edtIcmsDiferido "
        "DbEdtAliquotaRedAproveitamentoICMSST DbEdtAliquotaAproveitamentoICMSST DBEdit38 "
        "SpeedButton11 DBEdit5 DBEdit49 b_base_credito DBEdit50 b_tipo_credito DBEdit51 "
        "b_sit_pis_cofins DBEdit53 DBEdit54";
    // A marker for "every control of the list". It is recognised by its address and not by its
    // text, so a case has to name this variable; writing "*" in a case would be compared as a
    // control name.
    const char *const todos = "*";
    // The release box each IPI and PIS/COFINS exit withdraws refreshes the switch ("switch"),
    // which locks the rule-driven controls again; the exit's situations then run, and a
    // substitution other than 1 opens the ST format combo, which nothing locks after the last
    // such exit. The rates' exits and the rate difference's recompute the average cost (VU(-)),
    // and the credit boxes' clicks
    // too (VU(cbIpi) and the like): the PIS/COFINS situation's exit checks "PIS (-)" and
    // "COFINS (-)" before the rates, so a credit flag of 1 written after clicks nothing.
    const char *const formatoReaberto = "DBLCBFormatoICMSST";
    // A missing rule and a failing lookup take different paths. With no rule at all the three
    // lookups are still asked, and a single dialog follows with all the gaps. A lookup that raises
    // ends the step at once: when ICMS fails, the log has neither IPI nor PIS. In both paths the
    // clearing comes last. In the flags case "S" and "1.5" give 0, as they are not whole numbers,
    // 1.0 gives 1, "2" stays 2 and an empty flag gives 0.
    const Case cases[] = {
        {"every family found with every value: written, locked, the average cost per credit",
         regraICMS, regraIPI, regraPisCofins, "", icmsEscritoAteODifal, ipiEscrito,
         pisCofinsEscrito, formatoReaberto,
         "switch ICMS VU(-) switch VU(-) VU(-) switch switch VU(-) VU(cbIcms) VU(DBEdit1) "
         "VU(cbxDifAliquota) VU(DBEdit1) VU(DBEdit1) IPI switch switch VU(-) VU(cbIpi) VU(DBEdit1) "
         "PIS switch switch VU(cbPis) VU(cbCofins) switch VU(-) switch VU(-) VU(DBEdit1) "
         "VU(DBEdit1) "
         "VU(cbxDifAliquota)",
         true, nullptr, false},
        {"rules without values: credits 0, the typed fields given back, the others locked",
         vazia(colunasICMS, 31),
         vazia(colunasIPI, 41),
         {51},
         "",
         icmsSoCreditos,
         "41 - - 0",
         pisCofinsSoCreditos,
         dadosVazios,
         "switch ICMS IPI PIS",
         true,
         nullptr,
         false},
        {"credit flags as the whole number their text reads as",
         regra(colunasICMS, com(icmsCheio, {{"CREDITA_ICMS", "S"},
                                            {"CREDITA_ICMS_ST", 1.0},
                                            {"CREDITA_DIFERENCIAL_ALIQUOTA", "2"}})),
         regra(colunasIPI, com(ipiCheio, {{"CREDITA_IPI", "1.5"}})),
         regra(colunasPisCofins, com(pisCofinsCheio, {{"CREDITA_COFINS", QVariant()}})), "",
         "31 1102 020 12 33.33 0 10 0 0 0 1 2 2 7 17", "41 50 5 0", "51 13 1 50 1.65 7.6 1 0 -",
         formatoReaberto,
         "switch ICMS VU(-) switch VU(-) VU(-) switch switch VU(-) VU(CBICMSST) VU(DBEdit1) "
         "VU(DBEdit1) "
         "VU(DBEdit1) IPI switch switch VU(-) PIS switch switch VU(cbPis) VU(cbCofins) switch "
         "VU(-) "
         "switch VU(-) VU(DBEdit1) VU(cbCofins)",
         true, nullptr, false},
        {"only PIS/COFINS missing: ICMS and IPI written, then the dialog for it alone", regraICMS,
         regraIPI, semRegra, "", icmsEscrito, ipiEscrito, pisCofinsZerado, formatoReaberto,
         "switch ICMS VU(-) switch VU(-) VU(-) switch switch VU(-) VU(cbIcms) VU(DBEdit1) "
         "VU(cbxDifAliquota) VU(DBEdit1) VU(DBEdit1) IPI switch switch VU(-) VU(cbIpi) VU(DBEdit1) "
         "PIS dialog(0,0,1) limpa",
         false, nullptr, true},
        {"no rule at all: the dialog names the three", semRegra, semRegra, semRegra, "", icmsNada,
         ipiNada, pisCofinsNada, "", "switch ICMS IPI PIS dialog(1,1,1) limpa", false, nullptr,
         true},
        {"rules off: nothing looked up, nothing written or locked", regraICMS, regraIPI,
         regraPisCofins, "off", icmsSoODifal, ipiNada, pisCofinsNada, todos, "switch", true,
         nullptr, false},
        {"the ICMS lookup fails: its message, the fields cleared, the material focused", regraICMS,
         regraIPI, regraPisCofins, "ICMS", icmsNada, ipiNada, pisCofinsNada, "",
         "switch ICMS limpa", false,
         "Ocorreu um erro ao buscar as Regras de Impostos de ICMS para entrada desse produto: "
         "\nsem conexão com o servidor",
         true},
        {"the IPI lookup fails: its message, the fields cleared, the focus stays", regraICMS,
         regraIPI, regraPisCofins, "IPI", icmsEscrito, ipiZerado, pisCofinsZerado, "",
         "switch ICMS VU(-) switch VU(-) VU(-) switch switch VU(-) VU(cbIcms) VU(DBEdit1) "
         "VU(cbxDifAliquota) VU(DBEdit1) VU(DBEdit1) IPI limpa",
         false,
         "Ocorreu um erro ao buscar as Regras de impostos de IPI para entrada desse produto: "
         "\nsem conexão com o servidor",
         false},
        {"the PIS/COFINS lookup fails: its message, the fields cleared, the material focused",
         regraICMS, regraIPI, regraPisCofins, "PIS", icmsEscrito, ipiEscrito, pisCofinsZerado,
         formatoReaberto,
         "switch ICMS VU(-) switch VU(-) VU(-) switch switch VU(-) VU(cbIcms) VU(DBEdit1) "
         "VU(cbxDifAliquota) VU(DBEdit1) VU(DBEdit1) IPI switch switch VU(-) VU(cbIpi) VU(DBEdit1) "
         "PIS limpa",
         false,
         "Ocorreu um erro ao buscar as Regras de impostos de PIS/COFINS para entrada desse "
         "produto: \nsem conexão com o servidor",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case opens the document and types a new item of its own, so neither the row nor the
        // state of the controls passes from one case to the next.
        inNewItem([&](EditorObservado &editor, db::Query &q) {
            RegrasRoteirizadas regras;
            regras.icms = c.icms;
            regras.ipi = c.ipi;
            regras.pisCofins = c.pisCofins;
            regras.ativas = QLatin1String(c.falha) != QLatin1String("off");
            regras.falha = QString::fromLatin1(c.falha);
            // Installed after the item has been typed, so the log begins with the exit under test.
            // The controls and columns are then brought to a known start, since the typing has
            // already run the exit once with the editor's own rules.
            editor.regrasImpostoEntrada = &regras;
            // what the tax situation left: every rule-driven control open, the columns empty
            for (const QString &nome : controlesDaRegra)
                editor.findChild<QWidget *>(nome)->setEnabled(true);
            // All the columns compared below are emptied, so a value seen afterwards was written
            // by this exit and a "-" shows that it wrote none.
            for (const QStringList *campos : {&camposICMS, &camposIPI, &camposPisCofins})
                for (const QString &campo : *campos)
                    q.fieldByName(campo).clear();
            // The message has to be announced before the material is left, because it comes up
            // during that exit and must be answered there for the exit to go on.
            if (c.dialogo)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.dialogo));

            const bool segue = saiDoMaterial(editor);

            EXPECT_EQ(segue, c.segue);
            EXPECT_EQ(regras.log.join(QLatin1Char(' ')), QString::fromUtf8(c.log));
            EXPECT_EQ(render(q, camposICMS), QString::fromLatin1(c.icmsDepois));
            EXPECT_EQ(render(q, camposIPI), QString::fromLatin1(c.ipiDepois));
            EXPECT_EQ(render(q, camposPisCofins), QString::fromLatin1(c.pisCofinsDepois));
            // Collects the controls that are enabled by their own setting, in the order of the
            // control list. Comparing the whole list shows both a control wrongly left open and
            // one wrongly locked.
            QStringList habilitados;
            for (const QString &nome : controlesDaRegra)
                if (ui::ownEnabled(editor.findChild<QWidget *>(nome)))
                    habilitados << nome;
            EXPECT_EQ(habilitados.join(QLatin1Char(' ')),
                      c.habilitados == todos ? controlesDaRegra.join(QLatin1Char(' '))
                                             : QString::fromLatin1(c.habilitados));
            // The last message shown is read when one was expected, and otherwise not at all, as
            // back() needs a list with at least one entry.
            if (c.dialogo) {
                EXPECT_EQ(dialogs().shown().back().text, QString::fromUtf8(c.dialogo));
            }
            EXPECT_EQ(QApplication::focusWidget() == editor.DBEdit1, c.focoNoMaterial);
        });
    }
}

TEST_F(ItemRegras, WrittenValuesPassThroughEnterAndExitHandlersInTableOrder)
{
    inNewItem([&](EditorObservado &editor, db::Query &) {
        RegrasRoteirizadas regras;
        regras.icms = regraICMS;
        regras.ipi = regraIPI;
        regras.pisCofins = regraPisCofins;
        editor.regrasImpostoEntrada = &regras;
        editor.chamadas.clear();

        saiDoMaterial(editor);

        // Keeps the calls of interest in the order they happened. A recorded call reads
        // "name(arguments)", so the part before the first bracket is the handler's name. For
        // verifica_situacao the first four arguments are dropped, and what is left are the flags
        // with the closing bracket, which gives short entries such as vs(0100000000).
        QStringList vistos;
        for (const QString &chamada : editor.chamadas)
            if (handlers.contains(chamada.section(QLatin1Char('('), 0, 0)))
                vistos << chamada;
            else if (chamada.startsWith(QLatin1String("verifica_situacao(")))
                vistos << QStringLiteral("vs(%1").arg(chamada.section(QLatin1String(", "), 4));
        // the CFOP's enter and exit are the field's own and record nothing (the exit's average
        // cost shows as VU(-) in the rules' log); the situation's exit and the ICMS fields' own
        // exits show by the ICMS release a change withdraws and by their runs of the situations
        // (a written ICMS value nests a run for PIS/COFINS): the situation, the rate, the
        // reduction (the base too), the deferral (nothing withdrawn) and the format's close-up
        // (no flag); the IPI and PIS/COFINS exits withdraw their release boxes on the written
        // change and run the situations with their own flags
        EXPECT_EQ(editor.sit_trib_New, QStringLiteral("020"));
        // The joined text is compared as a whole, so a call that is added, lost or moved fails the
        // test, not just a missing one. Reading it from left to right gives the order of the
        // families: ICMS, then IPI, then PIS/COFINS, with the base and type of credit before the
        // situation and the two rates at the end.
        EXPECT_EQ(vistos.join(QLatin1Char(' ')),
                  QStringLiteral("chkLiberadoICMSClick(chkLiberadoICMS) vs(0100000000) "
                                 "vs(0000001100) chkLiberadoICMSClick(chkLiberadoICMS) "
                                 "vs(0100000000) vs(0000001100) "
                                 "chkLiberadoICMSClick(chkLiberadoICMS) vs(1100000000) "
                                 "vs(0000001100) vs(0100000000) DBEdit45Exit(-) vs(0000000000) "
                                 "DBEdit38Enter(-) DBEdit38Exit(-) "
                                 "chkLiberadoICMSClick(chkLiberadoIPI) vs(0011000000) "
                                 "DBEdit5Enter(-) DBEdit5Exit(-) "
                                 "chkLiberadoICMSClick(chkLiberadoIPI) vs(0001000000) "
                                 "DBEdit49Exit(-) DBEdit50Exit(-) DBEdit51Enter(-) "
                                 "DBEdit51Exit(-) chkLiberadoICMSClick(chkLiberadoPIS) "
                                 "chkLiberadoICMSClick(chkLiberadoCOFINS) vs(0000101100) "
                                 "DBEdit53Enter(-) DBEdit53Exit(-) "
                                 "chkLiberadoICMSClick(chkLiberadoPIS) vs(0000001000) "
                                 "DBEdit54Enter(-) DBEdit54Exit(-) "
                                 "chkLiberadoICMSClick(chkLiberadoCOFINS) vs(0000000100)"));
    });
}

TEST_F(ItemRegras, TheDocumentsPartiesAndTheItemsClassificationReachTheLookups)
{
    // The entry day is read from the database instead of being written into the test, because the
    // loaded documents do not have a fixed date. It is put into the expected texts in the ISO form
    // that the scripted lookups use as well.
    const QString entrada =
        value(QStringLiteral("SELECT data_entrada FROM norva_mat.nota_entrada WHERE "
                             "sequencial_nota_entrada = 1"))
            .toDateTime()
            .date()
            .toString(Qt::ISODate);
    struct Case
    {
        const char *what;
        // The two scripts differ in their moment. This one runs before the document is opened, so
        // the header loads the changed data. The other runs with the item already open and changes
        // what the material exit itself reads from the database.
        const char *documento;   // SQL run on the document before it opens
        const char *duranteItem; // SQL run once the item is open
        const char *argumentos;
    };
    // The ICMS text reads category, origin, destination, nature, framing, classification, day.
    // With the supplier, nature and framing are both 2; with the customer the origin becomes SP
    // and both are 0. In the last case the supplier points to entity 999 while the item is open:
    // the IPI and PIS/COFINS lookups receive entity 0, while nature and framing still arrive as 2.
    const Case cases[] = {
        {"a supplier: its entity, state, nature and framing", "", "",
         "ICMS(1, MS, MS, 2, 2, 77, %1) IPI(1, 77, 1110, %1) PIS(1, 77, 2, 1110, %1)"},
        {"no supplier: the customer's entity and state",
         "UPDATE norva_mat.categoria_nota_entrada SET devolucao = 1 WHERE "
         "sequencial_categoria_entrada = 1; UPDATE norva_mat.nota_entrada SET codigo_fornecedor "
         "= NULL, codigo_cliente = 20 WHERE sequencial_nota_entrada = 1; "
         // the rule's CFOP is one from another state, as the customer is
         "UPDATE norva_mat.natureza_operacao SET tipo_natureza = 'FE' WHERE "
         "codigo_natureza_operacao = 1102",
         "", "ICMS(1, SP, MS, 0, 0, 77, %1) IPI(1, 77, 1120, %1) PIS(1, 77, 0, 1120, %1)"},
        {"a supplier whose entity is gone: entity 0", "",
         "UPDATE norva_mat.fornecedor SET id_entidade = 999 WHERE codigo_fornecedor = 10",
         "ICMS(1, MS, MS, 2, 2, 77, %1) IPI(1, 77, 0, %1) PIS(1, 77, 2, 0, %1)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change the category, the document, the supplier and the CFOP, so the data is
        // loaded anew for each one, in the same order as in the set-up.
        browsetest::loadFixture();
        tests::adminExec(QString::fromUtf8(fixture));
        acceptItemTaxes();
        // The fixture inserts CFOP 1102 with DO NOTHING and so would leave the 'FE' that the
        // customer case writes. This sets it back before the case's own script runs.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.natureza_operacao SET tipo_natureza = "
                                        "'DE' WHERE codigo_natureza_operacao = 1102"));
        if (*c.documento)
            tests::adminExec(QString::fromUtf8(c.documento));
        inNewItem([&](EditorObservado &editor, db::Query &) {
            RegrasRoteirizadas regras;
            regras.icms = regraICMS;
            regras.ipi = regraIPI;
            regras.pisCofins = regraPisCofins;
            editor.regrasImpostoEntrada = &regras;
            // Runs between the typing of the item and the exit under test, so the header already
            // has the supplier's data and the change can be noticed by that exit alone.
            if (*c.duranteItem)
                tests::adminExec(QString::fromUtf8(c.duranteItem));

            saiDoMaterial(editor);

            // Each expected text has %1 in three places, and a single arg() fills all of them with
            // the entry day.
            EXPECT_EQ(regras.argumentos.join(QLatin1Char(' ')),
                      QString::fromLatin1(c.argumentos).arg(entrada));
        });
    }
}

/// The resolver over the rule tables: one category (7001), rows keyed in the test range.
class Resolvedor : public ::testing::Test
{
protected:
    // The three rule tables are emptied completely, not just for category 7001, so the rows a test
    // inserts are the only candidates. The database object is held as a member and stays open for
    // the whole test; the lookups called by the tests are not handed a connection.
    void SetUp() override
    {
        tests::adminExec(QStringLiteral("DELETE FROM norva_fis.parametro_imp_ent_icms; DELETE FROM "
                                        "norva_fis.parametro_imp_ent_ipi;"
                                        " DELETE FROM norva_fis.parametro_imp_ent_piscofins;"));
        database = tests::openDatabase();
    }
    std::unique_ptr<db::Database> database;
};

/// Inserts the rows (a VALUES list of the given columns) into the table.
void regras(const char *tabela, const char *colunas, const char *linhas)
{
    // The three texts are filled in by one arg() call, so a percent sign inside the rows would not
    // be taken for a place marker. The rows may be several, separated by commas, but not an empty
    // text, since VALUES needs at least one row; callers with no rows skip the call.
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_fis.%1 (%2) VALUES %3")
            .arg(QLatin1String(tabela), QLatin1String(colunas), QString::fromUtf8(linhas)));
}

// The day passed to the lookups. The validity cases are built around it: the last minutes of 9 May
// are over, any hour of 10 May counts, and 11 May has not begun.
const QDate dia(2026, 5, 10);

TEST_F(Resolvedor, IcmsEachLevelBeatsTheNextAndValidityIsByWholeDays)
{
    // id, nature, framing, classification, start, end
    const char *const colunas = "id_parametro_imp_ent_icms, sequencial_categoria_entrada, "
                                "uf_origem, uf_destino, natureza_estabelecimento, "
                                "enquadramento_estabelecimento, id_classificacao_fiscal, "
                                "data_inicial, data_final";
    struct Case
    {
        const char *what;
        const char *linhas;
        qint64 achado; // 0: none
    };
    // The lookup asks for nature 2, framing 1 and classification 77, and a rule's NULL or 0 leaves
    // that qualifier open. From the second to the seventh case the better row is inserted last and
    // has the higher id, so an answer that merely took the first row would fail. On validity, a
    // start at 23:00 on the entry day counts although it is later than the day's midnight, which
    // shows that days and not moments are compared.
    const Case cases[] = {
        {"all three qualifiers before none",
         "(7001, 7001, 'MS', 'SP', 2, 1, 77, NULL, NULL), (7002, 7001, 'MS', 'SP', 0, 0, 0, NULL, "
         "NULL)",
         7001},
        {"level 2 (no classification) before level 3 (no framing)",
         "(7003, 7001, 'MS', 'SP', 2, NULL, 77, NULL, NULL), (7004, 7001, 'MS', 'SP', 2, 1, NULL, "
         "NULL, NULL)",
         7004},
        {"level 3 before level 4 (no nature)",
         "(7005, 7001, 'MS', 'SP', NULL, 1, 77, NULL, NULL), (7006, 7001, 'MS', 'SP', 2, 0, 77, "
         "NULL, NULL)",
         7006},
        {"level 4 before level 5 (nature alone)",
         "(7007, 7001, 'MS', 'SP', 2, 0, 0, NULL, NULL), (7008, 7001, 'MS', 'SP', 0, 1, 77, NULL, "
         "NULL)",
         7008},
        {"level 5 before level 6 (classification alone)",
         "(7009, 7001, 'MS', 'SP', 0, 0, 77, NULL, NULL), (7010, 7001, 'MS', 'SP', 2, 0, 0, NULL, "
         "NULL)",
         7010},
        {"level 6 before level 7 (framing alone)",
         "(7011, 7001, 'MS', 'SP', 0, 1, 0, NULL, NULL), (7012, 7001, 'MS', 'SP', 0, 0, 77, NULL, "
         "NULL)",
         7012},
        {"level 7 before level 8",
         "(7013, 7001, 'MS', 'SP', 0, 0, 0, NULL, NULL), (7014, 7001, 'MS', 'SP', 0, 1, 0, NULL, "
         "NULL)",
         7014},
        {"another nature or state does not qualify",
         "(7015, 7001, 'MS', 'SP', 3, 0, 0, NULL, NULL), (7016, 7001, 'PR', 'SP', 0, 0, 0, NULL, "
         "NULL)",
         0},
        {"ending on the entry day late in the evening is still valid",
         "(7017, 7001, 'MS', 'SP', 0, 0, 0, NULL, '2026-05-10 23:59:00')", 7017},
        {"starting on the entry day late in the evening is valid",
         "(7018, 7001, 'MS', 'SP', 0, 0, 0, '2026-05-10 23:00:00', NULL)", 7018},
        {"starting the day after or ending the day before is not",
         "(7019, 7001, 'MS', 'SP', 0, 0, 0, '2026-05-11', NULL), (7020, 7001, 'MS', 'SP', 0, 0, 0, "
         "NULL, '2026-05-09 23:59:00')",
         0},
        {"at one level the latest start wins, an open start last",
         "(7021, 7001, 'MS', 'SP', 0, 0, 0, NULL, NULL), (7022, 7001, 'MS', 'SP', 0, 0, 0, "
         "'2026-01-01', NULL), "
         "(7023, 7001, 'MS', 'SP', 0, 0, 0, '2026-03-01', NULL)",
         7023},
        {"no row", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The rows of the previous case are removed, since all cases share category 7001 and an
        // old row could win at a better level. The case without rows stops there and checks the
        // answer from an empty table.
        tests::adminExec(QStringLiteral("DELETE FROM norva_fis.parametro_imp_ent_icms"));
        if (*c.linhas)
            regras("parametro_imp_ent_icms", colunas, c.linhas);
        const items::TRetornaRegra r = items::BuscaRegraICMSEntrada(
            7001, QStringLiteral("MS"), QStringLiteral("SP"), 2, 1, 77, dia);
        // The id is the first element of a found rule, and the answer for no rule is a list with
        // the single element 0, so one check serves both. The length tells them apart as well: 28
        // columns or 1.
        EXPECT_EQ(r.value(0).toLongLong(), c.achado);
        EXPECT_EQ(r.size(), c.achado ? 28 : 1);
    }
}

TEST_F(Resolvedor, IcmsAnswerHoldsTheColumnsInTheirOrder)
{
    regras("parametro_imp_ent_icms",
           "id_parametro_imp_ent_icms, sequencial_categoria_entrada, uf_origem, uf_destino, "
           "codigo_natureza_operacao, codigo_situacao_tributaria, aliquota, aliquota_reducao, "
           "formato_icms_st_retido, aliquota_icms_interno",
           "(7030, 7001, 'MS', 'SP', 1102, '020', 12, 33.33, 2, 17)");
    // All three qualifiers are 0 and the inserted row leaves them empty, so the row is found at
    // any rate and the test can deal with the columns alone.
    const items::TRetornaRegra r = items::BuscaRegraICMSEntrada(7001, QStringLiteral("MS"),
                                                                QStringLiteral("SP"), 0, 0, 0, dia);
    // This has to stop the test when it fails, because the checks below read up to index 27. The
    // indexes are those of colunasICMS: 8 is the CFOP, 9 the situation, 10 the rate, 25 the ST
    // format and 27 the internal rate.
    ASSERT_EQ(r.size(), 28);
    EXPECT_EQ(r[2].toString(), QStringLiteral("MS"));
    EXPECT_EQ(r[3].toString(), QStringLiteral("SP"));
    EXPECT_EQ(r[8].toInt(), 1102);
    EXPECT_EQ(r[9].toString(), QStringLiteral("020"));
    EXPECT_DOUBLE_EQ(r[10].toDouble(), 12);
    EXPECT_DOUBLE_EQ(r[11].toDouble(), 33.33);
    EXPECT_EQ(r[25].toInt(), 2);
    EXPECT_DOUBLE_EQ(r[27].toDouble(), 17);
    // Index 7 is the end date, which the row does not fill. It has to come back as null and not as
    // 0 or an empty date value, because the code that writes the row tells empty columns from
    // given ones.
    EXPECT_TRUE(r[7].isNull());
}

TEST_F(Resolvedor, IpiAndPisCofinsLevels)
{
    struct Case
    {
        const char *what;
        bool ipi;
        const char *linhas; // id, classification, entity (PIS/COFINS: and framing)
        qint64 entidade;
        qint64 achado;
    };
    // The IPI levels are classification with entity, classification with any entity, and no
    // classification. For entity 1110 the row (77, 1120) therefore beats (0, 1110): the
    // classification weighs more than the entity. PIS/COFINS is asked with framing 2 and falls
    // back from all three, to no entity, to no framing, to the classification alone, and last to a
    // rule without classification. There even another entity and framing are accepted, as row 7021
    // (0, 1120, 3) shows.
    const Case cases[] = {
        {"IPI: classification and entity before classification alone", true,
         "(7001, 7001, 77, 0), (7002, 7001, 77, 1110)", 1110, 7002},
        {"IPI: another entity's rule with the classification, at level 2", true,
         "(7003, 7001, 77, 1120), (7004, 7001, 0, 1110)", 1110, 7003},
        {"IPI: a rule without classification, at level 3", true, "(7005, 7001, NULL, 1120)", 1110,
         7005},
        {"IPI: another classification does not qualify", true, "(7006, 7001, 78, 1110)", 1110, 0},
        {"PIS/COFINS: entity 0 matches an empty entity already at level 1", false,
         "(7011, 7001, 77, NULL, 2), (7012, 7001, 77, 1110, 0)", 0, 7011},
        {"PIS/COFINS: level 1 before level 2 (no entity)", false,
         "(7013, 7001, 77, NULL, 2), (7014, 7001, 77, 1110, 2)", 1110, 7014},
        {"PIS/COFINS: level 2 before level 3 (no framing)", false,
         "(7015, 7001, 77, 1110, NULL), (7016, 7001, 77, 0, 2)", 1110, 7016},
        {"PIS/COFINS: level 3 before level 4 (another framing and entity)", false,
         "(7017, 7001, 77, 1120, 3), (7018, 7001, 77, 1110, NULL)", 1110, 7018},
        {"PIS/COFINS: level 4 before level 5", false,
         "(7019, 7001, NULL, 1110, 2), (7020, 7001, 77, 1120, 3)", 1110, 7020},
        {"PIS/COFINS: level 5 alone", false, "(7021, 7001, 0, 1120, 3)", 1110, 7021},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        tests::adminExec(QStringLiteral("DELETE FROM norva_fis.parametro_imp_ent_ipi; DELETE FROM "
                                        "norva_fis.parametro_imp_ent_piscofins"));
        items::TRetornaRegra r;
        // The two tables take rows of different width, four values for IPI and five for
        // PIS/COFINS, so each branch names its own columns. In the rows the entity comes before
        // the framing, while the PIS/COFINS lookup takes the framing first: 2 is the framing and
        // c.entidade the entity.
        if (c.ipi) {
            regras("parametro_imp_ent_ipi",
                   "id_parametro_imp_ent_ipi, sequencial_categoria_entrada, "
                   "id_classificacao_fiscal, id_entidade",
                   c.linhas);
            r = items::BuscaRegraIPIEntrada(7001, 77, c.entidade, dia);
        } else {
            regras("parametro_imp_ent_piscofins",
                   "id_parametro_imp_ent_piscofins, sequencial_categoria_entrada, "
                   "id_classificacao_fiscal, id_entidade, enquadramento_estabelecimento",
                   c.linhas);
            r = items::BuscaRegraPisCofinsEntrada(7001, 77, 2, c.entidade, dia);
        }
        EXPECT_EQ(r.value(0).toLongLong(), c.achado);
        // The full length depends on the family, 14 columns for IPI and 19 for PIS/COFINS; without
        // a rule it is 1 for both.
        EXPECT_EQ(r.size(), c.achado ? (c.ipi ? 14 : 19) : 1);
    }
}

TEST_F(Resolvedor, ABrokenStatementRaisesInsteadOfAnsweringNoRule)
{
    // a missing column: the database's error, not a missing rule
    tests::adminExec(
        QStringLiteral("ALTER TABLE norva_fis.parametro_imp_ent_ipi RENAME COLUMN aliquota TO x"));
    // A non-fatal check is used so that the test goes on to the statement below even if nothing
    // was raised. That statement gives the column its name back; without it every later IPI lookup
    // on this database would fail.
    EXPECT_THROW(items::BuscaRegraIPIEntrada(7001, 77, 1110, dia), db::Error);
    tests::adminExec(
        QStringLiteral("ALTER TABLE norva_fis.parametro_imp_ent_ipi RENAME COLUMN x TO aliquota"));
}

TEST_F(Resolvedor, TheSwitchAndItsStartDay)
{
    // The switch is taken through its three states in turn: no configuration row, a row without a
    // start date, and a row with one. Without a row the start has to be null, not an error.
    tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva"));
    EXPECT_FALSE(items::ImpostoEntradaAutomaticoAtivo()) << "no configuration row";
    EXPECT_TRUE(items::InicioImpostoEntradaAutomatico().isNull());
    tests::adminExec(
        QStringLiteral("INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1)"));
    EXPECT_FALSE(items::ImpostoEntradaAutomaticoAtivo()) << "no start date";
    tests::adminExec(QStringLiteral(
        "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = '2026-05-10 15:30:00'"));
    EXPECT_TRUE(items::ImpostoEntradaAutomaticoAtivo());
    // The start is stored with the time 15:30, yet 10 May itself is not before it: the comparison
    // uses the day alone. Only an entry day of 9 May or earlier comes before the start.
    const QVariant inicio = items::InicioImpostoEntradaAutomatico();
    EXPECT_FALSE(items::antesDoInicio(QDate(2026, 5, 10), inicio));
    EXPECT_TRUE(items::antesDoInicio(QDate(2026, 5, 9), inicio));
    EXPECT_FALSE(items::antesDoInicio(QDate(2026, 5, 11), inicio));
    // The start date is taken away again, so that tests running afterwards on the same
    // configuration begin with the rules off.
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET inicio_imposto_entrada_auto = NULL"));
}

/// The rules of the configuration and the rule tables as the material exit reads them, through
/// the real switch and lookups.
class ItemRegrasReais : public ItemRegras
{
protected:
    // The start date and the return mark are reset whatever the test did to them, as other tests
    // use the same configuration and category. The base class then closes the screen and registers
    // the ordinary editor.
    void TearDown() override
    {
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET inicio_imposto_entrada_auto = NULL; "
                           "UPDATE norva_mat.categoria_nota_entrada SET devolucao = NULL"));
        ItemRegras::TearDown();
    }
    /// The rules on from the given day (an SQL expression over d, the document's entry day),
    /// or off with an empty one; the tables hold the rules of the given families (each for
    /// every item of the category and states).
    static void configura(const QString &inicio, const QStringList &familias)
    {
        // The start is computed in the database from document 1, with d as its entry date cut to
        // the day. "d + interval '23 hours'" for an entry on 10 May thus gives 23:00 on 10 May. An
        // empty text is replaced by a typed NULL, which switches the rules off. Document 1 and the
        // configuration row have to exist, because the statement updates and does not insert.
        QString sql =
            QStringLiteral(
                "DELETE FROM norva_fis.parametro_imp_ent_icms; "
                "DELETE FROM norva_fis.parametro_imp_ent_ipi; "
                "DELETE FROM norva_fis.parametro_imp_ent_piscofins; "
                "UPDATE norva.config_norva SET inicio_imposto_entrada_auto = (SELECT %1 FROM "
                "(SELECT trunc(data_entrada) d FROM norva_mat.nota_entrada WHERE "
                "sequencial_nota_entrada = 1) x); ")
                .arg(inicio.isEmpty() ? QStringLiteral("CAST(NULL AS timestamp)") : inicio);
        // The ICMS rule holds just its category and the two states, both 'MS' like the supplier of
        // the fixture. It has no values, so the item takes the id 7001 and the rate fields are
        // given back to the user.
        if (familias.contains(QStringLiteral("ICMS")))
            sql += QStringLiteral("INSERT INTO norva_fis.parametro_imp_ent_icms "
                                  "(id_parametro_imp_ent_icms, sequencial_categoria_entrada, "
                                  "uf_origem, uf_destino) VALUES (7001, 1, 'MS', 'MS'); ");
        // The IPI rule is the one with a value, a rate of 5. The missing-rules test relies on it:
        // that rate must be gone from the row after the clearing.
        if (familias.contains(QStringLiteral("IPI")))
            sql += QStringLiteral("INSERT INTO norva_fis.parametro_imp_ent_ipi "
                                  "(id_parametro_imp_ent_ipi, sequencial_categoria_entrada, "
                                  "aliquota) VALUES (7002, 1, 5); ");
        if (familias.contains(QStringLiteral("PIS")))
            sql += QStringLiteral("INSERT INTO norva_fis.parametro_imp_ent_piscofins "
                                  "(id_parametro_imp_ent_piscofins, "
                                  "sequencial_categoria_entrada) VALUES (7003, 1); ");
        // Everything goes out as one script, with the deletes in front, so rules left by an
        // earlier case cannot match beside the new ones.
        tests::adminExec(sql);
    }
};

TEST_F(ItemRegrasReais, TheSwitchFollowsTheStartDayAndTheCategory)
{
    struct Case
    {
        const char *what;
        const char *inicio; // over d, the entry day; empty: the rules off
        bool devolucao;
        bool ativas;
    };
    // The rules of all three families are present in every case, so a row without rule ids can be
    // put down to the switch alone. The return case has a start date that would turn the rules on,
    // which shows that the category has the last word.
    const Case cases[] = {
        {"rules off", "", false, false},
        {"started the day after the entry", "d + interval '1 day'", false, false},
        {"started on the entry day", "d", false, true},
        {"started later on the entry day: whole days", "d + interval '23 hours'", false, true},
        {"started the day before the entry", "d - interval '1 day'", false, true},
        {"a return category", "d - interval '1 day'", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configura(QString::fromLatin1(c.inicio), {"ICMS", "IPI", "PIS"});
        // A return needs a customer on the document, so the case names 21, one of the two
        // customers that the fixture ties to the supplier's entity.
        if (c.devolucao)
            tests::adminExec(QStringLiteral(
                "UPDATE norva_mat.categoria_nota_entrada SET devolucao = 1 WHERE "
                "sequencial_categoria_entrada = 1; UPDATE norva_mat.nota_entrada SET "
                "codigo_cliente = 21 WHERE sequencial_nota_entrada = 1"));
        // No scripted rules are installed here. The material was already left while the item was
        // being typed, and the checks read what the real switch and lookups did at that moment.
        inNewItem([&](EditorObservado &editor, db::Query &q) {
            EXPECT_EQ(editor.vImpostoEntradaAutomatico, c.ativas);
            // The ids come from the rows that configura() writes. All three must be there or none,
            // since the switch applies to the families together.
            EXPECT_EQ(render(q, {"ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI",
                                 "ID_PARAMETRO_IMP_ENT_PISCOFINS"}),
                      QLatin1String(c.ativas ? "7001 7002 7003" : "- - -"));
            EXPECT_EQ(editor.btnVisualizaRegrasImpostos->isHidden(), !c.ativas);
            // a rule without values gives the typed rates back, its credit flags stay locked; a
            // return's credit flags are set apart from the rules
            if (!c.devolucao) {
                EXPECT_EQ(ui::ownEnabled(editor.findChild<QWidget *>(QStringLiteral("cbIcms"))),
                          !c.ativas);
            }
        });
        // Undone at the end of each pass, so that a following case does not start with a return
        // category.
        tests::adminExec(
            QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET devolucao = NULL"));
    }
}

TEST_F(ItemRegrasReais, MissingRulesShowTheDialogAndClearTheRow)
{
    struct Case
    {
        const char *what;
        const char *dados; // the supplier's nature and the entity's framing
        const char *natureza, *enquadramento;
        bool imagem; // the groups shown compared with their reference images
    };
    const Case cases[] = {
        {"a maker in the simple tax regime",
         "UPDATE norva_mat.fornecedor SET natureza_estabelecimento = 2 WHERE codigo_fornecedor = "
         "10; UPDATE norva_ven.entidade SET simples_nacional = 1 WHERE id_entidade = 1110",
         "Fabricante", "Simples Nacional", true},
        {"no nature, no framing",
         "UPDATE norva_mat.fornecedor SET natureza_estabelecimento = 0 WHERE codigo_fornecedor = "
         "10; UPDATE norva_ven.entidade SET simples_nacional = 0 WHERE id_entidade = 1110",
         "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // only the IPI rule: the ICMS and PIS/COFINS ones are missing
        configura(QStringLiteral("d"), {"IPI"});
        // The supplier's nature and the entity's framing are changed after the rules are
        // configured and before the document is opened, so the dialog can show them as texts:
        // nature 2 as "Fabricante" and the simple regime as "Simples Nacional". With 0 in both,
        // the fields must be empty.
        tests::adminExec(QString::fromLatin1(c.dados));
        QStringList grupos;
        QString natureza, enquadramento, enquadramentoPis;
        // The second argument runs first. The dialog opens while the item is being typed, its step
        // fills the variables captured by reference, and only then does the callback compare them.
        // If the dialog never opened, they would still be empty and the comparison of the groups
        // would fail.
        inNewItem(
            [&](EditorObservado &editor, db::Query &q) {
                EXPECT_EQ(grupos.join(QLatin1Char(' ')), QStringLiteral("gbICMS gbPISCOFINS"));
                EXPECT_EQ(natureza, QLatin1String(c.natureza));
                EXPECT_EQ(enquadramento, QLatin1String(c.enquadramento));
                EXPECT_EQ(enquadramentoPis, QLatin1String(c.enquadramento));
                // The global pointer to the dialog has to be null again once it is closed, so that
                // nothing holds on to a window that is gone.
                EXPECT_EQ(F_MsgRegraNaoLocalizada, nullptr);
                // the IPI rule's rate and id went with the clearing
                EXPECT_EQ(render(q, {"ID_PARAMETRO_IMP_ENT_ICMS", "ID_PARAMETRO_IMP_ENT_IPI",
                                     "ID_PARAMETRO_IMP_ENT_PISCOFINS", "ICMS", "IPI",
                                     "CODIGO_NATUREZA_OPERACAO", "ALIQUOTA_PERCENTUAL_PIS"}),
                          QStringLiteral("- - - - - - -"));
                // After the clearing all the controls are locked, also those a found rule without
                // values would have given back. The IPI rule was found here, yet its fields
                // DBEdit5 and SpeedButton11 are closed like the others.
                for (const QString &nome : controlesDaRegra)
                    EXPECT_FALSE(ui::ownEnabled(editor.findChild<QWidget *>(nome)))
                        << nome.toStdString();
                EXPECT_EQ(ui::editLook(*editor.DBEdit4), ui::EditLook::RuleDriven);
                EXPECT_EQ(ui::editLook(*dynamic_cast<ui::Control *>(
                              editor.findChild<QWidget *>(QStringLiteral("DBEdit5")))),
                          ui::EditLook::RuleDriven);
                EXPECT_FALSE(editor.btnVisualizaRegrasImpostos->isHidden());
                // the editor's focus once the dialog is gone
                EXPECT_EQ(editor.focusWidget(), editor.DBEdit1);
            },
            {[&] {
                // A failed assertion inside this step leaves the step and not the whole test. It
                // guards the reads of the dialog's members that follow.
                auto *d = activeDialog<TF_MsgRegraNaoLocalizada>();
                ASSERT_TRUE(d);
                EXPECT_EQ(d->windowTitle(), QStringLiteral("ATENÇÃO"));
                // Lists the groups that can be seen, from ICMS to PIS/COFINS. The IPI group must
                // be missing from the list, because its rule was found.
                for (ui::GroupBox *g : {d->gbICMS, d->gbIPI, d->gbPISCOFINS})
                    if (g->isVisible())
                        grupos << g->objectName();
                // The text is read as a Qt property, so the check does not depend on the widget
                // class that shows the field.
                natureza = fieldByCaption(d->gbICMS, QStringLiteral("Natureza"))
                               ->property("text")
                               .toString();
                enquadramento = fieldByCaption(d->gbICMS, QStringLiteral("Enquadramento"))
                                    ->property("text")
                                    .toString();
                enquadramentoPis = fieldByCaption(d->gbPISCOFINS, QStringLiteral("Enquadramento"))
                                       ->property("text")
                                       .toString();
                expectLaidOut(d, d->objectName());
                // the entry date, which moves with the fixture's days, stays out of the images
                if (c.imagem) {
                    expectLooksLike(d->gbICMS, QStringLiteral("invoice/items"),
                                    QStringLiteral("regra_nao_localizada_icms"));
                    expectLooksLike(d->gbPISCOFINS, QStringLiteral("invoice/items"),
                                    QStringLiteral("regra_nao_localizada_piscofins"));
                }
                // Closes the dialog. The typing of the item is waiting for this inside the
                // material exit and goes on to the clearing afterwards.
                click(d->cxButton1);
            }});
    }
}

TEST_F(ItemRegrasReais, TheRuleViewShowsTheRulesTheItemTook)
{
    struct Case
    {
        const char *what;
        QStringList familias;
        // the first rows of each group's grid, "caption=value"
        const char *icms, *ipi, *pisCofins;
        bool imagem; // the view compared with its reference image
    };
    const Case cases[] = {
        {"every rule found",
         {"ICMS", "IPI", "PIS"},
         "Código Regra=7001 Código Categoria=1 Categoria=Compra",
         "Código Regra=7002 Código Categoria=1 Categoria=Compra",
         "Código Regra=7003 Código Categoria=1 Categoria=Compra",
         true},
        {"no rule: ids 0, empty grids", {}, "", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        configura(QStringLiteral("d"), c.familias);
        // the users and days of the rules fixed, so that the image does not move with them
        tests::adminExec(QStringLiteral(
            "UPDATE norva_fis.parametro_imp_ent_icms SET usuario_criacao = 'MARIA', "
            "data_criacao = '2026-01-05 08:30', data_inicial = '2026-01-01', aliquota = 12, "
            "natureza_estabelecimento = 2, enquadramento_estabelecimento = 2; "
            "UPDATE norva_fis.parametro_imp_ent_ipi SET usuario_criacao = 'MARIA', "
            "data_criacao = '2026-01-05 08:30'; "
            "UPDATE norva_fis.parametro_imp_ent_piscofins SET usuario_criacao = 'MARIA', "
            "data_criacao = '2026-01-05 08:30', aliquota_pis = 1.65, aliquota_cofins = 7.6"));
        QStringList grades;
        std::vector<Step> dialogo;
        // Without rules the material exit opens the missing-rule dialog while the item is typed,
        // and this step answers it. When every rule is found no dialog comes up, so the list stays
        // empty and inNewItem() types the item without waiting for a window.
        if (c.familias.isEmpty())
            dialogo.push_back([] {
                auto *d = activeDialog<TF_MsgRegraNaoLocalizada>();
                ASSERT_TRUE(d);
                click(d->cxButton1);
            });
        inNewItem(
            [&](EditorObservado &editor, db::Query &) {
                duringModal([&] { click(editor.btnVisualizaRegrasImpostos); }, {[&] {
                                auto *v =
                                    activeDialog<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>();
                                ASSERT_TRUE(v);
                                EXPECT_EQ(v->windowTitle(),
                                          QStringLiteral("Regras de Impostos de Entrada"));
                                // Takes the grids in the order of the expected values. At most
                                // three rows are read, as "caption=value", and an empty grid adds
                                // an empty text, so the list has three entries even when no rule
                                // was taken.
                                for (ui::DBGrid *g : {v->grdICMS, v->grdIPI, v->grdPISCOFINS}) {
                                    QStringList linhas;
                                    QAbstractItemModel *m = g->model();
                                    for (int r = 0; r < std::min(3, m->rowCount()); ++r)
                                        linhas << m->index(r, 0).data().toString() +
                                                      QLatin1Char('=') +
                                                      m->index(r, 1).data().toString();
                                    grades << linhas.join(QLatin1Char(' '));
                                    // each group shows its two columns whole
                                    EXPECT_FALSE(g->horizontalScrollBar()->isVisible())
                                        << g->objectName().toStdString();
                                }
                                expectLaidOut(v, v->objectName());
                                if (c.imagem)
                                    expectLooksLike(v, QStringLiteral("invoice/items"),
                                                    QStringLiteral("regras_imposto"));
                                click(v->B_Sair);
                            }});
            },
            dialogo);
        // The comparison happens outside the window step, so it also fails if the view never
        // opened: the list would then have no entries at all instead of three.
        EXPECT_EQ(grades, (QStringList{QString::fromUtf8(c.icms), QString::fromUtf8(c.ipi),
                                       QString::fromUtf8(c.pisCofins)}));
    }
}

TEST(ItemRegrasSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    // Takes the texts from the module's own list, so a statement added to allTexts() is covered
    // here without a change to this test. Texts kept out of that list are not.
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::regrassql::allTexts());
}

/// The classic editor on the stand-in header.
class ClassicRegras : public ScreenTest
{
};

TEST_F(ClassicRegras, TheClassicEditorHasNoRuleStep)
{
    // The base data has to be loaded before the fixture, whose updates act on rows that must
    // already exist.
    itemstest::loadItems();
    tests::adminExec(QString::fromUtf8(fixture));
    std::unique_ptr<db::Database> database = tests::openDatabase();
    itemstest::HeaderStandIn header;
    header.create();
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item> editor(
        ui::createForm<TF_Nota_Entrada_Detalhe_Item>(header, nullptr));
    header.openDocument(1);
    db::Query &q = *header.Q_Item_Entrada;
    RegrasRoteirizadas regras;
    // Every family has a full rule on offer. If this editor did take a rule step, the log and the
    // rule id in the row would show it; with empty answers a silent pass would prove less.
    regras.icms = regraICMS;
    regras.ipi = regraIPI;
    regras.pisCofins = regraPisCofins;
    editor->regrasImpostoEntrada = &regras;
    duringModal([&] { editor->NovoRegistro(&q); }, {[&] {
                    // The item and document keys are set by hand before the material is typed. The
                    // item key 960 is arbitrary to the checks below, which look at the log and the
                    // rule id.
                    q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).setAsFloat(960);
                    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(1);

                    EXPECT_TRUE(ItemRegras::saiDoMaterial(*editor)) << "the exit reaches its tail";

                    // The log must be empty, without even a "switch" entry. That is stricter than
                    // finding the rules off, since the switch is logged before it decides
                    // anything.
                    EXPECT_EQ(regras.log.join(QLatin1Char(' ')), QString());
                    EXPECT_TRUE(
                        q.fieldByName(QStringLiteral("ID_PARAMETRO_IMP_ENT_ICMS")).isNull());
                    q.cancel();
                    q.cancelUpdates();
                    click(editor->B_Sair);
                }});
}

} // namespace
