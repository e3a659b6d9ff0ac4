// The payables of a document on the unified header, driven by the buttons of its "Títulos a
// Pagar" box: the freight instalments of a carrier's rule, the refusals before any title, the
// removal of created, advance and carrier titles, the advance-title picker and the buttons'
// states. Rows are written in the database and read back from it.
#include "novotitulo.h"
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/titulopagarhost.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/titulopagarfactory.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include <optional>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, supplier 10 of entity 1110, category 1) at a total of 1000 with a
// withheld tax of 10 that counts in the payables; the category's species 10 is the user's, who
// sees every user's titles; the freight closing is on.
const QString kDocumento = QStringLiteral(R"SQL(
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 31;
DELETE FROM norva_ven.transp_parametros_parcelas WHERE id_transp_parametros_regras = 5;
DELETE FROM norva_ven.relacionamento_entidade;
DELETE FROM norva_ven.tipo_entidade;
DELETE FROM norva_mat.vencimentos_nota WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_fin.custo_titulo_pagar;
DELETE FROM norva_mat.pagamento_compra;
DELETE FROM norva_mat.forma_pagamento;
DELETE FROM norva_mat.ordem_compra_entregue WHERE sequencial_nota_entrada = 1;
UPDATE norva_fin.parametros SET dias_minimo_vencimento = NULL WHERE codigo_empresa = 1;
UPDATE norva.config_norva SET insere_titulo_automatico_nf = 0;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 1 OR sequencial_titulo_pagar BETWEEN 8800 AND 8899;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 6300 AND 6339;
UPDATE norva.config_norva SET utiliza_fechamento_fin_frete = 1, data_sistema_custo_ne = NULL;
UPDATE norva_mat.nota_entrada SET valor_total = 1000, total_produtos = 1000, descontos = 0,
       despesas_acessorias = 0, valor_servico = 0, numero_complemento = NULL,
       codigo_fornecedor = 10, codigo_cliente = NULL
 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET frete = 1, sequencial_especie_titulo = 10,
       credito_icms_ativo_permanente = 0 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (10, 'DUP', 'DUPLICATA'), (13, 'REC', 'RECIBO') ON CONFLICT DO NOTHING;
INSERT INTO norva_fin.especie_titulo_usuario (id_especie_titulo, usuario) VALUES (10, '{USER}')
    ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, complemento_titulo, sequencial_especie_default)
VALUES (1, '/F', 10) ON CONFLICT (codigo_empresa) DO UPDATE SET complemento_titulo = '/F',
       sequencial_especie_default = 10;
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, gera_titulo_pagar,
       considera_valor_financeiro)
VALUES (77, 'INSS RETIDO', 1, 0, 0) ON CONFLICT (codigo_tipo_imposto) DO UPDATE SET retencao_fonte = 1,
       gera_titulo_pagar = 0;
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, imposto_creditado)
VALUES (901, 1, 77, 10);
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 881;
INSERT INTO norva_rh.funcionario (codigo_funcionario, username, visualizar_titulo_pagar)
VALUES (881, '{LOGIN}', 1);
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL");

// Supplier 10's entity as a carrier with freight rule 5 (its instalments are the case's).
const char *const kTransportadora = R"SQL(
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade,
       id_transp_parametros_regras)
VALUES (31, 'D''AVILA CARNES LTDA', 1110, 5);
)SQL";

/// The headers a case runs on.
enum class Only { Both, Unified, Classic };
bool runsOn(Only only, browse::Generation g)
{
    return only == Only::Both || (only == Only::Classic) == (g == browse::Generation::Classic);
}

class Titulos : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        payables::registerTituloPagar();
        m_usuario = UsuarioAtual().trimmed().toUpper();
    }
    void fixture(const QString &more = {})
    {
        tests::adminExec(QString(kDocumento + more)
                             .replace(QStringLiteral("{USER}"), m_usuario)
                             .replace(QStringLiteral("{LOGIN}"), UsuarioAtual().trimmed()));
    }
    /// Document 1's titles as "value/days after the entry/approval" in due-date order.
    QString titulos()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(t.valor || '/' || "
                         "EXTRACT(DAY FROM t.data_vencimento - n.data_entrada) || '/' || "
                         "coalesce(t.situacao_aprovacao, '-'), ' ' ORDER BY t.data_vencimento, "
                         "t.sequencial_titulo_pagar) FROM norva_fin.titulo_pagar t JOIN "
                         "norva_mat.nota_entrada n ON n.sequencial_nota_entrada = "
                         "t.sequencial_nota_entrada WHERE n.sequencial_nota_entrada = 1"))
            .toString();
    }
    void abreTitulos() { clickTab(rooms().TabSheetCusto); }
    /// "Adiciona" on document key: its new title's editor shows the due date days after the
    /// entry (-1: none) with the header's flag insere; left without saving, no title is stored.
    void dueDateInEditor(double key, const char *insere, int dias)
    {
        const QDate entrada =
            value(QStringLiteral("SELECT data_entrada FROM norva_mat.nota_entrada WHERE "
                                 "sequencial_nota_entrada = %1")
                      .arg(key))
                .toDateTime()
                .date();
        alter(key, {[&] {
                  abreTitulos();
                  duringModal(
                      [&] { click(rooms().b_add_vencimento); }, {[&] {
                          EXPECT_EQ(rooms().InsereDataVencimentoTitulo,
                                    QString::fromLatin1(insere));
                          const QVariant vencimento =
                              F_Titulo_Pagar->Q_TituloPagar
                                  ->fieldByName(QStringLiteral("DATA_VENCIMENTO"))
                                  .value();
                          if (dias < 0)
                              EXPECT_TRUE(vencimento.isNull());
                          else
                              EXPECT_EQ(vencimento.toDateTime().date(), entrada.addDays(dias));
                          dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                                  QStringLiteral("Dados alterados. Deseja "
                                                                 "gravar o registro?"));
                          click(F_Titulo_Pagar_Detalhe->B_Sair);
                      }});
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                       "sequencial_nota_entrada = %1")
                            .arg(key))
                      .toInt(),
                  0);
    }
    QString m_usuario;
    /// What a delete leaves: the titles of document 1 or linked to it by a due date ("key:origin"),
    /// its due-date links, and the withheld-tax updates called.
    QString deixa()
    {
        return value(QStringLiteral(
                         "SELECT concat_ws(' | ', (SELECT string_agg(t.sequencial_titulo_pagar "
                         "|| ':' || t.origem, ' ' ORDER BY t.sequencial_titulo_pagar) FROM "
                         "norva_fin.titulo_pagar t WHERE t.sequencial_nota_entrada = 1 OR EXISTS "
                         "(SELECT 1 FROM norva_mat.vencimentos_nota v WHERE "
                         "v.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND "
                         "v.sequencial_nota_entrada = 1)), (SELECT string_agg('vn' || "
                         "sequencial_titulo_pagar, ' ') FROM norva_mat.vencimentos_nota WHERE "
                         "sequencial_nota_entrada = 1))"))
                   .toString() +
               QLatin1Char('\n') +
               calls(QStringLiteral("pkg_titulo_pagar.atualizaimpostotitulodatapgto"));
    }
};

