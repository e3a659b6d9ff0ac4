// The cost-line editor "Detalhes Distribuição Financeira" opened by the "Adiciona" and
// "Modifica" of either header's distribution (the classic class over the classic header):
// the commitment, cost-object and account fields typed and left, their lookups, under either
// chart of accounts; closed documents read-only. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/editorcycle.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Custo_Novo.h>
#include <invoice/subforms/classicsubforms.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, a branch of company 6702; total 100) without cost lines; document 2
// carries a line on account 6713. Accounts (key: number, company, what): 6701: 6710 with cost
// objects 6741, 6742 and 6745; 6702: 6711 with the single object 6741; 6703: 6712 without cost
// centre; 6704: 6713 of the head company 6702, cost centre without listed objects; 6705: 6714
// with the child 6706 (6715); 6707: 6716 without commitment group; 6708: 6717 inactive; 6709:
// 6718 of another company; 6710: 6720; 6711: 6721; 6712: 6730; 6713: 6723; 6714: 6722 inactive.
// Every commitment numbered as an account is financial and of the expense group but 6719 (not
// financial); 6720 posts to its own account 6711 (6721), 6723 to 6712 (6730). The user may post
// to objects 6741 to 6744 (6744 inactive); company 1 lists commitments 6710, 6720 and 6723 for
// object 6741 and 6711 for 6742.
const char *const kEditorFixture = R"SQL(
UPDATE norva.config_norva SET data_sistema_custo_ne = NULL, plano_contas_unificado = 0,
       aprovacao_pagamento = 0;
UPDATE norva_mat.nota_entrada SET situacao = 'A', codigo_empenho = NULL, codigo_objeto_custo = NULL
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET relacionar_documentos = 0;
DELETE FROM norva_mat.nota_entrada_documentos;
DELETE FROM norva_mat.nota_entrada_custo;
DELETE FROM norva_mat.objeto_custo_item_entrada;
DELETE FROM norva.nota_referenciada_pacote;
DELETE FROM norva_mat.grupo_conta_contabil;
DELETE FROM norva_fis.conta_contabil_objeto_custo;
DELETE FROM norva_fis.conta_contabil;
DELETE FROM norva_fis.filial;
DELETE FROM norva_ger.empenho_conta;
DELETE FROM norva_ger.objeto_custo_funcionario;
DELETE FROM norva_ger.objeto_custo;
DELETE FROM norva_ger.empenho;
DELETE FROM norva_ger.grupo_empenho;
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 6749;
INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (6702, 1);
INSERT INTO norva_ger.grupo_empenho VALUES (6700, 'DESPESAS', 'D'), (6701, 'RECEITAS', 'R');
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao,
       possui_centro_custo, codigo_conta_contabil_pai, ativa, classificacao, codigo_grupo_empenho)
VALUES (6701, 1, 6710, 'MANUTENCAO', 1, NULL, 1, '3.1.10', 6700),
       (6702, 1, 6711, 'ENERGIA', 1, NULL, 1, '3.1.11', 6700),
       (6703, 1, 6712, 'FRETES', 0, NULL, 1, '3.1.12', 6700),
       (6704, 6702, 6713, 'SEGUROS', 1, NULL, 1, '3.1.13', 6700),
       (6705, 1, 6714, 'DESPESAS GERAIS', 0, NULL, 1, '3.1.14', 6700),
       (6706, 1, 6715, 'ESCRITORIO', 0, 6705, 1, '3.1.14.01', 6700),
       (6707, 1, 6716, 'DOACOES', 0, NULL, 1, '3.1.16', NULL),
       (6708, 1, 6717, 'MULTAS', 0, NULL, 0, '3.1.17', 6700),
       (6709, 6703, 6718, 'OUTRA EMPRESA', 0, NULL, 1, '3.1.18', 6700),
       (6710, 1, 6720, 'ALUGUEIS', 0, NULL, 1, '3.1.20', 6700),
       (6711, 1, 6721, 'ALUGUEIS PAGOS', 0, NULL, 1, '3.1.21', 6700),
       (6712, 1, 6730, 'COMBUSTIVEL', 0, NULL, 1, '3.1.30', 6700),
       (6713, 1, 6723, 'COMBUSTIVEL DE TERCEIROS', 0, NULL, 1, '3.1.23', 6700),
       (6714, 1, 6722, 'JUROS', 0, NULL, 0, '3.1.22', 6700);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,
       codigo_grupo_empenho, codigo_conta_contabil)
