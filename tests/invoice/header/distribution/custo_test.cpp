// The document's cost distribution on the unified header, driven by the buttons of its
// "Distribuição Financeira" box and the cost-line editor: the line checks under either chart of
// accounts, the balance a new line proposes, the rights to change and remove a line, and the
// payables' buttons the balance decides. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/distribution/distributionroom.h>
#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, total 1000, no cost lines) under commitment 530. Commitments: 500
// (account 1 with cost objects 61 and 62), 510 of a revenue group, 520 (an account with a child),
// 530 (account 4 without cost centre), 540 (not financial, account 5 without cost centre). The
// user may post to objects 61, 62 and 63 (64 is nobody's); commitment 500 reaches object 61 of
// company 1 under the classic chart.
const char *const kFixture = R"SQL(
UPDATE norva.config_norva SET data_sistema_custo_ne = NULL, plano_contas_unificado = 0,
       aprovacao_pagamento = 0;
UPDATE norva_mat.nota_entrada SET valor_total = 1000, codigo_empenho = 530, codigo_objeto_custo = NULL,
       situacao = 'A' WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.nota_entrada_custo;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.objeto_custo_item_entrada;
DELETE FROM norva_fin.custo_titulo_pagar;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 1;
DELETE FROM norva.nota_referenciada_pacote;
DELETE FROM norva_mat.grupo_conta_contabil;
DELETE FROM norva_fis.conta_contabil_objeto_custo;
DELETE FROM norva_fis.conta_contabil;
DELETE FROM norva_ger.empenho_conta;
DELETE FROM norva_ger.objeto_custo_funcionario;
DELETE FROM norva_ger.objeto_custo;
DELETE FROM norva_ger.empenho;
DELETE FROM norva_ger.grupo_empenho;
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 891;
INSERT INTO norva_ger.grupo_empenho VALUES (1, 'Despesas', 'D'), (2, 'Receitas', 'R');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,
       codigo_grupo_empenho)
VALUES (500, 'MANUTENCAO', 1, 1, 1), (510, 'VENDAS', 1, 1, 2), (520, 'DESPESAS GERAIS', 1, 1, 1),
       (530, 'FRETES', 1, 1, 1), (540, 'PROVISOES', 1, 0, 1);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,
       possui_centro_custo, codigo_conta_contabil_pai)
VALUES (1, 1, 500, 'MANUTENCAO', 1, NULL), (2, 1, 520, 'DESPESAS GERAIS', 0, NULL),
       (3, 1, 521, 'DESPESAS MIUDAS', 0, 2), (4, 1, 530, 'FRETES', 0, NULL),
       (5, 1, 540, 'PROVISOES', 0, NULL), (6, 1, 510, 'VENDAS', 0, NULL);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (61, 'ABATE', 1), (62, 'DESOSSA', 1), (63, 'EXPEDICAO', 1), (64, 'GRAXARIA', 1);
INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (1, 61), (1, 62);
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo,
       codigo_conta_contabil)
VALUES (500, 1, 61, 1);
INSERT INTO norva_rh.funcionario (codigo_funcionario, username, permite_excluir_distrib_fin,
       alterar_distribuicao)
VALUES (891, '{USER}', 1, 1);
INSERT INTO norva_ger.objeto_custo_funcionario VALUES (61, 891), (62, 891), (63, 891);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_familia, codigo_grupo)
VALUES (581, 'Graxa', 7, 8) ON CONFLICT (codigo_material) DO UPDATE SET codigo_familia = 7,
       codigo_grupo = 8;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material)
VALUES (981, 1, 581);
)SQL";