/// The payables' cases on the header of each generation.
class TitulosDe : public Titulos, public ::testing::WithParamInterface<browse::Generation>
{
};

// The carrier's rule makes one title per instalment in one unit, on either header: the withheld
// 10 comes off the remainder once (the shares are of 990, the last takes the rest), only the
// first of several instalments is approved at once under criterion "S", a rule whose
// percentages miss 100 still ends at 990, and a failure at any instalment leaves none.
TEST_P(TitulosDe, FreightInstalmentsOfTheCarrierRule)
{
    const char *const semRetencao =
        "DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_tributacao_entrada = 901;";
    const struct
    {
        const char *name;
        const char *regra; // instalments of rule 5: (number, percent, days, criterion)
        const char *falha; // message of a failing distribution, or none
        const char *titulos;
        const char *sql = ""; // after the fixture
    } cases[] = {
        {"30/30/40 approving the first", "(1, 30, 30, 'S'), (2, 30, 60, 'S'), (3, 40, 90, 'S')",
         nullptr, "297.00/30/A 297.00/60/- 396.00/90/-"},
        {"every instalment approved later", "(1, 30, 30, 'T'), (2, 30, 60, 'T'), (3, 40, 90, 'T')",
         nullptr, "297.00/30/- 297.00/60/- 396.00/90/-"},
        {"percentages short of 100", "(1, 20, 10, NULL), (2, 30, 20, NULL), (3, 40, 30, NULL)",
         nullptr, "198.00/10/- 297.00/20/- 495.00/30/-"},
        {"a single instalment is not approved at once", "(1, 100, 15, 'S')", nullptr,
         "990.00/15/-"},
        {"a failing instalment leaves none", "(1, 30, 30, 'S'), (2, 30, 60, 'S'), (3, 40, 90, 'S')",
         "Centro de custo indisponível", ""},
        {"30/30/40 of 1000 without withheld taxes",
         "(1, 30, 30, 'S'), (2, 30, 60, 'S'), (3, 40, 90, 'S')", nullptr,
         "300.00/30/A 300.00/60/- 400.00/90/-", semRetencao},
        {"the last instalment takes the rounding",
         "(1, 30, 30, 'T'), (2, 30, 60, 'T'), (3, 40, 90, 'T')", nullptr,
         "300.00/30/- 300.00/60/- 400.01/90/-",
         "DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_tributacao_entrada = 901;"
         "UPDATE norva_mat.nota_entrada SET valor_total = 1000.01, total_produtos = 1000.01 "
         "WHERE sequencial_nota_entrada = 1;"},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(kTransportadora) +
                QStringLiteral("INSERT INTO norva_ven.transp_parametros_parcelas "
                               "(id_transp_parametros_regras, numero, percentual, "
                               "dias_vencimento, criterio_aprovacao_parcelas) SELECT 5, * FROM "
                               "(VALUES %1) v;")
                    .arg(QString::fromLatin1(c.regra)) +
                QString::fromUtf8(c.sql));
        if (c.falha)
            tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) "
                                            "VALUES ('pkg_nota_entrada_custo.gera_custo_titulo_"
                                            "pagar', '%1')")
                                 .arg(QString::fromUtf8(c.falha)));
        listCompany(1, g);
        alter(1, {[&] {
                  abreTitulos();
                  if (c.falha)
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                              QString::fromUtf8(c.falha));
                  click(rooms().b_add_vencimento);
                  dialogs().verifyAllShown();
                  // the grid reads the stored titles again
                  EXPECT_EQ(rooms().Q_Titulo_Pagar->rowCount(),
                            QString::fromUtf8(c.titulos)
                                .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                .size());
              }});
        EXPECT_EQ(titulos(), QString::fromUtf8(c.titulos));
        if (!c.falha) {
            EXPECT_EQ(value(QStringLiteral("SELECT string_agg(DISTINCT numero_titulo, ' ') FROM "
                                           "norva_fin.titulo_pagar WHERE "
                                           "sequencial_nota_entrada = 1"))
                          .toString(),
                      QStringLiteral("120/F"));
        }
    }
}

// Before any title, on either header: the amounts already linked and the withheld taxes decide
// whether a title is made, and withheld taxes without their title parameters are named. No
// title is written.
TEST_P(TitulosDe, NothingToAdd)
{
    const char *const semParametros =
        "UPDATE norva_fis.tipo_imposto SET gera_titulo_pagar = 1 WHERE codigo_tipo_imposto = 77;"
        "DELETE FROM norva_fis.tipo_imposto_titulo WHERE codigo_tipo_imposto = 77;";
    const struct
    {
        const char *name;
        Only only;
        const char *sql;     // after the fixture
        const char *warning; // none: no message
    } cases[] = {
        {"a zero total with nothing linked", Only::Both,
         "UPDATE norva_mat.nota_entrada SET valor_total = 0, total_produtos = 0 WHERE "
         "sequencial_nota_entrada = 1;",
         "Atenção! Não é possível adicionar título, pois o valor total da nota é igual a zero!"},
        {"linked amount equal to the total", Only::Both,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento) VALUES (8801, 1, 10, 1000, 'D', "
         "current_date); INSERT INTO norva_mat.vencimentos_nota VALUES (1, 8801, 1000);",
         nullptr},
        {"linked amount above the total", Only::Both,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento) VALUES (8801, 1, 10, 1200, 'D', "
         "current_date); INSERT INTO norva_mat.vencimentos_nota VALUES (1, 8801, 1200);",
         "Atenção! Não é possível adicionar título, pois a somatória dos títulos é superior ao "
         "valor total da nota!"},
        {"withheld taxes equal to the remainder", Only::Both,
         "UPDATE norva_mat.tributacao_entrada SET imposto_creditado = 1000 WHERE "
         "sequencial_tributacao_entrada = 901;",
         nullptr},
        {"withheld taxes without their title parameters", Only::Unified, semParametros,
         "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo "
         "Imposto!\nTipo Imposto: \n77-INSS RETIDO"},
        {"withheld taxes without their title parameters", Only::Classic, semParametros,
         "Configure os parâmetros para Geração do Título a Pagar Em Detalhes do Cadastro Tipo "
         "Imposto!\rTipo Imposto: \r77-INSS RETIDO"},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        if (!runsOn(c.only, g))
            continue;
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(c.sql));
        listCompany(1, g);
        alter(1, {[&] {
                  abreTitulos();
                  if (c.warning)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.warning));
                  click(rooms().b_add_vencimento);
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toInt(),
                  0);
    }
}

