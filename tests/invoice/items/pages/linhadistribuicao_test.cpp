// The item's distribution line editor "Detalhes da Distribuição Financeira" of both generations,
// opened on a new or a stored line of an item of document 1 as the distribution page opens it:
// the account facts that fill or lock the cost object, the commitment's three kinds of check, the
// cost objects each chart offers, the asset and the service orders, and "&Novo" on an item with
// nothing left to distribute. Lines are read back from the database.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>
#include <tests/invoice/items/itemscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_sql.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;
using Linha = TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo;

// Item 9150 of document 1: four units of material 9150 (group 9150, whose own commitment is 9150)
// worth 100 in warehouse 7. Commitments of an expense group: 9150 (account 9150, cost centre, one
// object 9160), 9151 (account 9151 without cost centre; linked to object 9162 for company 1),
// 9152 (account 9152, cost centre, objects 9160 and 9161), 9153 (not financial). The user may
// post to objects 9160 to 9163; 9163 is inactive. Assets: 9170 a fleet truck of company 1 (cost
// object 9161, plate ABC1D23), 9171 an inactive fleet tractor, 9172 a plant boiler, 9173 a truck
// of a company outside document 1's group. Fleet orders 9180 (truck) and 9181 (tractor); plant
// orders 9185 and 9186.
const char *const kFixture = R"SQL(
UPDATE norva.config_norva SET plano_contas_unificado = 0;
UPDATE norva_mat.categoria_nota_entrada SET informar_equipamento_item = 0,
       exige_os_mnt_aplicacao_direta = 0, tipo_os_aplicacao_direta = NULL, controle_patrimonial = 0,
       objeto_custo_item_nota_entrada = 0, importacao = 0, nota_complemento = 0,
       nota_transferencia_icms = 0
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.nota_entrada SET situacao = 'A', descontos = 0 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_item_entrada BETWEEN 9150 AND 9199;
DELETE FROM norva_mat.solicitacao_compra WHERE id_solicitacao_compra BETWEEN 9150 AND 9199;
DELETE FROM norva_mat.ordem_compra_entregue WHERE sequencial_ordem_compra BETWEEN 9150 AND 9199;
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2091 AND numero_ordem_compra BETWEEN 9150 AND 9199;
DELETE FROM norva_mat.processo_compra WHERE ano_processo = 2091 AND numero_processo BETWEEN 9150 AND 9199;
DELETE FROM norva_fis.conta_contabil_objeto_custo WHERE codigo_conta_contabil BETWEEN 9150 AND 9199;
DELETE FROM norva_fis.conta_contabil WHERE codigo_conta_contabil BETWEEN 9150 AND 9199;
DELETE FROM norva_ger.empenho_conta WHERE codigo_empenho BETWEEN 9150 AND 9199;
DELETE FROM norva_ger.objeto_custo_funcionario WHERE codigo_funcionario = 9150;
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo BETWEEN 9150 AND 9199;
DELETE FROM norva_ger.empenho WHERE codigo_empenho BETWEEN 9150 AND 9199;
DELETE FROM norva_ger.grupo_empenho WHERE codigo_grupo_empenho BETWEEN 9150 AND 9199;
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 9150;
DELETE FROM norva_fro.ordem_servico WHERE sequencial_ordem_servico BETWEEN 9150 AND 9199;
DELETE FROM norva_fro.equipamento WHERE codigo_equipamento BETWEEN 9150 AND 9199;
DELETE FROM norva_man.ordem_servico WHERE sequencial_ordem_servico BETWEEN 9150 AND 9199;
DELETE FROM norva_man.objeto_industria WHERE id_objeto_industria BETWEEN 9150 AND 9199;
DELETE FROM norva_fis.bem WHERE id_bem BETWEEN 9150 AND 9199;
DELETE FROM norva_mat.grupo WHERE codigo_grupo = 9150;
INSERT INTO norva_ger.grupo_empenho VALUES (9150, 'Despesas', 'D');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,
       codigo_grupo_empenho)
VALUES (9150, 'MANUTENCAO', 1, 1, 9150), (9151, 'FRETES', 1, 1, 9150), (9152, 'SERVICOS', 1, 1, 9150),
       (9153, 'PROVISOES', 1, 0, 9150);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,
       possui_centro_custo, codigo_grupo_empenho)