class Custo : public HeaderScreen
{
protected:
    void fixture(const QString &more = {})
    {
        tests::adminExec(QString::fromUtf8(kFixture).replace(QStringLiteral("{USER}"),
                                                             UsuarioAtual().trimmed().toUpper()) +
                         more);
    }
    /// The header of the generation listed.
    header::HeaderRooms &h() { return rooms(); }
    header::CustoServices *linha() { return h().subForms()->custo(); }
    TF_DetailGrid2 *editor() { return linha()->editor(); }
    void abreCusto() { clickTab(h().TabSheetCusto); }
    /// Document 1's cost lines as "commitment/object/account/value/origin".
    QString lines()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', codigo_empenho, "
                         "codigo_objeto_custo, codigo_conta_contabil, valor, origem), ' ' ORDER "
                         "BY id_nota_entrada_custo), '') FROM norva_mat.nota_entrada_custo WHERE "
                         "sequencial_nota_entrada = 1"))
            .toString();
    }
    /// Leaves the editor of a refused line without saving it (a line whose values are those
    /// stored is left without the question).
    void leaveRefusedLine(db::DataSetState state = db::DataSetState::Insert)
    {
        EXPECT_EQ(h().Q_DistribuicaoCusto->state(), state);
        if (state == db::DataSetState::Insert)
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(editor()->B_Sair);
    }
};

/// The cost distribution's cases on the header of each generation.
class CustoDe : public Custo, public ::testing::WithParamInterface<browse::Generation>
{
};

// A line is checked before it is written, in order: the user's right to the commitment and
// object, the commitment's group, the typed account, and under the unified chart the line's
// own account as the editor reads it. The document's commitment (530, without cost objects) is
// not the line's: the unified refusal of an object nobody may use reads the line's account.
TEST_P(CustoDe, LineChecksUnderEitherChart)
{
    const struct
    {
        const char *name;
        int unificado;
        int empenho;
        const char *objeto; // typed in the editor, or none
        const char *conta;  // typed in the editor, or none
        const char *more;   // SQL of the case
        MessageKind kind;
        const char *message; // the refusal, or none: the line is written
        const char *stored;
        bool modifica = false; // the stored line 8001 changed instead of a new one
    } cases[] = {
        {"classic: an object the commitment does not reach", 0, 500, "62", "500", "",
         MessageKind::Warning,
         "Objeto Custo e Empenho não cadastrados ou não permitido para o usuário!", ""},
        {"classic: a revenue commitment", 0, 510, nullptr, nullptr, "", MessageKind::Error,
         "O empenho deve pertencer a um grupo de empenho do tipo 'Despesas' ou 'Não "
         "Operacionais' !",
         ""},
        {"classic: an account that is not a leaf", 0, 500, "61", "520", "", MessageKind::Error,
         "Conta Contábil não é do último nível !", ""},
        {"classic: an unknown account", 0, 500, "61", "999", "", MessageKind::Error,
         "Conta Contábil inválida !", ""},
        {"classic: written", 0, 500, "61", "500", "", MessageKind::Warning, nullptr,
         "500/61/1/1000.00/M"},
        {"unified: an object nobody may use on an account of two objects", 1, 500, "64", "500", "",
         MessageKind::Warning,
         "Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!", ""},
        {"unified: the user's object not linked to the account", 1, 500, "63", "500", "",
         MessageKind::Error,
         "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
         ""},
        // a new line or a changed commitment loses its object to the account rule first
        {"unified: an object on an account without cost centre", 1, 530, "61", "530",
         "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
         "sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, codigo_conta_contabil, "
         "valor, origem) VALUES (8001, 1, 530, 61, 4, 400, 'M');",
         MessageKind::Error,
         "Objeto de Custo não Permitido! A Conta Contábil 530 não requer Objeto de Custo! "
         "Verifique o Cadastro de Plano de Contas !",
         "530/61/4/400.00/M", true},
        {"unified: a commitment the financial module does not see", 1, 540, nullptr, "540", "",
         MessageKind::Error,
         "Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
         "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ",
         ""},
        {"unified: written", 1, 500, "61", "500", "", MessageKind::Warning, nullptr,
         "500/61/1/1000.00/M"},
        {"unified, items' groups: no item's group posts to the account", 1, 500, "61", "500",
         "INSERT INTO norva.nota_referenciada_pacote VALUES (1);", MessageKind::Warning,
         "Objeto Custo e Conta Contábil não cadastrados ou não permitido para o usuário!", ""},
        {"unified, items' groups: an item's group posts to the account", 1, 500, "61", "500",
         "INSERT INTO norva.nota_referenciada_pacote VALUES (1);"
         "INSERT INTO norva_mat.grupo_conta_contabil VALUES (1, 7, 8, 500);",
         MessageKind::Warning, nullptr, "500/61/1/1000.00/M"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1;")
                    .arg(c.unificado) +
                QString::fromUtf8(c.more));
        listCompany(1, GetParam());
        alter(1, {[this] { abreCusto(); }},
              {[this, &c] { click(c.modifica ? h().b_ModificaCusto : h().b_AdicionaCusto); },
               [&] {
                   // on the line as another path puts them: the editor's own exits would
                   // refuse most of them first
                   db::Query &q = *h().Q_DistribuicaoCusto;
                   q.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setValue(c.empenho);
                   if (c.objeto)
                       q.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                           .setValue(QString::fromUtf8(c.objeto).toInt());
                   if (c.conta)
                       q.fieldByName(QStringLiteral("CONTA"))
                           .setValue(QString::fromUtf8(c.conta).toInt());
                   if (c.message)
                       dialogs().expectMessage(c.kind, ModalResult::Ok,
                                               QString::fromUtf8(c.message));
                   click(editor()->B_Grava);
                   dialogs().verifyAllShown();
                   if (c.message)
                       leaveRefusedLine(c.modifica ? db::DataSetState::Edit
                                                   : db::DataSetState::Insert);
               },
               [this] { EXPECT_FALSE(editor()->isShowingModal()); }});
        EXPECT_EQ(lines(), QString::fromUtf8(c.stored));
    }
}