// Titles of document 1 for the removals: 8801 (company 2, due first) and 8802 (company 1)
// created by the document, 8803 an advance title allotted to it, 8804 of a species the user may
// not use.
const char *const kTitulosDaNota = R"SQL(
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
       codigo_fornecedor, sequencial_especie_titulo, codigo_indice, numero_titulo, origem,
       data_emissao, data_vencimento, valor, sequencial_nota_entrada, situacao_aprovacao)
VALUES (8801, 2, 2, 10, 10, 1, '8801', 'M', current_date, current_date + 10, 400, 1, 'N'),
       (8802, 1, 1, 10, 10, 1, '8802', 'M', current_date, current_date + 20, 300, 1, 'N'),
       (8803, 1, 1, 10, 10, 1, '8803', 'A', current_date, current_date + 30, 500, NULL, 'N'),
       (8804, 1, 1, 10, 13, 1, '8804', 'M', current_date, current_date + 40, 100, 1, 'N');
INSERT INTO norva_mat.vencimentos_nota VALUES (1, 8803, 200);
)SQL";

using Exclusao = Titulos;

// "Exclui" on the current title, on either header: a created title goes after the record
// question, and the withheld-tax titles are updated with the removed title's company (2, not that
// of the title current next), also after a No; a title the user may not see is left, and only the
// classic header updates its withheld-tax titles all the same; an advance title is unlinked
// after its own question, on the classic header at once; under a carrier rule every title goes
// without a question.
TEST_P(TitulosDe, RemovingATitle)
{
    const char *const todos = "8801:M 8802:M 8803:A 8804:M | vn8803\n";
    const struct
    {
        const char *name;
        Only only;
        const char *sql;  // after the fixture
        int titulo;       // the current title
        MessageKind kind; // the question or information shown
        const char *text;
        ModalResult answer;
        QString leaves;
    } cases[] = {
        {"a created title, Yes", Only::Both, "", 8801, MessageKind::Confirmation,
         "Deseja excluir registro?", ModalResult::Yes,
         QStringLiteral("8802:M 8803:A 8804:M | vn8803\n"
                        "pkg_titulo_pagar.atualizaimpostotitulodatapgto(1, null, 2)")},
        {"a created title, No", Only::Both, "", 8801, MessageKind::Confirmation,
         "Deseja excluir registro?", ModalResult::No,
         QLatin1String(todos) +
             QStringLiteral("pkg_titulo_pagar.atualizaimpostotitulodatapgto(1, null, 2)")},
        {"a title the user may not see", Only::Unified, "", 8804, MessageKind::Information,
         "Usuário não possui direitos para excluir este vencimento !", ModalResult::Ok,
         QLatin1String(todos)},
        {"a title the user may not see", Only::Classic, "", 8804, MessageKind::Information,
         "Usuário não possui direitos para excluir este vencimento !", ModalResult::Ok,
         QLatin1String(todos) +
             QStringLiteral("pkg_titulo_pagar.atualizaimpostotitulodatapgto(1, null, 1)")},
        {"an advance title, No", Only::Unified, "", 8803, MessageKind::Confirmation,
         "Deseja DESVINCULAR o título de adiantamento da Nota?", ModalResult::No,
         QLatin1String(todos)},
        {"an advance title, Yes", Only::Unified, "", 8803, MessageKind::Confirmation,
         "Deseja DESVINCULAR o título de adiantamento da Nota?", ModalResult::Yes,
         QStringLiteral("8801:M 8802:M 8804:M\n")},
        {"an advance title", Only::Classic, "", 8803, MessageKind::Plain, nullptr, ModalResult::Ok,
         QStringLiteral("8801:M 8802:M 8804:M\n")},
        {"under a carrier rule", Only::Both,
         "INSERT INTO norva_ven.transportadora (sequencial_transportadora, id_entidade, "
         "id_transp_parametros_regras) VALUES (31, 1110, 5);"
         "INSERT INTO norva_ven.transp_parametros_parcelas VALUES (5, 1, 100, 10, 'T');",
         8802, MessageKind::Plain, nullptr, ModalResult::Ok, QStringLiteral("\n")},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        if (!runsOn(c.only, g))
            continue;
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(kTitulosDaNota) + QString::fromUtf8(c.sql));
        listCompany(1, g);
        alter(1, {[&] {
                  abreTitulos();
                  ASSERT_TRUE(rooms().Q_Titulo_Pagar->locate(
                      QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), c.titulo));
                  if (c.text)
                      dialogs().expectMessage(c.kind, c.answer, QString::fromUtf8(c.text));
                  click(rooms().b_exclui_vencimento);
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(deixa(), c.leaves);
    }
}

// A title locks the identifying fields as an item does; removing the last one frees them again.
TEST_F(Exclusao, TheLastTitleLocksAndItsRemovalFreesTheIdentifyingFields)
{
    fixture(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_empresa_local, codigo_fornecedor, sequencial_especie_titulo, codigo_indice, "
        "numero_titulo, origem, data_emissao, data_vencimento, valor, sequencial_nota_entrada, "
        "situacao_aprovacao) VALUES (8802, 1, 1, 10, 10, 1, '8802', 'M', current_date, "
        "current_date + 20, 300, 1, 'N');"));
    auto campos = [this] {
        QStringList s;
        for (QWidget *w : std::initializer_list<QWidget *>{e->DBEdit3, e->DBEdit2, e->DBDateEdit1,
                                                           e->dbDataEmissao}) {
            const bool livre = w->isEnabled() && !ui::control(w)->isReadOnly();
            s << w->objectName() + QLatin1Char('=') + QLatin1String(livre ? "edit" : "locked");
        }
        return s.join(QLatin1Char(' '));
    };
    QStringList seen;
    listCompany(1);
    alter(1, {[&] {
              seen << campos();
              abreTitulos();
              dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                      QStringLiteral("Deseja excluir registro?"));
              click(e->b_exclui_vencimento);
              dialogs().verifyAllShown();
              seen << campos();
          }});
    EXPECT_EQ(
        seen.join(QLatin1Char('\n')),
        QStringLiteral("DBEdit3=locked DBEdit2=locked DBDateEdit1=locked dbDataEmissao=locked\n"
                       "DBEdit3=edit DBEdit2=edit DBDateEdit1=edit dbDataEmissao=edit"));
}