VALUES (9150, 1, 9150, 'MANUTENCAO', 1, 9150), (9151, 1, 9151, 'FRETES', 0, 9150),
       (9152, 1, 9152, 'SERVICOS', 1, 9150);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (9160, 'ABATE', 1), (9161, 'DESOSSA', 1), (9162, 'EXPEDICAO', 1), (9163, 'ANTIGO', 0);
INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (9150, 9160), (9152, 9160), (9152, 9161);
INSERT INTO norva_rh.funcionario (codigo_funcionario, username) VALUES (9150, '{USER}');
INSERT INTO norva_ger.objeto_custo_funcionario
VALUES (9160, 9150), (9161, 9150), (9162, 9150), (9163, 9150);
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo)
VALUES (9151, 1, 9162);
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao, codigo_empresa, codigo_objeto_custo)
VALUES (9170, 9170, 'CAMINHAO', 1, 9161), (9171, 9171, 'TRATOR VELHO', 1, NULL),
       (9172, 9172, 'CALDEIRA', 1, NULL), (9173, 9173, 'CAMINHAO DE FORA', 9199, NULL);
INSERT INTO norva_fro.equipamento VALUES (9170, 9170, 'ABC1D23', 'A'), (9171, 9171, NULL, 'I'),
       (9173, 9173, NULL, 'A');
INSERT INTO norva_man.objeto_industria VALUES (9172, 9172);
INSERT INTO norva_fro.ordem_servico VALUES (9180, 9170, '2091-03-01', NULL), (9181, 9171, '2091-03-02', NULL);
INSERT INTO norva_man.ordem_servico
VALUES (9185, 'TROCA DE ROLAMENTO', '2091-02-01', NULL), (9186, 'PINTURA', '2091-02-02', NULL);
INSERT INTO norva_mat.grupo (codigo_grupo, descricao, codigo_empenho, codigo_familia)
VALUES (9150, 'Pecas', 9150, 9150);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade,
       codigo_familia, codigo_grupo, aplicacao_direta)
VALUES (9150, 'Rolamento', 'CB', 'N', 9150, 9150, 0)
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'CB', utiliza_lote_validade = 'N',
       codigo_familia = 9150, codigo_grupo = 9150, aplicacao_direta = 0;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
DELETE FROM norva_mat.estoque WHERE codigo_material = 9150;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (9150, 7, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, quantidade_conversao, valor_unitario_item,
       valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria,
       situacao_tributaria_ipi, situacao_tributaria_pis)
VALUES (9150, 1, 9150, 7, 4, 4, 4, 25, 100, 100, 1102, '000', '49', '72');
)SQL";

// The purchase orders delivered on document 1 come from a process whose request names plant
// order 9186.
const char *const kOrdensDaNota = R"SQL(
INSERT INTO norva_mat.processo_compra (ano_processo, numero_processo) VALUES (2091, 9150);
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, ano_processo, numero_processo)
VALUES (2091, 9150, 2091, 9150);
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_ordem_compra, sequencial_nota_entrada,
       ano_ordem_compra, numero_ordem_compra)
VALUES (9150, 1, 2091, 9150);
INSERT INTO norva_mat.solicitacao_compra (id_solicitacao_compra, ano_processo, numero_processo,
       codigo_material, sequencial_ordem_servico)
VALUES (9150, 2091, 9150, 9150, 9186);
)SQL";