// A new line proposes the whole balance; a fully distributed document takes no more, an
// over-distributed one still does (with its negative balance), one of total 0 proposes 0.
TEST_P(CustoDe, NewLineProposesTheBalance)
{
    const struct
    {
        const char *name;
        const char *more;
        const char *refusal; // or the editor opens on the proposed value
        const char *proposed;
    } cases[] = {
        {"nothing distributed", "", nullptr, "1000.00"},
        {"partly distributed",
         "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
         "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, 1, 500, 400, "
         "'M')",
         nullptr, "600.00"},
        {"fully distributed",
         "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
         "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, 1, 500, 1000, "
         "'M')",
         "Não há mais Saldo a ser Distribuído!!!", nullptr},
        {"over-distributed",
         "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
         "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, 1, 500, 1200, "
         "'M')",
         nullptr, "-200.00"},
        {"a document of total 0",
         "UPDATE norva_mat.nota_entrada SET valor_total = 0 WHERE sequencial_nota_entrada = 1",
         nullptr, "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QString::fromUtf8(c.more));
        listCompany(1, GetParam());
        if (c.refusal) {
            alter(1, {[&] {
                      abreCusto();
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.refusal));
                      click(h().b_AdicionaCusto);
                      dialogs().verifyAllShown();
                  }});
            continue;
        }
        alter(1, {[this] { abreCusto(); }},
              {[this] { click(h().b_AdicionaCusto); },
               [&] {
                   EXPECT_EQ(
                       QString::number(
                           h().Q_DistribuicaoCusto->fieldByName(QStringLiteral("VALOR")).asFloat(),
                           'f', 2),
                       QString::fromUtf8(c.proposed));
                   EXPECT_EQ(
                       h().Q_DistribuicaoCusto->fieldByName(QStringLiteral("ORIGEM")).asString(),
                       QStringLiteral("M"));
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor()->B_Sair);
               }});
    }
}