// "Modifica" on a title of a species the user may not use tells him so and changes nothing.
TEST_F(Exclusao, ModifyingATitleTheUserMayNotSee)
{
    fixture(QString::fromUtf8(kTitulosDaNota));
    listCompany(1);
    alter(1, {[&] {
              abreTitulos();
              ASSERT_TRUE(
                  e->Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 8804));
              dialogs().expectMessage(
                  MessageKind::Information, ModalResult::Ok,
                  QStringLiteral("Usuário não possui direitos para alterar este vencimento !"));
              doubleClick(e->view_Titulo_Pagar->tableView()->viewport(),
                          e->view_Titulo_Pagar->tableView()
                              ->visualRect(e->view_Titulo_Pagar->tableView()->model()->index(
                                  e->Q_Titulo_Pagar->recNo() - 1, 0))
                              .center());
              dialogs().verifyAllShown();
          }});
    EXPECT_EQ(deixa(), QStringLiteral("8801:M 8802:M 8803:A 8804:M | vn8803\n"));
}

// "Modifica" opens the current title in its editor, on either header; a value typed there and
// saved is the title's, the box shows it, and what the editor does not show (the ledger account,
// the bank's number, the cost object) is stored as it was.
TEST_P(TitulosDe, ModifyingATitleThroughItsEditor)
{
    fixture(QString::fromUtf8(kTitulosDaNota) +
            QStringLiteral("UPDATE norva_fin.titulo_pagar SET codigo_empenho = 9010, "
                           "numero_titulo_banco = '341-9011', codigo_objeto_custo = 9012 WHERE "
                           "sequencial_titulo_pagar = 8802;"));
    listCompany(1, GetParam());
    bool aberto = true;
    alter(1, {[&] {
              abreTitulos();
              ASSERT_TRUE(
                  rooms().Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 8802));
              duringModal([&] { click(rooms().b_modifica_vencimento); }, {[&] {
                              ASSERT_TRUE(F_Titulo_Pagar_Detalhe);
                              retype(F_Titulo_Pagar_Detalhe->DBEdit7, QStringLiteral("350"));
                              click(F_Titulo_Pagar_Detalhe->B_Grava);
                              aberto = F_Titulo_Pagar_Detalhe->isVisible();
                              if (aberto)
                                  F_Titulo_Pagar_Detalhe->close();
                          }});
              dialogs().verifyAllShown();
              EXPECT_FALSE(aberto);
              ASSERT_TRUE(
                  rooms().Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 8802));
              EXPECT_EQ(
                  rooms().Q_Titulo_Pagar->fieldByName(QStringLiteral("VALOR_TITULO")).asFloat(),
                  350.0);
          }});
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', valor, codigo_empenho, "
                                   "numero_titulo_banco, codigo_objeto_custo) FROM "
                                   "norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 8802"))
                  .toString(),
              QStringLiteral("350.00/9010/341-9011/9012"));
    EXPECT_EQ(deixa(), QStringLiteral("8801:M 8802:M 8803:A 8804:M | vn8803\n"));
}

// The list's own update object, on either header (no action of the header posts there, so the
// rows are posted here): an inserted row stores the ledger account of the delivered order's
// request, the bank's number and the cost object with the rest, and a change of each is stored.
TEST_P(TitulosDe, TheListsUpdateObjectStoresTheTitlesColumns)
{
    fixture(QStringLiteral(
        "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND "
        "numero_ordem_compra = 9001;"
        "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
        "codigo_fornecedor, codigo_empenho, valor_total) VALUES (2026, 9001, 10, 9002, 600);"
        "INSERT INTO norva_mat.ordem_compra_entregue VALUES (1, 1, 2026, 9001);"));
    listCompany(1, GetParam());
    auto guardado = [this](const QVariant &chave) {
        return value(QStringLiteral("SELECT concat_ws('/', numero_titulo, valor, origem, "
                                    "valor_pago, sequencial_nota_entrada, codigo_empenho, "
                                    "numero_titulo_banco, codigo_objeto_custo) FROM "
                                    "norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                         .arg(chave.toString()))
            .toString();
    };
    QStringList seen;
    alter(1, {[&] {
              abreTitulos();
              db::Query &q = *rooms().Q_Titulo_Pagar;
              q.insert();
              const QVariant chave =
                  q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
              q.fieldByName(QStringLiteral("DATA_VENCIMENTO"))
                  .setValue(q.fieldByName(QStringLiteral("DATA_EMISSAO")).value());
              q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setAsFloat(9003);
              q.post();
              q.applyUpdates();
              q.commitUpdates();
              seen << guardado(chave);
              ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave));
              q.edit();
              q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(9004);
              q.fieldByName(QStringLiteral("NUMERO_TITULO_BANCO"))
                  .setAsString(QStringLiteral("341-9005"));
              q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO")).setAsFloat(9006);
              q.post();
              q.applyUpdates();
              q.commitUpdates();
              seen << guardado(chave);
          }});
    EXPECT_EQ(seen.join(QLatin1Char('\n')),
              QStringLiteral("120/1000.00/M/0.00/1/9002/120/9003\n"
                             "120/1000.00/M/0.00/1/9004/341-9005/9006"));
}

// The box's buttons follow the current title: a withheld-tax title is not removed here, and a
// category that credits ICMS on fixed assets keeps modify and remove off; the menu's Ctrl+Del
// does nothing while remove is off.
TEST_F(Titulos, ButtonsFollowTheCurrentTitle)
{
    const struct
    {
        const char *name;
        int ativoPermanente;
        const char *tributacao; // the title's tax line
        bool modifica;
        bool exclui;
    } cases[] = {
        {"a title", 0, "NULL", true, true},
        {"a withheld-tax title", 0, "901", true, false},
        {"fixed-asset ICMS credit", 1, "NULL", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                               "credito_icms_ativo_permanente = %1 WHERE "
                               "sequencial_categoria_entrada = 1;"
                               "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, "
                               "codigo_empresa, codigo_fornecedor, sequencial_especie_titulo, "
                               "origem, data_vencimento, valor, sequencial_nota_entrada, "
                               "sequencial_tributacao_entrada) VALUES (8800, 1, 10, 10, 'M', "
                               "current_date, 500, 1, NULL), (8801, 1, 10, 10, 'M', "
                               "current_date + 1, 490, 1, %2);")
                    .arg(c.ativoPermanente)
                    .arg(QString::fromLatin1(c.tributacao)));
        listCompany(1);
        alter(1, {[&] {
                  abreTitulos();
                  // the second row of the grid, as the user moves to it
                  e->view_Titulo_Pagar->setFocusedRecordIndex(1);
                  ASSERT_EQ(
                      e->Q_Titulo_Pagar->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
                          .asInteger(),
                      8801);
                  EXPECT_EQ(ui::ownEnabled(e->b_modifica_vencimento), c.modifica);
                  EXPECT_EQ(ui::ownEnabled(e->b_exclui_vencimento), c.exclui);
                  if (!c.exclui)
                      click(e->Exclui2);
              }});
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                       "sequencial_titulo_pagar = 8801"))
                      .toInt(),
                  1);
    }
}