SELECT cc.conta, cc.descricao, 1, 1, 6700,
       CASE cc.conta WHEN 6720 THEN 6711 WHEN 6723 THEN 6712 END
  FROM norva_fis.conta_contabil cc WHERE cc.conta NOT IN (6721, 6730);
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro,
       codigo_grupo_empenho)
VALUES (6719, 'PROVISOES', 1, 0, 6700);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (6741, 'ABATE', 1), (6742, 'DESOSSA', 1), (6743, 'EXPEDICAO', 1), (6744, 'GRAXARIA', 0),
       (6745, 'CURRAL', 1);
INSERT INTO norva_fis.conta_contabil_objeto_custo
VALUES (6701, 6741), (6701, 6742), (6701, 6745), (6702, 6741);
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo,
       codigo_conta_contabil)
VALUES (6710, 1, 6741, 6701), (6720, 1, 6741, 6710), (6723, 1, 6741, 6712), (6711, 1, 6742, 6702);
INSERT INTO norva_rh.funcionario (codigo_funcionario, username, permite_excluir_distrib_fin,
       alterar_distribuicao)
VALUES (6749, '{USER}', 1, 1);
INSERT INTO norva_ger.objeto_custo_funcionario
VALUES (6741, 6749), (6742, 6749), (6743, 6749), (6744, 6749);
INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada,
       codigo_empenho, codigo_conta_contabil, valor, origem)
VALUES (6749, 2, 6723, 6713, 50, 'M');
)SQL";

// Document 1 relates document 2 and its category shows the related documents.
const char *const kRelacionados = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET relacionar_documentos = 1;
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_entrada_relacionada, tipo)
VALUES (6701, 1, 2, 'E');
)SQL";

const QString kEmpenhoInvalido = QStringLiteral(
    "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não "
    "estar ativo ou não ser um empenho financeiro! Verifique no cadastro de empenho!");
const QString kContaInvalida = QStringLiteral(
    "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada "
    "como visível para o módulo financeiro! Verifique o cadastro de Conta Contábil!");
const QString kContaInativa = QStringLiteral("Conta contábil não cadastrada ou inativa!");