// Changing and removing a line ask the user's employee row: no row or no right refuses both;
// under payment approval a user denied ALTERAR_DISTRIBUICAO is stopped by an approved or seen
// title, whichever row of the payables is current (here the last, after the approved one), but
// not by a forecast one; the payables keep their row.
TEST_P(CustoDe, ChangeAndRemovalRights)
{
    const char *const titulos =
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, "
        "codigo_empresa, numero_titulo, valor, data_vencimento, origem, situacao_aprovacao) "
        "VALUES (8101, 1, 1, '1', 500, current_date + 10, '%1', 'A'), (8102, 1, 1, '2', 500, "
        "current_date + 40, 'M', NULL);"
        "UPDATE norva.config_norva SET aprovacao_pagamento = 1;";
    const QString semDireito = QStringLiteral(
        "UPDATE norva_rh.funcionario SET alterar_distribuicao = 0 WHERE codigo_funcionario = 891;");
    const struct
    {
        const char *name;
        QString more;
        const char *change; // the refusal of "Modifica", or none: the editor opens
        const char *removal;
    } cases[] = {
        {"no employee row",
         QStringLiteral("DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 891"),
         "Usuário não possui permissão para alterar a Distribuição Financeira !",
         "Usuário não possui permissão para excluir a Distribuição Financeira !"},
        {"the right denied",
         QStringLiteral("UPDATE norva_rh.funcionario SET permite_excluir_distrib_fin = 0"),
         "Usuário não possui permissão para alterar a Distribuição Financeira !",
         "Usuário não possui permissão para excluir a Distribuição Financeira !"},
        {"the right given", QString(), nullptr, nullptr},
        {"an approved title that is not the current one",
         QString::fromUtf8(titulos).arg(QLatin1Char('M')) + semDireito,
         "Usuário não possui permissão para alterar a Distribuição Financeira de Títulos "
         "Aprovados ou Vistados !",
         "Usuário não possui permissão para excluir a Distribuição Financeira de Títulos "
         "Aprovados ou Vistados !"},
        {"an approved forecast title",
         QString::fromUtf8(titulos).arg(QLatin1Char('P')) + semDireito, nullptr, nullptr},
        {"an approved title, the user allowed", QString::fromUtf8(titulos).arg(QLatin1Char('M')),
         nullptr, nullptr},
    };
    const QString linhaGravada = QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
        "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, 1, 500, 400, "
        "'M');");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(linhaGravada + c.more);
        listCompany(1, GetParam());
        // the change
        std::vector<Step> steps{[&] {
            abreCusto();
            h().Q_Titulo_Pagar->last();
            const int atual = h().Q_Titulo_Pagar->recNo();
            if (c.change)
                dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                        QString::fromUtf8(c.change));
            click(h().b_ModificaCusto);
            dialogs().verifyAllShown();
            EXPECT_EQ(h().Q_Titulo_Pagar->recNo(), atual);
        }};
        if (!c.change)
            steps.push_back([this] {
                EXPECT_EQ(h().Q_DistribuicaoCusto->state(), db::DataSetState::Edit);
                click(editor()->B_Sair);
            });
        alter(1, std::move(steps));
        // the removal
        alter(1, {[&] {
                  abreCusto();
                  h().Q_Titulo_Pagar->last();
                  dialogs().expectMessage(c.removal ? MessageKind::Information
                                                    : MessageKind::Confirmation,
                                          c.removal ? ModalResult::Ok : ModalResult::Yes,
                                          c.removal ? QString::fromUtf8(c.removal)
                                                    : QStringLiteral("Deseja excluir registro?"));
                  click(h().b_ExcluiCusto);
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(lines(), c.removal ? QStringLiteral("500/400.00/M") : QString());
    }
}

// While the cost system applies, the payables wait for a complete distribution: a balance left
// (or an over-distribution) disables their add, modify and remove and the menu's items; a
// complete one on an open document enables them.
TEST_P(CustoDe, PayablesButtonsFollowTheBalance)
{
    const struct
    {
        const char *name;
        double distribuido;
        bool habilitados;
    } cases[] = {
        {"a balance left", 400, false},
        {"over-distributed", 1200, false},
        {"complete", 1000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral(
                    "UPDATE norva.config_norva SET data_sistema_custo_ne = DATE '2000-01-01';"
                    "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                    "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, 1, "
                    "500, %1, 'M'), (8002, 1, 500, 100, 'M');")
                    .arg(c.distribuido - 100));
        listCompany(1, GetParam());
        auto confere = [&] {
            for (ui::SpeedButton *b :
                 {h().b_add_vencimento, h().b_modifica_vencimento, h().b_exclui_vencimento}) {
                EXPECT_EQ(ui::ownEnabled(b), c.habilitados) << b->objectName().toStdString();
            }
            if (!c.habilitados) {
                for (ui::MenuItem *m : {h().Adiciona2, h().Modifica2, h().Exclui2}) {
                    EXPECT_FALSE(m->isEnabled()) << m->objectName().toStdString();
                }
            }
        };
        alter(1, {[&] {
                  abreCusto();
                  // the classic tab change frees the payables' buttons with the screen's state
                  // after reading the totals
                  if (GetParam() == browse::Generation::Unified)
                      confere();
                  // moving to another line reads the totals again
                  clickCell(h().grd_DistribuicaoCusto->tableView(), 1, 0);
                  confere();
              }});
    }
}

// "Modifica" saves the document first: when that save fails the user reads why, the document's
// unsaved header changes are given up (nothing of them stored, the row in edit again) and the
// line's editor opens all the same.
TEST_P(CustoDe, AFailedDocumentSaveBeforeALineChangeGivesUpTheHeaderChanges)
{
    fixture(QStringLiteral("INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                           "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES (8001, "
                           "1, 500, 400, 'M');"));
    listCompany(1, GetParam());
    const QString serie = QStringLiteral("SELECT serie FROM norva_mat.nota_entrada WHERE "
                                         "sequencial_nota_entrada = 1");
    alter(1, {[&] {
                  abreCusto();
                  retype(h().DBEdit3, QStringLiteral("7"));
                  failWrites(QStringLiteral("norva_mat.nota_entrada"),
                             QStringLiteral("Gravação recusada"));
                  dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                          QStringLiteral("Gravação recusada"));
                  click(h().b_ModificaCusto);
              },
              [&] {
                  dialogs().verifyAllShown();
                  EXPECT_EQ(h().Q_DistribuicaoCusto->state(), db::DataSetState::Edit);
                  EXPECT_EQ(h().campo("SERIE").asString(), QStringLiteral("1"));
                  EXPECT_TRUE(h().editing());
                  click(editor()->B_Sair);
              },
              [&] { stopFailingWrites(); }});
    EXPECT_EQ(value(serie).toString(), QStringLiteral("1"));
    EXPECT_EQ(lines(), QStringLiteral("500/400.00/M"));
}

// Commitment 550 (account 7 admitting only object 63), the inactive commitment 560 and the
// inactive object 65, beside the fixture's.
const char *const kDocumentFields =
    "INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, "
    "codigo_grupo_empenho) VALUES (550, 'ENERGIA', 1, 1, 1), (560, 'ANTIGO', 0, 1, 1);"
    "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, "
    "descricao, possui_centro_custo, codigo_conta_contabil_pai) VALUES (7, 1, 550, 'ENERGIA', 1, "
    "NULL);"
    "INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (7, 63);"
    "INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (65, "
    "'DESATIVADO', 0);";

// The document's commitment and cost object as the user leaves their fields on "Contábil": the
// description; an inactive or non-financial commitment refused in each chart's words (an
// unknown one passes); under the unified chart the commitment's account gives the document its
// single cost object and locks the field, clears it for an account without cost centre, frees it
// for an account of several; an unknown or inactive cost object refused.
TEST_P(CustoDe, TheDocumentsCommitmentAndCostObject)
{
    const struct
    {
        const char *name;
        int unificado;
        const char *more;              // SQL of the case
        const char *empenho;           // typed in DBEdit23, or none
        const char *objeto;            // typed in DBEdit24, or none
        const char *message;           // the warning, or none
        const char *descricao;         // the field's description after the exit
        const char *objetoDoDocumento; // CODIGO_OBJETO_CUSTO after the exit ("" none)
        const char *campoObjeto;       // "livre", "travado", or none: not looked at
    } cases[] = {
        {"commitments: an inactive commitment", 0, "", "560", nullptr, "Empenho Desativado!!",
         "ANTIGO", "", nullptr},
        {"commitments: a commitment not financial", 0, "", "540", nullptr,
         "Empenho não ativado para Financeiro!!", "PROVISOES", "", nullptr},
        {"commitments: an unknown commitment passes", 0, "", "999", nullptr, nullptr, "", "",
         nullptr},
        {"unified: an inactive account", 1, "", "560", nullptr, "Conta Contábil Desativada!!",
         "ANTIGO", "", nullptr},
        {"another value: commitments' words", 2, "", "560", nullptr, "Empenho Desativado!!",
         "ANTIGO", "", nullptr},
        {"unified: an account not financial", 1, "", "540", nullptr,
         "Conta Contábil não ativada para Financeiro!!", "PROVISOES", "", "travado"},
        {"unified: an account of one cost object", 1, "", "550", nullptr, nullptr, "ENERGIA", "63",
         "travado"},
        {"unified: an account of several cost objects", 1, "", "500", nullptr, nullptr,
         "MANUTENCAO", "", "livre"},
        {"unified: an account without cost centre clears the object", 1,
         "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, codigo_objeto_custo = 61 WHERE "
         "sequencial_nota_entrada = 1;",
         "530", nullptr, nullptr, "FRETES", "", "travado"},
        {"an unknown cost object", 0, "", nullptr, "99", "Objeto de Custo não esta Ativo!!", "",
         "99", nullptr},
        {"an inactive cost object", 0, "", nullptr, "65", "Objeto de Custo não esta Ativo!!",
         "DESATIVADO", "65", nullptr},
        {"an active cost object", 0, "", nullptr, "61", nullptr, "ABATE", "61", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1, "
                               "utiliza_objeto_custo_entrada = 1;")
                    .arg(c.unificado) +
                QString::fromUtf8(kDocumentFields) + QString::fromUtf8(c.more));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  clickTab(h().tbsContabil);
                  ui::DBEdit *campo = c.empenho ? h().DBEdit23 : h().DBEdit24;
                  retype(campo, QString::fromUtf8(c.empenho ? c.empenho : c.objeto));
                  if (c.message)
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QString::fromUtf8(c.message));
                  focus(c.empenho ? h().DBEdit24 : h().DBEdit23);
                  dialogs().verifyAllShown();
                  if (c.message) {
                      EXPECT_EQ(QApplication::focusWidget(), campo);
                  }
                  EXPECT_EQ(h().campo(c.empenho ? "DESCRICAO_EMPENHO" : "DESCRICAO_OBJETO_CUSTO")
                                .asString(),
                            QString::fromUtf8(c.descricao));
                  EXPECT_EQ(h().campo("CODIGO_OBJETO_CUSTO").asString(),
                            QString::fromUtf8(c.objetoDoDocumento));
                  if (c.campoObjeto) {
                      const bool livre = QLatin1String(c.campoObjeto) == QLatin1String("livre");
                      EXPECT_EQ(h().DBEdit24->isReadOnly(), !livre);
                      EXPECT_EQ(ui::ownEnabled(h().b_objeto_custo), livre);
                  }
                  h().documento()->cancel();
              }});
    }
}