class LinhaDistribuicao : public itemstest::ItemScreen,
                          public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        ItemScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture).replace(QStringLiteral("{USER}"),
                                                             UsuarioAtual().trimmed().toUpper()));
        acceptItemTaxes();
        useGeneration1Lookup();
    }

    bool classico() const { return GetParam() == browse::Generation::Classic; }
    items::ItemEditor *editor() const { return itemEditor(GetParam()); }
    Linha *linhaEditor() const
    {
        return editor()->F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
    }

    static void sqlAdmin(const QString &text) { tests::adminExec(text); }
    static void plano(int valor)
    {
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1").arg(valor));
    }
    static void categoria(const QString &colunas)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET %1 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(colunas));
    }
    /// A stored line of item 9150.
    static void linhaGravada(double empenho, const QString &objeto, double valor)
    {
        tests::adminExec(
            QStringLiteral("INSERT INTO norva_mat.objeto_custo_item_entrada "
                           "(id_objeto_custo_item_entrada, sequencial_nota_entrada, "
                           "codigo_material, codigo_almoxarifado, codigo_empenho, "
                           "codigo_objeto_custo, valor) VALUES (9190, 1, 9150, 7, %1, %2, %3)")
                .arg(empenho)
                .arg(objeto)
                .arg(valor));
    }

    /// "Modifica" on item 9150 of document 1 in the header of the generation; inside the item
    /// editor the line editor opens on a new line (or, with `gravada`, on the first stored one)
    /// and the steps run in it; whatever the steps leave is discarded with the item.
    void naLinha(bool gravada, std::vector<Step> dentro)
    {
        inItem(GetParam(), 9150, {[this, gravada, &dentro](items::ItemEditor &f, db::Query &) {
                   Linha *l = linhaEditor();
                   std::vector<Step> passos;
                   passos.push_back([l] {
                       ASSERT_TRUE(l->isShowingModal());
                       showAndActivate(l);
                   });
                   passos.insert(passos.end(), dentro.begin(), dentro.end());
                   passos.push_back([l] {
                       if (l->isShowingModal()) {
                           if (l->MainTable->state() != db::DataSetState::Browse)
                               l->MainTable->cancel();
                           click(l->B_Sair);
                       }
                   });
                   db::Query *linhas = f.Q_Objeto_Custo_Empenho;
                   duringModal(
                       [l, linhas, gravada] {
                           if (gravada)
                               l->AlteraRegistro(linhas);
                           else
                               l->NovoRegistro(linhas);
                       },
                       passos);
               }});
    }

    QString campo(const char *coluna) const
    {
        return db::column(*linhaEditor()->MainTable, coluna).asString();
    }
    /// The edit of the caption inside a group of the line editor.
    ui::DBEdit *edit(QWidget *grupo, const char *caption) const
    {
        return qobject_cast<ui::DBEdit *>(fieldByCaption(grupo, QString::fromUtf8(caption)));
    }
    ui::DBEdit *destino(const char *caption) const
    {
        return edit(linhaEditor()->GroupBox1, caption);
    }
    /// Typed into the edit, then the value edit takes the focus (the edit's exit runs).
    void digita(ui::DBEdit *campo, const QString &texto)
    {
        typeInto(campo, texto);
        focus(linhaEditor()->DBEdit3);
    }
    /// Item 9150's stored lines as "commitment/object/value".
    QString linhas()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', codigo_empenho, "
                         "codigo_objeto_custo, valor), ' ' ORDER BY id_objeto_custo_item_entrada), "
                         "'') FROM norva_mat.objeto_custo_item_entrada WHERE "
                         "sequencial_nota_entrada = 1 AND codigo_material = 9150"))
            .toString();
    }
    /// The codes the open generation-1 lookup lists in its result column, then Cancel.
    QStringList listados()
    {
        QStringList codigos;
        auto *p = activeDialog<TF_PesquisaGlobal>();
        EXPECT_TRUE(p);
        if (!p)
            return codigos;
        db::Query &q = *p->Query;
        for (q.first(); !q.eof(); q.next())
            codigos << q.field(p->ResultField - 1).asString();
        click(p->B_Cancela);
        return codigos;
    }
};

const QString kDadosAlterados = QStringLiteral("Dados alterados. Deseja gravar o registro?");