class CustoEditor : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        if (!F_PesquisaGlobal2) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_lookup.get();
        }
    }
    void TearDown() override
    {
        if (m_lookup && F_PesquisaGlobal2 == m_lookup.get())
            F_PesquisaGlobal2 = nullptr;
        m_lookup.reset();
        HeaderScreen::TearDown();
    }
    /// The fixture under chart plano, then more.
    void fixture(int plano, const QString &more = {})
    {
        tests::adminExec(
            QString::fromUtf8(kEditorFixture)
                .replace(QStringLiteral("{USER}"), UsuarioAtual().trimmed().toUpper()) +
            QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1;")
                .arg(plano) +
            more);
    }
    TF_Nota_Entrada_Detalhe_Custo_Novo *ed()
    {
        return dynamic_cast<TF_Nota_Entrada_Detalhe_Custo_Novo *>(rooms().subForms()->custo());
    }
    db::Query &linha() { return *rooms().Q_DistribuicaoCusto; }
    QString campo(const char *name) { return linha().fieldByName(QLatin1String(name)).asString(); }
    /// Document 1's cost lines as "commitment/object/account/value".
    QString lines()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', codigo_empenho, "
                         "codigo_objeto_custo, codigo_conta_contabil, valor), ' ' ORDER BY "
                         "id_nota_entrada_custo), '') FROM norva_mat.nota_entrada_custo WHERE "
                         "sequencial_nota_entrada = 1"))
            .toString();
    }
    /// A stored line of document 1 (id 6701) with commitment, object and account.
    static QString storedLine(int empenho, const char *objeto, int conta)
    {
        return QStringLiteral("INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, "
                              "sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo, "
                              "codigo_conta_contabil, valor, origem) VALUES (6701, 1, %1, %2, %3, "
                              "40, 'M');")
            .arg(empenho)
            .arg(QString::fromLatin1(objeto))
            .arg(conta);
    }
    /// Document 1's distribution in the header of the generation; "Adiciona" (or "Modifica" of
    /// the stored line) opens the editor, inEditor runs inside it, which is closed after it.
    void edit(bool novo, const std::function<void()> &inEditor)
    {
        listCompany(1, GetParam());
        alter(1, {[this] { clickTab(rooms().TabSheetCusto); }},
              {[this, novo] { click(novo ? rooms().b_AdicionaCusto : rooms().b_ModificaCusto); },
               [&] {
                   ASSERT_TRUE(ed()->isShowingModal());
                   inEditor();
                   dialogs().verifyAllShown();
                   if (ed()->isShowingModal())
                       leave();
               },
               [this] { EXPECT_FALSE(ed()->isShowingModal()); }});
    }
    /// Leaves the editor without saving.
    void leave()
    {
        if (framework::hasChangesToSave(&linha()))
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(ed()->B_Sair);
    }
    /// Types text into edit and leaves it for the value field.
    void typeAndLeave(ui::DBEdit *edit, const QString &text)
    {
        retype(edit, text);
        focus(ed()->DBEdit4);
    }
    /// The codes of column the lookup open lists; the lookup is then cancelled or, with
    /// choose, the row of that code chosen.
    void lookup(ui::SpeedButton *button, const char *column, QString &listed,
                const QVariant &choose = {})
    {
        lookup([button] { click(button); }, column, listed, choose);
    }
    /// The same for a lookup opened by open (a key in the edit).
    void lookup(const std::function<void()> &open, const char *column, QString &listed,
                const QVariant &choose = {})
    {
        // the steps still to come wait for the editor's own loop, not the lookup's
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [&, column, choose] {
            db::Query &q = *F_PesquisaGlobal2->Query;
            QStringList codigos;
            for (int row = 0; row < q.rowCount(); ++row)
                codigos
                    << q.valueAt(row, q.fieldByName(QString::fromUtf8(column)).index()).toString();
            codigos.sort();
            listed = codigos.join(QLatin1Char(' '));
            if (choose.isValid() && q.locate(QString::fromUtf8(column), choose))
                click(F_PesquisaGlobal2->B_OK);
            else
                click(F_PesquisaGlobal2->B_Cancela);
        });
        open();
        // back in the editor once the lookup is gone
        focus(ed()->DBEdit4);
    }
    std::unique_ptr<TF_PesquisaGlobal2> m_lookup;
};