// Under the unified chart the document's account is read at the show and when the user leaves
// the commitment's field: one of several cost objects frees the document's cost-object field and
// its lookup on an open document, while a closed, cancelled or denied one keeps them as its
// read-only screen left them.
TEST_P(CustoDe, TheCostObjectFieldOfAReadOnlyDocumentStaysLocked)
{
    for (const char *situacao : {"A", "F", "C", "R"}) {
        SCOPED_TRACE(situacao);
        fixture(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = 1, "
                               "utiliza_objeto_custo_entrada = 1;"
                               "UPDATE norva_mat.nota_entrada SET codigo_empenho = 500, "
                               "situacao = '%1' WHERE sequencial_nota_entrada = 1;")
                    .arg(QLatin1String(situacao)));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  clickTab(h().tbsContabil);
                  const bool livre = QLatin1String(situacao) == QLatin1String("A");
                  focus(h().DBEdit23);
                  focus(h().DBEdit24);
                  EXPECT_EQ(h().DBEdit24->isReadOnly(), !livre);
                  EXPECT_EQ(ui::ownEnabled(h().b_objeto_custo), livre);
              }});
    }
}

// A read-only document ("F", "C" or "R") keeps "Exclui" off while the user moves through its
// lines; an open one enables it on a typed line and not on one the items made.
TEST_P(CustoDe, MovingThroughTheLinesOfAReadOnlyDocument)
{
    const struct
    {
        const char *situacao;
        bool exclui; // on the typed line
    } cases[] = {{"A", true}, {"F", false}, {"C", false}, {"R", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.situacao);
        fixture(QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                               "sequencial_nota_entrada = 1;"
                               "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                               "sequencial_nota_entrada, codigo_empenho, valor, origem) VALUES "
                               "(8001, 1, 500, 400, 'A'), (8002, 1, 500, 100, 'M');")
                    .arg(QLatin1String(c.situacao)));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  abreCusto();
                  QTableView *grade = h().grd_DistribuicaoCusto->tableView();
                  clickCell(grade, 1, 0);
                  clickCell(grade, 0, 0);
                  EXPECT_FALSE(ui::ownEnabled(h().b_ExcluiCusto));
                  clickCell(grade, 1, 0);
                  EXPECT_EQ(
                      db::column(*h().Q_DistribuicaoCusto, "ID_NOTA_ENTRADA_CUSTO").asInteger(),
                      8002);
                  EXPECT_EQ(ui::ownEnabled(h().b_ExcluiCusto), c.exclui);
                  if (c.exclui)
                      dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                              QStringLiteral("Deseja excluir registro?"));
                  click(h().b_ExcluiCusto);
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(lines(), QStringLiteral("500/400.00/A 500/100.00/M"));
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CustoDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