// The account facts of a commitment under the unified chart decide the cost object, when a stored
// line opens and when a commitment is typed: an account with a cost centre and one object fills
// that object and locks it; without a cost centre the object is cleared and locked; with several
// objects it stays as it was and free. A line so completed is stored as shown.
TEST_P(LinhaDistribuicao, AccountFactsFillClearOrFreeTheCostObject)
{
    plano(1);
    const struct
    {
        double empenho;
        const char *objetoGravado, *objeto, *descricao;
        bool livre;
    } casos[] = {
        {9150, "NULL", "9160", "ABATE", false},
        {9151, "9162", "", "", false},
        {9152, "9161", "9161", "", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.empenho);
        sqlAdmin(QStringLiteral("DELETE FROM norva_mat.objeto_custo_item_entrada WHERE "
                                "sequencial_nota_entrada = 1"));
        linhaGravada(c.empenho, QString::fromLatin1(c.objetoGravado), 100);
        naLinha(true, {[&] {
                    Linha *l = linhaEditor();
                    EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QString::fromLatin1(c.objeto));
                    if (*c.descricao) {
                        EXPECT_EQ(l->DBText1->text(), QString::fromLatin1(c.descricao));
                    }
                    EXPECT_EQ(destino("Objeto Custo")->isReadOnly(), !c.livre);
                    EXPECT_EQ(l->b_objeto_custo->isEnabled(), c.livre);
                    click(l->B_Grava);
                }});
        EXPECT_EQ(linhas(), QStringLiteral("%1/%2/100.00")
                                .arg(c.empenho)
                                .arg(QString::fromLatin1(c.objeto))
                                .replace(QStringLiteral("//"), QStringLiteral("/")));
    }
    // typed on a new line: the value proposed is what is left of the item (100 less 100 stored
    // above would leave nothing, so the stored line goes first)
    sqlAdmin(QStringLiteral(
        "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1"));
    naLinha(false, {[&] {
                EXPECT_EQ(campo("VALOR"), QStringLiteral("100"));
                digita(destino("Conta Contábil"), QStringLiteral("9150"));
                EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QStringLiteral("9160"));
                EXPECT_EQ(linhaEditor()->DBText2->text(), QStringLiteral("MANUTENCAO"));
                click(linhaEditor()->B_Grava);
            }});
    EXPECT_EQ(linhas(), QStringLiteral("9150/9160/100.00"));
}

// The commitment typed is checked by the kind of line: a direct application against what the
// item's material allows, the unified chart against the company's posting accounts, otherwise
// against the user's cost objects. A refusal keeps the line in edit with the focus on the
// commitment; nothing is written.
TEST_P(LinhaDistribuicao, CommitmentIsCheckedByTheKindOfLine)
{
    const QString kAplicacao = QStringLiteral(
        "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no "
        "grupo famila deste material! Verifique o cadastro de Conta Contábil!");
    const QString kUnificado = QStringLiteral(
        "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
        "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!");
    const QString kUsuario = QStringLiteral(
        "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
        "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
    const struct
    {
        bool aplicacaoDireta;
        int plano;
        const char *empenho, *descricao;
        const QString *recusa;
    } casos[] = {
        {true, 0, "9150", "MANUTENCAO", nullptr}, // the group's own commitment
        {true, 0, "9151", "", &kAplicacao},
        {false, 1, "9152", "SERVICOS", nullptr},
        {false, 1, "9153", "", &kUnificado}, // not financial
        {false, 2, "9153", "", &kUnificado},
        {false, 0, "9151", "FRETES", nullptr}, // linked to the user's object 9162
        {false, 0, "9150", "", &kUsuario},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.aplicacaoDireta)
                         .arg(c.plano)
                         .arg(QString::fromLatin1(c.empenho))
                         .toStdString());
        plano(c.plano);
        sqlAdmin(QStringLiteral(
                     "UPDATE norva_mat.material SET aplicacao_direta = %1, tipo_material = %2 "
                     "WHERE codigo_material = 9150; UPDATE norva_mat.item_entrada SET "
                     "aplicacao_direta = %1 WHERE sequencial_item_entrada = 9150")
                     .arg(c.aplicacaoDireta ? 1 : 0)
                     .arg(c.aplicacaoDireta ? QStringLiteral("'S'") : QStringLiteral("NULL")));
        naLinha(false, {[&] {
                    Linha *l = linhaEditor();
                    if (c.recusa)
                        dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, *c.recusa);
                    digita(destino("Conta Contábil"), QString::fromLatin1(c.empenho));
                    dialogs().verifyAllShown();
                    EXPECT_EQ(l->DBText2->text(), QString::fromLatin1(c.descricao));
                    if (c.recusa) {
                        EXPECT_EQ(QApplication::focusWidget(), destino("Conta Contábil"));
                    }
                    EXPECT_EQ(l->MainTable->state(), db::DataSetState::Insert);
                }});
        EXPECT_EQ(linhas(), QString());
    }
}