// On the financial tab the category rules the box: titles required by hand only elsewhere (2)
// switch all three buttons off; an expense-contract category only lets its titles be modified.
TEST_F(Titulos, CategoryRulesTheButtonsOnTheFinancialTab)
{
    const struct
    {
        const char *name;
        int obrigatorio;
        int contrato;
        bool comTitulo;
        bool adiciona, modifica, exclui;
    } cases[] = {
        {"titles not made here", 2, 0, true, false, false, false},
        {"expense contract with a title", 0, 1, true, false, true, false},
        {"expense contract without titles", 0, 1, false, false, false, false},
        {"another category", 0, 0, true, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                               "obrigatorio_titulo_pagar = %1, contrato_despesa = %2 WHERE "
                               "sequencial_categoria_entrada = 1;")
                    .arg(c.obrigatorio)
                    .arg(c.contrato) +
                (c.comTitulo ? QStringLiteral(
                                   "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, "
                                   "codigo_empresa, codigo_fornecedor, sequencial_especie_titulo, "
                                   "origem, data_vencimento, valor, sequencial_nota_entrada) "
                                   "VALUES (8800, 1, 10, 10, 'M', current_date, 990, 1);")
                             : QString()));
        listCompany(1);
        alter(1, {[&] {
                  abreTitulos();
                  EXPECT_EQ(ui::ownEnabled(e->b_add_vencimento), c.adiciona);
                  EXPECT_EQ(ui::ownEnabled(e->b_modifica_vencimento), c.modifica);
                  EXPECT_EQ(ui::ownEnabled(e->b_exclui_vencimento), c.exclui);
              }});
    }
}

// An advance title of the supplier's tax id for the company is offered before the titles are
// made; the one the user selects is linked to the document and the grid lists it.
TEST_F(Titulos, AdvanceTitlePickerLinksTheSelectedTitle)
{
    fixture(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_fornecedor, sequencial_especie_titulo, numero_titulo, origem, data_vencimento, "
        "valor, data_baixa) VALUES (8805, 1, 10, 10, 'AD-1', 'A', current_date + 5, 250, "
        "current_date), (8806, 1, 10, 10, 'AD-2', 'A', current_date + 6, 80, current_date), "
        "(8807, 2, 10, 10, 'AD-3', 'A', current_date, 50, current_date);"
        "INSERT INTO norva_ven.transportadora (sequencial_transportadora, id_entidade, "
        "id_transp_parametros_regras) VALUES (31, 1110, 5);"
        "INSERT INTO norva_ven.transp_parametros_parcelas VALUES (5, 1, 100, 10, 'T');"));
    listCompany(1);
    alter(
        1, {[&] {
            abreTitulos();
            duringModal([&] { click(e->b_add_vencimento); }, {[&] {
                            auto *picker = F_Nota_Entrada_Detalhe_Titulo_Adiantamento;
                            ASSERT_NE(picker, nullptr);
                            // company 2's title is not offered
                            ASSERT_EQ(picker->Q_Titulo_Adiantamento->rowCount(), 2);
                            ui::DBGrid *grid = picker->DBGrid1;
                            const QRect cell = grid->visualRect(grid->model()->index(1, 0));
                            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                            click(picker->SpeedButton1);
                            click(picker->B_Sair);
                        }});
            EXPECT_TRUE(e->Q_Titulo_Pagar->locate(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 8806));
        }});
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(sequencial_titulo_pagar || ':' || "
                                   "coalesce(CAST(sequencial_nota_entrada AS varchar), '-'), ' ' "
                                   "ORDER BY sequencial_titulo_pagar) FROM norva_fin.titulo_pagar "
                                   "WHERE sequencial_titulo_pagar IN (8805, 8806, 8807)"))
                  .toString(),
              QStringLiteral("8805:- 8806:1 8807:-"));
}

// The new title's due date through the payables host: a delivered order's payment term later
// than the company's minimum days wins, an earlier one keeps the minimum-days date, and either
// way the editor keeps the date ("S"); without orders the editor clears the date for the user.
TEST_P(TitulosDe, DueDateOfANewTitleFromTheOrders)
{
    const struct
    {
        const char *name;
        const char *sql; // after the fixture
        const char *insere;
        int dias; // the due date's days after the entry; -1: cleared
    } cases[] = {
        {"an order's term later than the minimum days",
         "INSERT INTO norva_mat.ordem_compra_entregue VALUES (1, 1, 2026, 77);"
         "INSERT INTO norva_mat.forma_pagamento VALUES (3, '40 dias', 40);"
         "INSERT INTO norva_mat.pagamento_compra VALUES (1, 2026, 12, 10, 3, current_date);",
         "S", 40},
        {"an order's term earlier than the minimum days",
         "INSERT INTO norva_mat.ordem_compra_entregue VALUES (1, 1, 2026, 77);"
         "INSERT INTO norva_mat.forma_pagamento VALUES (3, '5 dias', 5);"
         "INSERT INTO norva_mat.pagamento_compra VALUES (1, 2026, 12, 10, 3, current_date);",
         "S", 10},
        {"no order", "", "", -1},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral(
                    "UPDATE norva.config_norva SET insere_titulo_automatico_nf = 0;"
                    "DELETE FROM norva_mat.ordem_compra_entregue WHERE sequencial_nota_entrada = 1;"
                    "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND "
                    "numero_ordem_compra = 77;"
                    "DELETE FROM norva_mat.pagamento_compra; DELETE FROM norva_mat.forma_pagamento;"
                    "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
                    "codigo_fornecedor, valor_total, ano_processo, numero_processo) VALUES "
                    "(2026, 77, 10, 600, 2026, 12);"
                    "INSERT INTO norva_fin.parametros (codigo_empresa, dias_minimo_vencimento) "
                    "VALUES (1, 10) ON CONFLICT (codigo_empresa) DO UPDATE SET "
                    "dias_minimo_vencimento = 10;"
                    "UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada WHERE "
                    "sequencial_nota_entrada = 1;") +
                QString::fromUtf8(c.sql));
        listCompany(1, g);
        dueDateInEditor(1, c.insere, c.dias);
    }
}