// The commitment typed and left on a new line: under the unified chart the account rule fills,
// clears or opens the cost object and the code must be a financial commitment numbered as a leaf
// account of an expense group of the company or of its head company; under commitments the
// account is derived first (its refusal comes before the commitment's), then the commitment must
// be listed for the company and the user's objects; a value other than 0 and 1 takes the
// unified statements and message without the account rule.
TEST_P(CustoEditor, TheCommitmentTypedAndLeft)
{
    const struct
    {
        const char *name;
        int plano;
        const char *codigo;
        const QString *message;       // the refusal, or none
        const char *descricao;        // DESCRICAO_EMPENHO after the exit
        const char *objeto;           // CODIGO_OBJETO_CUSTO after the exit
        bool objetoLivre;             // the cost object's edit and lookup open
        const char *conta;            // CONTA after the exit
        const char *foco = "DBEdit2"; // focused after a refusal
    } cases[] = {
        {"unified: an account of one cost object", 1, "6711", nullptr, "ENERGIA", "6741", false,
         "6711"},
        {"unified: an account of several cost objects", 1, "6710", nullptr, "MANUTENCAO", "", true,
         "6710"},
        {"unified: an account without cost centre", 1, "6712", nullptr, "FRETES", "", false,
         "6712"},
        {"unified: an account of the head company", 1, "6713", nullptr, "SEGUROS", "", true,
         "6713"},
        {"unified: no account of the company", 1, "6799", &kContaInvalida, "", "", false, "6799"},
        {"unified: an account of another company", 1, "6718", &kContaInvalida, "", "", false,
         "6718"},
        {"unified: an account with children", 1, "6714", &kContaInvalida, "", "", false, "6714"},
        {"unified: an account without commitment group", 1, "6716", &kContaInvalida, "", "", false,
         "6716"},
        {"unified: a commitment that is not financial", 1, "6719", &kContaInvalida, "", "", false,
         "6719"},
        {"commitments: listed for the user's object", 0, "6710", nullptr, "MANUTENCAO", "", true,
         "6710"},
        {"commitments: the derived account inactive", 0, "6722", &kContaInativa, "", "", true,
         "6722", "DBEdit3"},
        {"commitments: not listed for the company", 0, "6712", &kEmpenhoInvalido, "", "", true,
         "6712"},
        {"commitments: own account before the one of its number", 0, "6720", nullptr, "ALUGUEIS",
         "", true, "6721"},
        {"a value other than 0 and 1: unified statements, no account rule", 2, "6716",
         &kContaInvalida, "", "", true, "6716"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(c.plano);
        edit(true, [&] {
            if (c.message)
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, *c.message);
            typeAndLeave(ed()->DBEdit2, QString::fromUtf8(c.codigo));
            dialogs().verifyAllShown();
            if (c.message) {
                EXPECT_EQ(ed()->focusWidget()->objectName(), QString::fromLatin1(c.foco));
            }
            EXPECT_EQ(campo("DESCRICAO_EMPENHO"), QString::fromUtf8(c.descricao));
            EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QString::fromUtf8(c.objeto));
            EXPECT_EQ(campo("CONTA"), QString::fromUtf8(c.conta));
            EXPECT_EQ(!ed()->DBEdit1->isReadOnly(), c.objetoLivre);
            EXPECT_EQ(ed()->b_ObjetoCusto->isEnabled(), c.objetoLivre);
        });
    }
}

// Leaving an empty field checks nothing and clears nothing: what the earlier value filled stays.
TEST_P(CustoEditor, EmptyFieldsCheckNothing)
{
    for (int plano : {0, 1}) {
        SCOPED_TRACE(plano);
        fixture(plano, storedLine(6710, "6741", 6701));
        edit(false, [&] {
            for (ui::DBEdit *edit : {ed()->DBEdit2, ed()->DBEdit1, ed()->DBEdit3})
                if (edit->isVisible())
                    typeAndLeave(edit, QString());
            EXPECT_EQ(campo("DESCRICAO_EMPENHO"), QStringLiteral("MANUTENCAO"));
            EXPECT_EQ(campo("DESCRICAO_OBJETO_CUSTO"), QStringLiteral("ABATE"));
            EXPECT_EQ(campo("DESCRICAO_CONTA_CONTABIL"), QStringLiteral("MANUTENCAO"));
        });
    }
}

// Under the unified chart an account of one cost object fills and locks it on a new line and on
// a line whose commitment changed; a line opened and left with its commitment locks it but keeps
// the object stored.
TEST_P(CustoEditor, TheAccountRuleOnNewChangedAndUnchangedLines)
{
    const struct
    {
        const char *name;
        bool novo;
        int empenhoGuardado;
        const char *codigo; // typed, or none
        const char *objeto;
    } cases[] = {
        {"a new line", true, 0, "6711", "6741"},
        {"the commitment changed", false, 6710, "6711", "6741"},
        {"the commitment unchanged", false, 6711, nullptr, "6742"},
        {"the same commitment typed again", false, 6711, "6711", "6742"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(1, c.novo ? QString() : storedLine(c.empenhoGuardado, "6742", 6702));
        edit(c.novo, [&] {
            if (c.codigo)
                typeAndLeave(ed()->DBEdit2, QString::fromUtf8(c.codigo));
            EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QString::fromUtf8(c.objeto));
            EXPECT_TRUE(ed()->DBEdit1->isReadOnly());
            EXPECT_FALSE(ed()->b_ObjetoCusto->isEnabled());
        });
    }
}