/// The lines' cost objects in the grid's order.
QString objetosNaGrade(db::Query &q)
{
    QStringList objetos;
    for (q.first(); !q.eof(); q.next())
        objetos << db::column(q, "DESCRICAO_OBJETO_CUSTO").asString();
    return objetos.join(QLatin1Char(' '));
}

// The classic grid: its titles and the account columns by the chart (the commitment's title
// "Conta Contábil" and the account columns hidden under the unified one), and a click on a title
// orders the lines by that column, a second click the other way.
TEST_F(Custo, TheClassicGridByChartAndItsTitleSort)
{
    const struct
    {
        int unificado;
        const char *titulos; // the visible columns' titles
    } cases[] = {
        {0, "Cód.|Empenho|Cód.|Objeto Custo|Cód.|Conta Contábil|Valor"},
        {1, "Cód.|Conta Contábil|Cód.|Objeto Custo|Valor"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unificado);
        fixture(QStringLiteral(
                    "UPDATE norva.config_norva SET plano_contas_unificado = %1, "
                    "data_sistema_custo_ne = DATE '2000-01-01';"
                    "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                    "sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, valor, origem) "
                    "VALUES (8001, 1, 500, 62, 100, 'M'), (8002, 1, 500, 61, 200, 'M'), (8003, 1, "
                    "500, 63, 300, 'M');")
                    .arg(c.unificado));
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  abreCusto();
                  QStringList titulos;
                  for (int i = 0; i < h().grd_DistribuicaoCusto->columnCount(); ++i)
                      if (ui::GridColumn *col = h().grd_DistribuicaoCusto->column(i);
                          col->isVisible())
                          titulos << col->caption();
                  EXPECT_EQ(titulos.join(QLatin1Char('|')), QString::fromUtf8(c.titulos));
                  // the order chosen stays with the form: sorted under the first chart only
                  if (c.unificado == 1)
                      return;
                  db::Query &q = *h().Q_DistribuicaoCusto;
                  EXPECT_EQ(objetosNaGrade(q), QStringLiteral("DESOSSA ABATE EXPEDICAO"));
                  QHeaderView *cabecalho =
                      h().grd_DistribuicaoCusto->tableView()->horizontalHeader();
                  const int coluna = 3; // "Objeto Custo"
                  const QPoint ponto(cabecalho->sectionViewportPosition(coluna) + 5,
                                     cabecalho->height() / 2);
                  QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
                  EXPECT_EQ(objetosNaGrade(q), QStringLiteral("ABATE DESOSSA EXPEDICAO"));
                  QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
                  EXPECT_EQ(objetosNaGrade(q), QStringLiteral("EXPEDICAO DESOSSA ABATE"));
              }});
    }
}