// "Adiciona" opens the new title of the remainder in its editor with the header's number,
// supplier and due date; saving it there stores it for the document, and the box lists it.
TEST_F(Titulos, AddingATitleThroughItsEditor)
{
    fixture(QStringLiteral(
        "UPDATE norva.config_norva SET insere_titulo_automatico_nf = 0;"
        "INSERT INTO norva_fin.parametros (codigo_empresa, dias_minimo_vencimento) VALUES (1, 10) "
        "ON CONFLICT (codigo_empresa) DO UPDATE SET dias_minimo_vencimento = 10;"));
    listCompany(1);
    alter(1, {[&] {
              abreTitulos();
              EXPECT_TRUE(gravaNovoTitulo(*e));
              dialogs().verifyAllShown();
              EXPECT_EQ(e->Q_Titulo_Pagar->rowCount(), 1);
          }});
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                   "sequencial_nota_entrada = 1 AND codigo_fornecedor = 10"))
                  .toInt(),
              1);
}

// With automatic titles on, the new title of the remainder (990) is stored before its editor
// opens with one distribution: the rows its post's regeneration wrote from the document's cost
// lines, or else one row of the document's first order (600 of 1000, 594.00). Leaving the editor
// without saving takes the title and its rows away again.
TEST_P(TitulosDe, AutomaticTitleLeftUnsavedLeavesNothing)
{
    const struct
    {
        const char *name;
        bool regenera; // the post's regeneration writes the cost lines' rows
        const char *distribuicao;
    } cases[] = {
        {"no regeneration rows: the order's row", false, "M:5/9/594.00"},
        {"regenerated rows only", true, "A:6/8/990.00"},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral(
            "UPDATE norva.config_norva SET insere_titulo_automatico_nf = 1, "
            "data_sistema_custo_ne = current_date - 400;"
            "UPDATE norva_fis.empresa SET codigo_objeto_custo = 9 WHERE codigo_empresa = 1;"
            "DELETE FROM norva_mat.ordem_compra_entregue WHERE sequencial_nota_entrada = 1;"
            "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND "
            "numero_ordem_compra = 77;"
            "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
            "codigo_fornecedor, codigo_empenho, valor_total, codigo_indice) VALUES (2026, 77, 10, "
            "5, 600, 1);"
            "INSERT INTO norva_mat.ordem_compra_entregue VALUES (1, 1, 2026, 77);"
            "DELETE FROM norva_mat.nota_entrada_custo WHERE sequencial_nota_entrada = 1;"
            // the commitments the rows name, so that the editor's distribution list shows them
            "INSERT INTO norva_ger.empenho (codigo_empenho, descricao) VALUES (5, 'EMPENHO 5'), "
            "(6, 'EMPENHO 6') ON CONFLICT (codigo_empenho) DO NOTHING;"));
        // the editor's own regeneration finds the document's cost lines only when it should
        if (c.regenera)
            tests::adminExec(QStringLiteral("INSERT INTO norva_mat.nota_entrada_custo "
                                            "(id_nota_entrada_custo, sequencial_nota_entrada, "
                                            "codigo_objeto_custo, codigo_empenho, valor) VALUES "
                                            "(71, 1, 8, 6, 1000);"));
        listCompany(1, g);
        const header::TituloPagarFactory original = header::detail::tituloPagarFactory();
        db::Database &sessao = m_data->notaEntrada().database();
        header::registerTituloPagarFactory([&, original](QWidget *owner) {
            header::TituloPagarHost *host = original(owner);
            if (c.regenera)
                F_Titulo_Pagar_Detalhe->geraCusto = [host, &sessao] {
                    sessao.exec(QStringLiteral("CALL pkg_nota_entrada_custo.gera_custo_titulo_"
                                               "pagar(1, CAST(:t AS NUMERIC))"),
                                {{QStringLiteral("t"),
                                  host->tituloPagar()
                                      ->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
                                      .value()}});
                };
            return host;
        });
        alter(1, {[&] {
                  abreTitulos();
                  duringModal(
                      [&] { click(rooms().b_add_vencimento); }, {[&] {
                          EXPECT_EQ(value(QStringLiteral(
                                              "SELECT string_agg(c.origem || ':' || "
                                              "c.codigo_empenho || '/' || c.codigo_objeto_custo "
                                              "|| '/' || c.valor, ' ') FROM "
                                              "norva_fin.custo_titulo_pagar c JOIN "
                                              "norva_fin.titulo_pagar t ON "
                                              "t.sequencial_titulo_pagar = "
                                              "c.sequencial_titulo_pagar WHERE "
                                              "t.sequencial_nota_entrada = 1 AND t.valor = 990"))
                                        .toString(),
                                    QString::fromUtf8(c.distribuicao));
                          dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                                  QStringLiteral("Dados alterados. Deseja "
                                                                 "gravar o registro?"));
                          click(F_Titulo_Pagar_Detalhe->B_Sair);
                      }});
                  dialogs().verifyAllShown();
              }});
        header::registerTituloPagarFactory(original);
        EXPECT_EQ(value(QStringLiteral("SELECT (SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                       "sequencial_nota_entrada = 1) + (SELECT count(*) FROM "
                                       "norva_fin.custo_titulo_pagar)"))
                      .toInt(),
                  0);
    }
}

// --- a customer's document ----------------------------------------------------------------------

// What a customer's return needs besides the document: the species of its category the user's,
// no freight rule, the company's minimum days of 10.
const char *const kDoCliente = R"SQL(
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 9000
    OR sequencial_titulo_pagar BETWEEN 9000 AND 9039;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 9000;
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev = 9001;
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida = 9003;
DELETE FROM norva_ven.pedido WHERE sequencial_pedido = 9002;
DELETE FROM norva_ven.parcela_condicao WHERE codigo_condicao_pagamento = 9004;
DELETE FROM norva_ven.condicao_pagamento WHERE codigo_condicao_pagamento = 9004;
INSERT INTO norva_fin.parametros (codigo_empresa, dias_minimo_vencimento) VALUES (1, 10)
    ON CONFLICT (codigo_empresa) DO UPDATE SET dias_minimo_vencimento = 10;
)SQL";