// The cost-object lookup of the unified chart lists the account's objects of the user when the
// account has several, else every active object of the user; under commitments the user's active
// objects the commitment lists for the company. A choice is checked as a typed object is.
TEST_P(CustoEditor, TheCostObjectLookupAndExit)
{
    const struct
    {
        const char *name;
        int plano;
        const char *empenho;
        const char *listed;
        int chosen;
        const char *typed; // then typed and left
        const char *message;
    } cases[] = {
        {"unified: no object listed for the account", 1, "6713", "6741 6742 6743", 6743, "6745",
         "Objeto Custo não cadastrado ou não permitido para o usuário!"},
        {"unified: several objects listed for the account", 1, "6710", "6741 6742", 6742, "6743",
         "Objeto Custo não cadastrado ou não permitido para o usuário!"},
        {"unified: an inactive object of the user", 1, "6713", "6741 6742 6743", 6741, "6744",
         "Objeto de Custo não esta Ativo!!"},
        {"commitments: the commitment's objects", 0, "6710", "6741", 6741, "6742",
         "Objeto Custo não cadastrado ou não permitido para o usuário!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(c.plano);
        edit(true, [&] {
            typeAndLeave(ed()->DBEdit2, QString::fromUtf8(c.empenho));
            QString listed;
            lookup(ed()->b_ObjetoCusto, "Código", listed, c.chosen);
            EXPECT_EQ(listed, QString::fromUtf8(c.listed));
            EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QString::number(c.chosen));
            EXPECT_FALSE(campo("DESCRICAO_OBJETO_CUSTO").isEmpty());
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                    QString::fromUtf8(c.message));
            typeAndLeave(ed()->DBEdit1, QString::fromUtf8(c.typed));
            dialogs().verifyAllShown();
            EXPECT_EQ(ed()->focusWidget(), ed()->DBEdit1);
        });
    }
}

// Under commitments the account derived from the commitment comes from the referenced form of
// the statement only while the related-documents tab is shown with rows (document 2's line on
// 6723 is the referenced one); the account lookup lists only such accounts, but an account typed
// outside them is accepted.
TEST_P(CustoEditor, TheReferencedDerivationAndTheAccountLine)
{
    const struct
    {
        const char *name;
        const char *more;
        const char *conta;  // derived from 6723
        const char *contas; // the account lookup's list
    } cases[] = {
        {"related documents listed", kRelacionados, "6723", "6723"},
        {"the tab hidden",
         "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
         "sequencial_nota_entrada, nota_entrada_relacionada, tipo) VALUES (6701, 1, 2, 'E');",
         "6730", "6723"},
        {"no related documents", "", "6730", "6710 6711 6712 6713 6715 6716 6720 6721 6723 6730"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(0, QString::fromUtf8(c.more));
        edit(true, [&] {
            EXPECT_TRUE(ed()->Panel1->isVisible());
            typeAndLeave(ed()->DBEdit2, QStringLiteral("6723"));
            EXPECT_EQ(campo("CONTA"), QString::fromUtf8(c.conta));
            QString listed;
            lookup(ed()->b_ContaContabil, "Conta", listed);
            EXPECT_EQ(listed, QString::fromUtf8(c.contas));
            typeAndLeave(ed()->DBEdit3, QStringLiteral("6715"));
            EXPECT_EQ(campo("CODIGO_CONTA_CONTABIL"), QStringLiteral("6706"));
            EXPECT_EQ(campo("DESCRICAO_CONTA_CONTABIL"), QStringLiteral("ESCRITORIO"));
            for (const char *recusada : {"6714", "6717", "6718", "6799"}) {
                dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, kContaInativa);
                typeAndLeave(ed()->DBEdit3, QString::fromLatin1(recusada));
                dialogs().verifyAllShown();
                EXPECT_EQ(ed()->focusWidget(), ed()->DBEdit3);
            }
        });
    }
}