// The classic "Financeiro" with the cost system in force, under either chart: the distribution
// group with its lines and totals (and the "Tabela" panel under the unified chart only while the
// items tab is hidden), every control whole and clear of the others, every title and value of
// the lines inside its column, at the header's own size and at 1024x768.
TEST_F(Custo, TheClassicFinanceiroTabShowsTheDistributionWhole)
{
    for (int unificado : {0, 1}) {
        SCOPED_TRACE(unificado);
        fixture(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1, "
                               "data_sistema_custo_ne = DATE '2000-01-01';"
                               "UPDATE norva_mat.nota_entrada SET valor_total = 2469135.78 WHERE "
                               "sequencial_nota_entrada = 1;"
                               "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                               "sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, "
                               "codigo_conta_contabil, valor, origem) VALUES (8001, 1, 500, 62, 1, "
                               "1234567.89, 'M'), (8002, 1, 520, 61, 3, 1000000, 'A');")
                    .arg(unificado));
        listCompany(1, browse::Generation::Classic);
        alter(1, {[&] {
                  abreCusto();
                  ui::Form *f = h().headerForm();
                  for (const QSize size : {QSize(800, 600), QSize(1024, 768)}) {
                      SCOPED_TRACE(size.width());
                      f->showNormal();
                      f->resize(size);
                      QCoreApplication::processEvents();
                      if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                          f->grab().save(QString::fromLocal8Bit(dir) +
                                         QStringLiteral("/classic_financeiro_%1_%2.png")
                                             .arg(unificado)
                                             .arg(size.width()));
                      ASSERT_TRUE(h().GrCusto->isVisible());
                      EXPECT_EQ(h().Panel9->isVisible(),
                                unificado == 1 && !h().TabSheetItens->tabVisible());
                      EXPECT_EQ(elidedGridValues(h().GrCusto).join(QLatin1Char('\n')), QString());
                      const QStringList faults = checkLayout(f);
                      EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                  }
              }});
    }
}

// The distribution group: half the tab without lines; with lines its parts and up to ten rows;
// never below 115 pixels.
TEST(AlturaGrCusto, HalfTheTabOrTheRowsItShows)
{
    const header::MedidasGrCusto m{20, 30, 10, 16, 18};
    const struct
    {
        int aba;
        int linhas;
        int altura;
    } cases[] = {{400, 0, 200},
                 {200, 0, 115},
                 {400, 3, 20 + 30 + 10 + 16 + 3 * 18 - 2},
                 {400, 12, 20 + 30 + 10 + 16 + 10 * 18 - 2},
                 {400, 1, 115}};
    for (const auto &c : cases)
        EXPECT_EQ(header::alturaGrCusto(c.aba, c.linhas, m), c.altura) << c.aba << " " << c.linhas;
}

} // namespace
} // namespace headertest