// The advances of a customer's document: the classic header looks them up by the customer's tax
// id (the customer's own advance 9001 is offered), the unified one by the supplier's only, which
// the document has none of, so it offers nothing. Withheld taxes of the whole total leave no
// title to add after the picker.
TEST_P(TitulosDe, TheAdvancesOfACustomersDocument)
{
    const browse::Generation g = GetParam();
    fixture(QString::fromUtf8(kDoCliente));
    customerDocument(true);
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, "
        "sequencial_nota_entrada, codigo_tipo_imposto, imposto_creditado) VALUES (9000, 9000, "
        "77, 1000);"
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
        "codigo_fornecedor, sequencial_especie_titulo, numero_titulo, origem, data_vencimento, "
        "valor, data_baixa) VALUES (9001, 1, 9000, 10, 'AD-9001', 'A', current_date + 5, 250, "
        "current_date);"));
    listCompany(1, g);
    std::optional<QString> oferecidos;
    alter(9000, {[&] {
              abreTitulos();
              duringModal([&] { click(rooms().b_add_vencimento); }, {[&] {
                              auto *picker = F_Nota_Entrada_Detalhe_Titulo_Adiantamento;
                              ASSERT_NE(picker, nullptr);
                              QStringList numeros;
                              db::Query &q = *picker->Q_Titulo_Adiantamento;
                              for (q.first(); !q.eof(); q.next())
                                  numeros
                                      << q.fieldByName(QStringLiteral("NUMERO_TITULO")).asString();
                              oferecidos = numeros.join(QLatin1Char(' '));
                              click(picker->B_Sair);
                          }});
              dialogs().verifyAllShown();
          }});
    if (g == browse::Generation::Classic) {
        ASSERT_TRUE(oferecidos.has_value());
        EXPECT_EQ(*oferecidos, QStringLiteral("AD-9001"));
    } else {
        EXPECT_FALSE(oferecidos.has_value());
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                   "sequencial_nota_entrada = 9000"))
                  .toInt(),
              0);
}

// The creditor of a customer's titles, on either header: a customer that is not a supplier is
// refused before any title; one that is gets the title of the remainder with the customer's code
// as its supplier.
TEST_P(TitulosDe, TheCreditorOfACustomersTitle)
{
    const browse::Generation g = GetParam();
    for (const bool fornecedor : {false, true}) {
        SCOPED_TRACE(fornecedor ? "a supplier too" : "not a supplier");
        fixture(QString::fromUtf8(kDoCliente));
        customerDocument(fornecedor);
        listCompany(1, g);
        alter(9000, {[&] {
                  abreTitulos();
                  if (fornecedor) {
                      EXPECT_TRUE(gravaNovoTitulo(rooms()));
                  } else {
                      dialogs().expectMessage(
                          MessageKind::Warning, ModalResult::Ok,
                          QStringLiteral("Atenção! Este cliente não é um fornecedor!"));
                      click(rooms().b_add_vencimento);
                  }
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(value(QStringLiteral("SELECT string_agg(codigo_fornecedor || '/' || valor, ' ') "
                                       "FROM norva_fin.titulo_pagar WHERE "
                                       "sequencial_nota_entrada = 9000"))
                      .toString(),
                  QLatin1String(fornecedor ? "9000/1000.00" : ""));
    }
}

// The new title's due date from the return reports of a customer's document, on either header:
// the first instalment of the reported order's payment condition after the emission when later
// than the company's minimum days, else the minimum days' date, and either way the editor keeps
// it ("S"); a condition without instalments gives none and the editor clears the date.
TEST_P(TitulosDe, DueDateOfANewTitleFromTheReturnReports)
{
    const struct
    {
        const char *name;
        const char *parcelas; // instalments of condition 9004: (number, days)
        const char *insere;
        int dias; // the due date's days after the entry; -1: cleared
    } cases[] = {
        {"a condition later than the minimum days", "(2, 45), (1, 30)", "S", 30},
        {"a condition earlier than the minimum days", "(1, 5)", "S", 10},
        {"a condition without instalments", nullptr, "", -1},
    };
    const browse::Generation g = GetParam();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(kDoCliente));
        customerDocument(true);
        tests::adminExec(
            QStringLiteral(
                "INSERT INTO norva_ven.condicao_pagamento VALUES (9004, 'Condição 9004');"
                "INSERT INTO norva_ven.pedido (sequencial_pedido, codigo_empresa, "
                "codigo_condicao_pagamento) VALUES (9002, 1, 9004);"
                "INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, "
                "nota_saida, sequencial_pedido) VALUES (9003, 1, 9003, 9002);"
                "INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, "
                "sequencial_pedido, codigo_cliente, codigo_empresa, gera_recepcao_fisica, "
                "operacao, sequencial_nota_entrada, nota_entrada) VALUES (9001, current_date - "
                "3, 9002, 9000, 1, 1, 'I', 9000, 1);") +
            (c.parcelas ? QStringLiteral("INSERT INTO norva_ven.parcela_condicao SELECT 9004, * "
                                         "FROM (VALUES %1) v;")
                              .arg(QString::fromLatin1(c.parcelas))
                        : QString()));
        listCompany(1, g);
        dueDateInEditor(9000, c.insere, c.dias);
    }
}

// --- the classic header ---------------------------------------------------------------------

// "Modifica" on the classic header opens the title locked on a closed document, and on an open
// one only under a carrier's automatic freight titles.
TEST_F(Exclusao, ClassicModifyLockedPerSituation)
{
    const struct
    {
        const char *name;
        const char *sql; // after the fixture
        bool locked;
    } cases[] = {
        {"an open document", "", false},
        {"an open document under a carrier rule",
         "INSERT INTO norva_ven.transportadora (sequencial_transportadora, id_entidade, "
         "id_transp_parametros_regras) VALUES (31, 1110, 5);"
         "INSERT INTO norva_ven.transp_parametros_parcelas VALUES (5, 1, 100, 10, 'T');",
         true},
        {"a closed document",
         "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE sequencial_nota_entrada = 1;",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(kTitulosDaNota) + QString::fromUtf8(c.sql));
        listCompany(1, browse::Generation::Classic);
        std::optional<bool> valorLivre;
        alter(1, {[&] {
                  abreTitulos();
                  ASSERT_TRUE(classic->Q_Titulo_Pagar->locate(
                      QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), 8802));
                  duringModal([&] { click(classic->b_modifica_vencimento); }, {[&] {
                                  ASSERT_TRUE(F_Titulo_Pagar_Detalhe);
                                  valorLivre =
                                      F_Titulo_Pagar_Detalhe->DBEdit7->isEnabled() &&
                                      !ui::control(F_Titulo_Pagar_Detalhe->DBEdit7)->isReadOnly();
                                  F_Titulo_Pagar_Detalhe->close();
                              }});
                  dialogs().verifyAllShown();
              }});
        ASSERT_TRUE(valorLivre.has_value());
        EXPECT_EQ(*valorLivre, !c.locked);
        EXPECT_EQ(deixa(), QStringLiteral("8801:M 8802:M 8803:A 8804:M | vn8803\n"));
    }
}