// A line chosen by the lookups and saved: the commitment's account and object reach the row.
TEST_P(CustoEditor, ALineChosenAndSaved)
{
    const struct
    {
        int plano;
        const char *empenhos; // the commitment lookup's list
        int empenho;
        const char *stored;
    } cases[] = {
        {1, "6710 6711 6712 6713 6715 6717 6720 6722 6723", 6711, "6711/6741/6702/100.00"},
        {0, "6710 6711 6720 6723", 6710, "6710/6741/6701/100.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plano);
        fixture(c.plano);
        edit(true, [&] {
            EXPECT_EQ(ed()->Label2->caption(),
                      c.plano == 1 ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
            EXPECT_EQ(ed()->Panel1->isVisible(), c.plano != 1);
            QString listed;
            lookup(ed()->b_empenho, c.plano == 1 ? "Conta Contábil" : "Código Empenho", listed,
                   c.empenho);
            EXPECT_EQ(listed, QString::fromUtf8(c.empenhos));
            if (c.plano == 0) {
                // F3 in the field opens its lookup
                QString objetos;
                focus(ed()->DBEdit1);
                lookup([this] { pressKey(ed()->DBEdit1, Qt::Key_F3); }, "Código", objetos, 6741);
                EXPECT_EQ(objetos, QStringLiteral("6741"));
            }
            click(ed()->B_Grava);
        });
        EXPECT_EQ(lines(), QString::fromUtf8(c.stored));
    }
}

// A line typed through the header's "Adiciona" (the value, the commitment and the cost object,
// under commitments the object by F3) and saved by "&Grava", and the stored line's value changed
// through "Modifica": the rows as written.
TEST_P(CustoEditor, ALineTypedSavedAndChanged)
{
    const struct
    {
        const char *name;
        int plano;
        bool novo;
        const char *valor;
        const char *empenho; // typed, or none
        int objeto;          // typed (or chosen by F3), or 0
        bool porF3;
        const char *stored;
    } cases[] = {
        {"unified: a new line", 1, true, "60", "6710", 6742, false, "6710/6742/6701/60.00"},
        {"commitments: a new line", 0, true, "60", "6711", 6742, true, "6711/6742/6702/60.00"},
        {"unified: the stored line's value", 1, false, "25", nullptr, 0, false,
         "6710/6741/6701/25.00"},
        {"commitments: the stored line's value", 0, false, "25", nullptr, 0, false,
         "6710/6741/6701/25.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fixture(c.plano, c.novo ? QString() : storedLine(6710, "6741", 6701));
        edit(c.novo, [&] {
            retype(ed()->DBEdit4, QString::fromUtf8(c.valor));
            if (c.empenho) {
                focus(ed()->DBEdit2);
                typeAndLeave(ed()->DBEdit2, QString::fromUtf8(c.empenho));
            }
            if (c.objeto && c.porF3) {
                QString objetos;
                focus(ed()->DBEdit1);
                lookup([this] { pressKey(ed()->DBEdit1, Qt::Key_F3); }, "Código", objetos,
                       c.objeto);
            } else if (c.objeto) {
                typeAndLeave(ed()->DBEdit1, QString::number(c.objeto));
            }
            click(ed()->B_Grava);
            dialogs().verifyAllShown();
            EXPECT_FALSE(framework::hasChangesToSave(&linha()));
        });
        EXPECT_EQ(lines(), QString::fromUtf8(c.stored));
    }
}

// The chart of accounts as each reads it at its show: the header takes 1 for the unified chart
// and any other value for commitments (the label, the grid's commitment title, the account
// columns); the editor takes exactly 1 for its label and the account line, and anything but 0 for
// its statements and their message.
TEST_P(CustoEditor, TheChartAsTheHeaderAndTheEditorReadIt)
{
    const QString empenho = QStringLiteral("Empenho");
    const QString conta = QStringLiteral("Conta Contábil");
    const struct
    {
        int plano;
        const QString &cabecalho; // the header's label and title
        bool colunasDeConta;
        const QString &rotulo; // the editor's label
        bool linhaDeConta;
        const QString &recusa; // an unknown commitment typed in the editor
    } cases[] = {
        {0, empenho, true, empenho, true, kEmpenhoInvalido},
        {1, conta, false, conta, false, kContaInvalida},
        {2, empenho, true, empenho, true, kContaInvalida},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plano);
        fixture(c.plano);
        edit(true, [&] {
            header::HeaderRooms &h = rooms();
            EXPECT_EQ(h.L_Empenho->caption(), c.cabecalho);
            EXPECT_EQ(h.grd_DistribuicaoCusto->columnByField(QStringLiteral("DESCRICAO_EMPENHO"))
                          ->caption(),
                      c.cabecalho);
            for (const char *f : {"CONTA", "DESCRICAO_CONTA_CONTABIL"}) {
                EXPECT_EQ(
                    h.grd_DistribuicaoCusto->columnByField(QString::fromLatin1(f))->isVisible(),
                    c.colunasDeConta)
                    << f;
            }
            EXPECT_EQ(ed()->Label2->caption(), c.rotulo);
            EXPECT_EQ(ed()->Panel1->isVisible(), c.linhaDeConta);
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, c.recusa);
            typeAndLeave(ed()->DBEdit2, QStringLiteral("6799"));
            dialogs().verifyAllShown();
        });
    }
}

// A closed, cancelled or denied document shows its line read-only without saving; an open one
// editable.
TEST_P(CustoEditor, ClosedCancelledAndDeniedDocumentsAreReadOnly)
{
    for (const char *situacao : {"F", "C", "R", "A"}) {
        SCOPED_TRACE(situacao);
        const bool aberto = QLatin1String(situacao) == QLatin1String("A");
        fixture(1, storedLine(6710, "6742", 6701) +
                       QStringLiteral("UPDATE norva_mat.nota_entrada SET situacao = '%1' WHERE "
                                      "sequencial_nota_entrada = 1;")
                           .arg(QLatin1String(situacao)));
        edit(false, [&] {
            for (ui::DBEdit *edit : {ed()->DBEdit4, ed()->DBEdit2, ed()->DBEdit1})
                EXPECT_EQ(edit->isReadOnly(), !aberto) << edit->objectName().toStdString();
            EXPECT_EQ(ed()->b_empenho->isEnabled(), aberto);
            EXPECT_EQ(ed()->B_Grava->isEnabled(), aberto);
            EXPECT_EQ(ed()->B_Novo->isEnabled(), aberto);
            EXPECT_EQ(campo("CODIGO_OBJETO_CUSTO"), QStringLiteral("6742"));
            if (!aberto) {
                linha().cancel();
                click(ed()->B_Sair);
            }
        });
    }
}

// The editor laid out, as it looks on a new line under commitments with its commitment typed.
TEST_P(CustoEditor, IsLaidOut)
{
    fixture(0);
    edit(true, [&] {
        TF_Nota_Entrada_Detalhe_Custo_Novo *f = ed();
        EXPECT_EQ(f->caption(), QStringLiteral("Detalhes Distribuição Financeira"));
        EXPECT_EQ(f->objectName(), GetParam() == browse::Generation::Classic
                                       ? QStringLiteral("F_Nota_Entrada_Detalhe_Custo")
                                       : QStringLiteral("F_Nota_Entrada_Detalhe_Custo_Novo"));
        typeAndLeave(f->DBEdit2, QStringLiteral("6710"));
        if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
            f->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + f->objectName() +
                           QStringLiteral(".png"));
        expectLaidOut(f, f->objectName());
        if (GetParam() == browse::Generation::Unified) {
            const int flash = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
            expectLooksLike(f, QStringLiteral("invoice/header"), QStringLiteral("custo_editor"));
            QApplication::setCursorFlashTime(flash);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, CustoEditor,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