// A stored line whose commitment no longer passes its check opens all the same, with the warning
// and the focus on the commitment, and is left without being written.
TEST_P(LinhaDistribuicao, AStoredLineWithACommitmentNoLongerAllowedOpensWithItsWarning)
{
    linhaGravada(9150, QStringLiteral("9160"), 40);
    dialogs().expectMessage(
        MessageKind::Warning, ModalResult::Ok,
        QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido para o "
                       "usuário, pode não estar ativo ou não ser um empenho financeiro! Verifique "
                       "no cadastro de empenho!"));
    bool aberto = false;
    naLinha(true, {[&] {
                aberto = true;
                EXPECT_EQ(QApplication::focusWidget(), destino("Conta Contábil"));
                EXPECT_EQ(campo("VALOR"), QStringLiteral("40"));
            }});
    dialogs().verifyAllShown();
    EXPECT_TRUE(aberto);
    EXPECT_EQ(linhas(), QStringLiteral("9150/9160/40.00"));
}

// The cost-object lookup offers the user's active objects: under commitments only those linked to
// the line's commitment for the company, under the unified chart only those listed for an account
// with several, and under any other chart value every one.
TEST_P(LinhaDistribuicao, CostObjectLookupOffersTheChartsCandidates)
{
    const struct
    {
        int plano;
        const char *empenho;
        QStringList codigos;
    } casos[] = {
        {0, "9151", {QStringLiteral("9162")}},
        {1, "9152", {QStringLiteral("9160"), QStringLiteral("9161")}},
        {2, "9152", {QStringLiteral("9160"), QStringLiteral("9161"), QStringLiteral("9162")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.plano);
        plano(c.plano);
        naLinha(false, {[&] { digita(destino("Conta Contábil"), QString::fromLatin1(c.empenho)); },
                        [&] { click(linhaEditor()->b_objeto_custo); },
                        [&] {
                            QStringList codigos = listados();
                            codigos.sort();
                            EXPECT_EQ(codigos, c.codigos);
                        }});
    }
}

// F3 in a code edit opens its lookup: what is typed in the search is bound as it stands (a quote
// finds nothing and breaks nothing), and the row chosen is written and checked as if typed. The
// asset lookup lists active fleet equipment and plant objects of every company.
TEST_P(LinhaDistribuicao, LookupsBindTheSearchAndCheckTheChoice)
{
    plano(2);
    categoria(QStringLiteral("informar_equipamento_item = 1"));
    const struct
    {
        const char *caption, *busca;
        QStringList codigos;
        double escolhido;
        const char *descricao;
    } casos[] = {
        {"Conta Contábil", "FRET", {QStringLiteral("9151")}, 9151, "FRETES"},
        {"Bem",
         "CA",
         {QStringLiteral("9170"), QStringLiteral("9172"), QStringLiteral("9173")},
         9170,
         "CAMINHAO"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caption);
        naLinha(false, {[&] {
                            focus(destino(c.caption));
                            pressKey(destino(c.caption), Qt::Key_F3);
                        },
                        [&] {
                            auto *p = activeDialog<TF_PesquisaGlobal>();
                            ASSERT_TRUE(p);
                            typeInto(p->Word_Search, QStringLiteral("O'"));
                            click(p->B_Pesquisa);
                            EXPECT_TRUE(p->Query->isEmpty());
                            retype(p->Word_Search, QString::fromUtf8(c.busca));
                            click(p->B_Pesquisa);
                            QStringList codigos;
                            for (p->Query->first(); !p->Query->eof(); p->Query->next())
                                codigos << p->Query->field(p->ResultField - 1).asString();
                            codigos.sort();
                            EXPECT_EQ(codigos, c.codigos);
                            ASSERT_TRUE(p->Query->locate(
                                p->Query->field(p->ResultField - 1).fieldName(), c.escolhido));
                            click(p->B_OK);
                        },
                        [&] {
                            EXPECT_EQ(campo(QString::fromUtf8(c.caption) == QStringLiteral("Bem")
                                                ? "CODIGO_BEM"
                                                : "CODIGO_EMPENHO"),
                                      QString::number(c.escolhido));
                            const QString texto =
                                QString::fromUtf8(c.caption) == QStringLiteral("Bem")
                                    ? linhaEditor()->DBText5->text()
                                    : linhaEditor()->DBText2->text();
                            EXPECT_EQ(texto, QString::fromLatin1(c.descricao));
                        }});
    }
}

// The asset typed, when the category asks for one: an unknown code (or one of a company outside
// the document's group) and an inactive one are refused with their errors; a known one shows its
// name and gives the line its cost object, whose check follows; code 0 is not looked up, and an
// asset without a cost object sets 0, which that check refuses.
TEST_P(LinhaDistribuicao, AssetIsLookedUpInTheCompanysGroup)
{
    plano(2);
    categoria(QStringLiteral("informar_equipamento_item = 1"));
    const QString kObjeto = QStringLiteral(
        "Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!");
    const struct
    {
        const char *bem;
        MessageKind tipo;
        QString recusa;
        const char *descricao, *objeto;
    } casos[] = {
        {"9999", MessageKind::Error, QStringLiteral("ATENÇÃO: O Bem não foi localizado !"), "", ""},
        {"9173", MessageKind::Error, QStringLiteral("ATENÇÃO: O Bem não foi localizado !"), "", ""},
        {"9171", MessageKind::Error,
         QStringLiteral("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!"), "", ""},
        {"9170", MessageKind::Warning, QString(), "CAMINHAO", "9161"},
        {"9172", MessageKind::Warning, kObjeto, "CALDEIRA", "0"},
        {"0", MessageKind::Warning, kObjeto, "", "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.bem);
        naLinha(false, {[&] {
                    Linha *l = linhaEditor();
                    EXPECT_TRUE(l->mostraBem());
                    if (!c.recusa.isEmpty())
                        dialogs().expectMessage(c.tipo, ModalResult::Ok, c.recusa);
                    digita(destino("Bem"), QString::fromLatin1(c.bem));
                    dialogs().verifyAllShown();
                    EXPECT_EQ(l->DBText5->text(), QString::fromLatin1(c.descricao));
                    EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QString::fromLatin1(c.objeto));
                }});
    }
}

// Plant-maintenance orders: a number that does not exist is cleared without a word, one that
// exists shows its description; a new line on a document whose purchase requests name an order
// opens with that order and the item's quantity.
TEST_P(LinhaDistribuicao, PlantOrdersAreClearedSilentlyOrProposed)
{
    categoria(QStringLiteral("exige_os_mnt_aplicacao_direta = 1, tipo_os_aplicacao_direta = 'M'"));
    naLinha(false, {[&] {
                Linha *l = linhaEditor();
                EXPECT_TRUE(l->mostraManutencaoIndustrial());
                EXPECT_EQ(campo("NUM_OS_MANUTENCAO_INDUSTRIAL"), QString());
                ui::DBEdit *ordem = edit(l->grpManutencaoIndustrial, "Ordem Serviço");
                digita(ordem, QStringLiteral("9999"));
                EXPECT_EQ(campo("NUM_OS_MANUTENCAO_INDUSTRIAL"), QString());
                EXPECT_EQ(l->DBTextDescOS->text(), QString());
                digita(ordem, QStringLiteral("9185"));
                EXPECT_EQ(l->DBTextDescOS->text(), QStringLiteral("TROCA DE ROLAMENTO"));
            }});
    sqlAdmin(QString::fromUtf8(kOrdensDaNota));
    naLinha(false, {[&] {
                Linha *l = linhaEditor();
                EXPECT_EQ(campo("NUM_OS_MANUTENCAO_INDUSTRIAL"), QStringLiteral("9186"));
                EXPECT_EQ(campo("QUANTIDADE_OS_MANUTENCAO"), QStringLiteral("4"));
                EXPECT_EQ(l->DBTextDescOS->text(), QStringLiteral("PINTURA"));
                click(l->B_Grava);
            }});
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', num_os_manutencao_industrial, "
                                   "quantidade_os_manutencao) FROM "
                                   "norva_mat.objeto_custo_item_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("9186/4.0000"));
}

// Fleet orders need the line's asset, and must be open orders of that asset's equipment: another
// asset's order is refused and cleared.
TEST_P(LinhaDistribuicao, FleetOrderOfAnotherAssetIsRefused)
{
    plano(2);
    categoria(QStringLiteral("informar_equipamento_item = 1, exige_os_mnt_aplicacao_direta = 1, "
                             "tipo_os_aplicacao_direta = 'F'"));
    const QString kNaoLocalizada =
        QStringLiteral("ATENÇÃO! Ordem de Serviço não localizado. Por favor verifique.");
    naLinha(false, {[&] {
                Linha *l = linhaEditor();
                ui::DBEdit *ordem = edit(l->gpOrdemServicoFrotas, "Ordem Serviço");
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                        QStringLiteral("É Necessário Infromar o Bem!"));
                digita(ordem, QStringLiteral("9180"));
                dialogs().verifyAllShown();
                digita(destino("Bem"), QStringLiteral("9170"));
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, kNaoLocalizada);
                digita(ordem, QStringLiteral("9181"));
                dialogs().verifyAllShown();
                EXPECT_EQ(campo("NUM_OS_FROTAS"), QString());
                digita(ordem, QStringLiteral("9180"));
                EXPECT_EQ(l->DBText6->text(), QStringLiteral("01/03/2091"));
            }});
}