// While the classic browse approves payables, moving through the titles keeps "Modifica" and
// "Exclui" off; otherwise they follow the current title.
TEST_F(Titulos, ClassicApprovalBrowseKeepsTheTitlesAsTheyAre)
{
    for (const bool aprovacao : {false, true}) {
        SCOPED_TRACE(aprovacao ? "approving" : "not approving");
        fixture(QStringLiteral("INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, "
                               "codigo_empresa, codigo_fornecedor, sequencial_especie_titulo, "
                               "origem, data_vencimento, valor, sequencial_nota_entrada) VALUES "
                               "(6301, 1, 10, 10, 'M', current_date, 500, 1), (6302, 1, 10, 10, "
                               "'M', current_date + 1, 490, 1);"));
        m_aprovacaoTituloPagar = aprovacao;
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  abreTitulos();
                  classic->view_Titulo_Pagar->setFocusedRecordIndex(1);
                  EXPECT_EQ(ui::ownEnabled(classic->b_modifica_vencimento), !aprovacao);
                  EXPECT_EQ(ui::ownEnabled(classic->b_exclui_vencimento), !aprovacao);
              }});
        m_aprovacaoTituloPagar = false;
    }
}

// The titles' total against the document's, where the category requires titles: one cent off
// is refused with both totals, the document left in edit; a linked title counts at most its
// allotted part; a category that does not require titles checks nothing. No control runs it.
TEST_F(Titulos, TheTitlesTotalAgainstTheDocumentsTotal)
{
    const QString umCentavo = QStringLiteral(
        "O total dos vencimentos ( 999,99 ) não confere com o \r\nvalor total da nota ( "
        "1.000,00 ) !");
    const struct
    {
        const char *name;
        int obrigatorio;
        const char *titulos; // after the fixture
        QString message;     // empty: accepted
    } cases[] = {
        {"one cent short", 1,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento, sequencial_nota_entrada) VALUES "
         "(6301, 1, 10, 600, 'M', current_date, 1), (6302, 1, 10, 399.99, 'M', current_date, 1);",
         umCentavo},
        {"the whole total",
         1,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento, sequencial_nota_entrada) VALUES "
         "(6301, 1, 10, 1000, 'M', current_date, 1);",
         {}},
        {"a linked title counts its allotted part",
         1,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento) VALUES (6303, 1, 10, 1500, 'A', "
         "current_date); INSERT INTO norva_mat.vencimentos_nota VALUES (1, 6303, 1000);",
         {}},
        {"titles not required",
         0,
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "codigo_fornecedor, valor, origem, data_vencimento, sequencial_nota_entrada) VALUES "
         "(6301, 1, 10, 999.99, 'M', current_date, 1);",
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                               "obrigatorio_titulo_pagar = %1 WHERE sequencial_categoria_entrada "
                               "= 1;")
                    .arg(c.obrigatorio) +
                QString::fromUtf8(c.titulos));
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  m_data->notaEntrada().cancel();
                  if (c.message.isEmpty()) {
                      EXPECT_NO_THROW(classic->Verifica_Vencimento());
                  } else {
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, c.message);
                      EXPECT_THROW(classic->Verifica_Vencimento(), db::Abort);
                      EXPECT_EQ(m_data->notaEntrada().state(), db::DataSetState::Edit);
                  }
                  dialogs().verifyAllShown();
                  m_data->notaEntrada().cancel();
              }});
    }
}

// A row inserted into the header's title list gets the document's title (no action of the header
// inserts or posts there): key, party, dates, total, number (with the complement's), species of
// the category and the ledger account of the first delivered order's request; its post takes off
// a company the user may not use.
TEST_F(Titulos, ARowInsertedIntoTheListIsTheDocumentsTitle)
{
    fixture(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET numero_complemento = 5 WHERE sequencial_nota_entrada = "
        "1;"
        "DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND "
        "numero_ordem_compra = 6301;"
        "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, "
        "codigo_fornecedor, codigo_empenho, valor_total) VALUES (2026, 6301, 10, 6305, 600);"
        "INSERT INTO norva_mat.ordem_compra_entregue VALUES (1, 1, 2026, 6301);"
        "DELETE FROM norva.empresa_usuario;"));
    listCompany(1, browse::Generation::Classic);
    QStringList seen;
    alter(1, {[&] {
              abreTitulos();
              db::Query &q = *classic->Q_Titulo_Pagar;
              q.insert();
              for (const char *f :
                   {"SEQUENCIAL_NOTA_ENTRADA", "CODIGO_EMPRESA", "CODIGO_FORNECEDOR", "ORIGEM",
                    "CODIGO_INDICE", "VALOR", "NUMERO_TITULO", "NUMERO_TITULO_BANCO",
                    "SEQUENCIAL_ESPECIE_TITULO", "CODIGO_EMPENHO"})
                  seen << QLatin1String(f) + QLatin1Char('=') +
                              q.fieldByName(QLatin1String(f)).asString();
              EXPECT_GT(q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).asFloat(), 0);
              EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_EMISSAO")).value(),
                        m_data->notaEntrada().fieldByName(QStringLiteral("DATA_ENTRADA")).value());
              // the user may use only company 2 now
              tests::adminExec(QStringLiteral("INSERT INTO norva.empresa_usuario VALUES ('%1', 2)")
                                   .arg(m_usuario));
              q.post();
              seen << QStringLiteral("posted CODIGO_EMPRESA=") +
                          q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asString();
              q.cancelUpdates();
              tests::adminExec(QStringLiteral("DELETE FROM norva.empresa_usuario"));
          }});
    EXPECT_EQ(seen.join(QLatin1Char(' ')),
              QStringLiteral("SEQUENCIAL_NOTA_ENTRADA=1 CODIGO_EMPRESA=1 CODIGO_FORNECEDOR=10 "
                             "ORIGEM=M CODIGO_INDICE=1 VALOR=1000 NUMERO_TITULO=120 a 5 "
                             "NUMERO_TITULO_BANCO=120 SEQUENCIAL_ESPECIE_TITULO=10 "
                             "CODIGO_EMPENHO=6305 posted CODIGO_EMPRESA="));
    EXPECT_EQ(calls(QStringLiteral("norva_mat.f_empenho_solicitacao")),
              QStringLiteral("norva_mat.f_empenho_solicitacao(6301, 2026)"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toInt(),
              0);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, TitulosDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