// "&Novo" with nothing left to distribute shows its warning and adds nothing; with a balance it
// stores the line and opens the next one on what was left.
TEST_P(LinhaDistribuicao, NewLineNeedsABalance)
{
    plano(0);
    const struct
    {
        double gravado;
        bool saldo;
        const char *depois;
    } casos[] = {
        {100, false, "9151/9162/100.00"},
        {60, true, "9151/9162/60.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.gravado);
        sqlAdmin(QStringLiteral(
            "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1"));
        linhaGravada(9151, QStringLiteral("9162"), c.gravado);
        naLinha(true, {[&] {
                    Linha *l = linhaEditor();
                    if (!c.saldo)
                        dialogs().expectMessage(
                            MessageKind::Warning, ModalResult::Ok,
                            QStringLiteral("Não há mais Saldo a ser Distribuído!!!"));
                    click(l->B_Novo);
                    dialogs().verifyAllShown();
                    EXPECT_EQ(l->MainTable->state(),
                              c.saldo ? db::DataSetState::Insert : db::DataSetState::Edit);
                    if (c.saldo) {
                        EXPECT_EQ(campo("VALOR"), QStringLiteral("40"));
                    }
                }});
        EXPECT_EQ(linhas(), QString::fromLatin1(c.depois));
    }
}

// The editor laid out on a new line with every group the categories can show: the asset row, the
// fuel group hidden for a material that is no fuel, and the fleet order group.
TEST_P(LinhaDistribuicao, IsLaidOut)
{
    categoria(QStringLiteral("informar_equipamento_item = 1, exige_os_mnt_aplicacao_direta = 1, "
                             "tipo_os_aplicacao_direta = 'F'"));
    naLinha(false, {[&] {
                Linha *l = linhaEditor();
                EXPECT_EQ(l->caption(), QStringLiteral("Detalhes da Distribuição Financeira"));
                EXPECT_EQ(
                    l->objectName(),
                    classico()
                        ? QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe")
                        : QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo"));
                EXPECT_EQ(l->width(), classico() ? 847 : 551);
                EXPECT_FALSE(l->mostraFrotas());
                EXPECT_EQ(l->height(), 276 + l->gpOrdemServicoFrotas->height());
                expectLaidOut(l, l->objectName());
                if (!classico()) {
                    const int flash = QApplication::cursorFlashTime();
                    QApplication::setCursorFlashTime(0);
                    expectLooksLike(l, QStringLiteral("invoice/items"),
                                    QStringLiteral("linha_distribuicao"));
                    QApplication::setCursorFlashTime(flash);
                }
            }});
}

// Every statement of the editor, each kind of commitment and cost object, is accepted by the
// server.
TEST(LinhaDistribuicaoSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::linhasql::allTexts());
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, LinhaDistribuicao,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         headertest::generationName);

} // namespace
