// The parties of the unified header, typed as the user types them: the supplier by code or tax
// id (shared tax ids through the choice dialog, inactive entities, the cleared pair), the masks
// its country and entity type give, the reception exit on a stored and on a new document, and the
// carrier a CT-e's party proposes.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

namespace {

using namespace ui::test;

// Beside the browse's fixture: a supplier of an inactive entity, two suppliers sharing a tax id
// (the first inactive), countries and entity types, the company's number mask, a reception
// document 1 holds, and carriers whose entity ids are not the parties' codes.
const char *const partes = R"SQL(
DELETE FROM norva_ven.entidade WHERE id_entidade IN (1112, 1113, 1114, 1130, 1131);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (3, 55, 'Brasil');
UPDATE norva_ven.entidade SET id_pais = 3 WHERE id_entidade = 1110;
UPDATE norva_ven.entidade SET id_pais = 2, tipo_entidade = 'E' WHERE id_entidade = 1111;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, id_pais) VALUES
  (12, 1112, 'FRIGORIFICO PARADO', '0', '99888777000166', 3),
  (13, 1113, 'IRMAOS UM', '0', '55444333000100', 3), (14, 1114, 'IRMAOS DOIS', '1', '55444333000100', 3),
  (30, 1130, 'TRANSPORTES DEZ', '1', NULL, 3), (31, 1131, 'TRANSPORTES ONZE', '1', NULL, 3);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, id_entidade) VALUES
  (12, 'FRIGORIFICO PARADO', '99888777000166', 'GO', 'A', 1112),
  (13, 'IRMAOS UM', '55444333000100', 'PR', 'A', 1113), (14, 'IRMAOS DOIS', '55444333000100', 'SC', 'A', 1114);
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, mascara_numero_documento) VALUES (1, '999999');
DELETE FROM norva_ven.recepcao_produto WHERE id_recepcao_produto IN (70, 71);
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie)
VALUES (70, 1, 1110, 9990, '1'), (71, 1, 1110, 9991, '1');
UPDATE norva_mat.nota_entrada SET id_recepcao_produto = 70 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora IN (5, 6, 1110, 1111);
-- Carriers 1110 and 1111 carry the codes of suppliers 10 and 11 as their entity: a match of the
-- party code with the entity id would pick them.
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade, placa_veiculo, uf_placa) VALUES
  (5, 'TRANSPORTES DEZ', 1110, 'AAA1B23', 'MS'), (6, 'TRANSPORTES ONZE', 1111, 'BBB2C34', 'MT'),
  (1110, 'ERRADA DEZ', 10, NULL, NULL), (1111, 'ERRADA ONZE', 11, NULL, NULL);
)SQL";

// Settlement entries of suppliers 10 (entity 1110) and 11 (1111): kinds, species that generate a
// payable or not, paid ones, entries of another document and of this one, and one created on the
// configured day but before its hour.
const char *const fechamentos = R"SQL(
UPDATE norva.config_norva SET ini_fechamento_comissao_compra = TIMESTAMP '2026-01-01 10:00:00';
DELETE FROM norva_ven.conta_corrente_entidade;
DELETE FROM norva_fin.especie_comissao;
INSERT INTO norva_fin.especie_comissao (sequencial_especie_comissao, descricao, gerar_titulo)
VALUES (1, 'FECHAMENTO', 0), (2, 'GERA TITULO', 1);
INSERT INTO norva_ven.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, sequencial_especie_comissao,
       tipo, valor, origem, id_historico_comissao_entidade, sequencial_titulo_pagar, data_lancamento) VALUES
  (501, 1110, 1, 'CG', 10, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (502, 1111, 1, 'CG', 20, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (503, 1110, 2, 'CG', 30, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (504, 1110, 1, 'CG', 40, 'E', NULL, 9, TIMESTAMP '2026-02-01 00:00:00'),
  (505, 1110, 1, 'CG', 50, 'X', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (506, 1110, 1, 'CG', 60, 'X', 7, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (507, 1110, 1, 'FG', 70, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (508, 1110, 1, 'CG', 80, 'E', NULL, NULL, TIMESTAMP '2026-01-01 08:00:00'),
  (509, 1110, 1, 'CG', 90, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00'),
  (510, 1110, 1, 'CG', 99, 'E', NULL, NULL, TIMESTAMP '2026-02-01 00:00:00');
UPDATE norva_mat.nota_entrada SET id_conta_corrente_entidade = 510 WHERE sequencial_nota_entrada = 2;
UPDATE norva_mat.nota_entrada SET id_conta_corrente_entidade = 509 WHERE sequencial_nota_entrada = 1;
)SQL";

// The rows a suite of this file adds to the parties'.
enum class Rows {
    Parties,
    SettlementEntries,
    Cities,
};

template <Rows kRows> class PartesOf : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(partes));
        if (!F_PesquisaGlobal5) {
            m_lookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_lookup.get();
        }
        if constexpr (kRows == Rows::SettlementEntries)
            tests::adminExec(QString::fromUtf8(fechamentos));
        if constexpr (kRows == Rows::Cities) {
            tests::adminExec(
                QStringLiteral("DELETE FROM norva_fin.cidade WHERE id_cidade IN (501, 502);"
                               "INSERT INTO norva_fin.cidade (id_cidade, descricao, uf) VALUES "
                               "(501, 'CAMPO GRANDE', 'MS'), (502, 'CUIABA', 'MT')"));
            if (!F_PesquisaGlobal) {
                m_global.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
                F_PesquisaGlobal = m_global.get();
            }
        }
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        m_lookup.reset();
        m_global.reset();
    }
    /// Category 1 checks the settlement entry of kind flag only.
    void kind(const char *flag)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "valida_comissao_compra = 0, "
                                        "valida_fechamento_frete_compra = 0; "
                                        "UPDATE norva_mat.categoria_nota_entrada SET %1 = 1")
                             .arg(QLatin1String(flag)));
    }
    /// The party exit's cases typed in the header Header (either generation's).
    template <class Header> void partyExit();
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
    std::unique_ptr<TF_PesquisaGlobal> m_global;
};

using Partes = PartesOf<Rows::Parties>;

// The party exit: what the row holds after typing into one of the two party edits and leaving it,
// in the header of either generation (one routine serves both).
template <Rows kRows> template <class Header> void PartesOf<kRows>::partyExit()
{
    constexpr bool classico = std::is_same_v<Header, TF_Nota_Entrada_Detalhe>;
    listCompany(1, classico ? browse::Generation::Classic : browse::Generation::Unified);
    Header *h = nullptr;
    if constexpr (classico)
        h = classic;
    else
        h = e;
    ASSERT_NE(h, nullptr);
    struct
    {
        const char *name;
        bool byTaxId;
        const char *typed;
        /// In the choice dialog: the supplier chosen (0: cancelled); -1 when none opens.
        int chosen;
        const char *message; // error shown, or nothing
        const char *codigo, *nome, *cgc, *uf;
        /// Masks of the plate and of the number (nothing: not checked).
        const char *plateMask, *numberMask;
    } cases[] = {
        {"by code", false, "11", -1, nullptr, "11", "BOA VISTA PECUARIA", "23456789000106", "MT",
         "", ""},
        {"by tax id", true, "12345678000195", -1, nullptr, "10", "D'AVILA CARNES LTDA",
         "12345678000195", "MS", "LLL 0A00", "999999"},
        {"shared tax id, dialog cancelled", true, "55444333000100", 0, nullptr, "<null>", "<null>",
         "55444333000100", "<null>", nullptr, nullptr},
        {"inactive supplier by code", false, "12", -1,
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
         "Entidades! ",
         "<null>", "<null>", "<null>", "<null>", "", "999999"},
        {"inactive supplier through the dialog", true, "55444333000100", 13, nullptr, "13",
         "IRMAOS UM", "55444333000100", "PR", "LLL 0A00", "999999"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message)
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.message));
        // A tax id resolves only while no supplier code stays on the row: those are typed on a
        // new document, the codes on document 1.
        std::vector<Step> steps{[&] {
            ui::DBEdit *edit = c.byTaxId ? h->DBEdtCNPJPessoa : h->DBEdit1;
            retype(edit, QString::fromLatin1(c.typed));
            pressKey(edit, Qt::Key_Tab);
        }};
        if (c.chosen >= 0)
            steps.push_back([&] {
                ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                if (c.chosen == 0) {
                    click(F_PesquisaGlobal5->B_Cancela);
                } else {
                    ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"),
                                                                 double(c.chosen)));
                    click(F_PesquisaGlobal5->B_OK);
                }
            });
        steps.push_back([&] {
            EXPECT_EQ(text("CODIGO_FORNECEDOR"), QString::fromUtf8(c.codigo));
            EXPECT_EQ(text("RAZAO_SOCIAL_FORNECEDOR"), QString::fromUtf8(c.nome));
            EXPECT_EQ(text("CGC_FORNECEDOR"), QString::fromUtf8(c.cgc));
            EXPECT_EQ(text("UF_CLIENTE_FORNECEDOR"), QString::fromUtf8(c.uf));
            if (c.message) {
                EXPECT_TRUE(h->DBEdit1->hasFocus());
            }
            // Without a supplier the masks stay as they were.
            if (c.plateMask) {
                EXPECT_EQ(
                    m_data->notaEntrada().fieldByName(QStringLiteral("PLACA_VEICULO")).editMask(),
                    QString::fromLatin1(c.plateMask));
            }
            if (c.numberMask) {
                EXPECT_EQ(
                    m_data->notaEntrada().fieldByName(QStringLiteral("NOTA_ENTRADA")).editMask(),
                    QString::fromLatin1(c.numberMask));
            }
            m_data->notaEntrada().cancel();
            if (h->isShowingModal())
                click(h->B_Sair);
        });
        if (c.byTaxId) {
            m_header->enableNewDocumentControls();
            duringModal([&] { h->NovoRegistro(&m_data->notaEntrada()); }, steps);
        } else {
            alter(1, steps);
        }
        dialogs().verifyAllShown();
    }
}

TEST_F(Partes, PartyExit)
{
    partyExit<TF_Nota_Entrada_Detalhe_Novo>();
}

TEST_F(Partes, PartyExitOfTheClassicHeader)
{
    partyExit<TF_Nota_Entrada_Detalhe>();
}

// The party's tax id reads with its mask and is typed as digits.
TEST_F(Partes, TheTaxIdShowsItsMask)
{
    listCompany(1);
    m_header->enableNewDocumentControls();
    duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    retype(e->DBEdit1, QStringLiteral("10"));
                    pressKey(e->DBEdit1, Qt::Key_Tab);
                    click(e->DBEdit2);
                    EXPECT_EQ(e->DBEdtCNPJPessoa->text(), QStringLiteral("12.345.678/0001-95"));
                    expectLooksLike(e->DBEdtCNPJPessoa, QStringLiteral("invoice/header"),
                                    QStringLiteral("cnpj_com_mascara"));
                    click(e->DBEdtCNPJPessoa);
                    EXPECT_EQ(e->DBEdtCNPJPessoa->text(), QStringLiteral("12345678000195"));
                    EXPECT_EQ(text("CGC_FORNECEDOR"), QStringLiteral("12345678000195"));
                    m_data->notaEntrada().cancel();
                    click(e->B_Sair);
                }});
}

// A CPF or CNPJ whose check digits are wrong is not looked up (it would find nobody and be
// cleared): it says why, and what was typed stays in the edit with the focus.
TEST_F(Partes, AWrongCheckDigitSaysWhyAndKeepsWhatWasTyped)
{
    const struct
    {
        const char *typed, *message;
    } cases[] = {
        {"12345678000196", "CNPJ inválido: dígito verificador não confere."},
        {"12.345.678/0001-96", "CNPJ inválido: dígito verificador não confere."},
        {"12345678900", "CPF inválido: dígito verificador não confere."},
    };
    listCompany(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QString::fromUtf8(c.message));
        m_header->enableNewDocumentControls();
        duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); },
                    {[&] {
                         retype(e->DBEdtCNPJPessoa, QString::fromUtf8(c.typed));
                         pressKey(e->DBEdtCNPJPessoa, Qt::Key_Tab);
                     },
                     [&] {
                         EXPECT_TRUE(e->DBEdtCNPJPessoa->hasFocus());
                         EXPECT_EQ(e->DBEdtCNPJPessoa->text(), QString::fromUtf8(c.typed));
                         EXPECT_EQ(text("CODIGO_FORNECEDOR"), QStringLiteral("<null>"));
                         m_data->notaEntrada().cancel();
                         click(e->B_Sair);
                     }});
        dialogs().verifyAllShown();
    }
}

// Clearing the code clears the tax id, and once the focus leaves both edits they show what to
// type.
TEST_F(Partes, ClearingTheCodeClearsTheTaxIdAndShowsThePlaceholders)
{
    listCompany(1);
    m_header->enableNewDocumentControls();
    duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    retype(e->DBEdit1, QStringLiteral("10"));
                    pressKey(e->DBEdit1, Qt::Key_Tab);
                    EXPECT_EQ(text("CGC_FORNECEDOR"), QStringLiteral("12345678000195"));
                    retype(e->DBEdit1, QStringLiteral("1"));
                    pressKey(e->DBEdit1, Qt::Key_Backspace);
                    pressKey(e->DBEdit1, Qt::Key_Tab);
                    EXPECT_EQ(text("CODIGO_FORNECEDOR"), QStringLiteral("<null>"));
                    EXPECT_EQ(text("CGC_FORNECEDOR"), QStringLiteral("<null>"));
                    click(e->DBEdit2);
                    EXPECT_EQ(e->DBEdit1->placeholderText(), QStringLiteral("Código"));
                    EXPECT_EQ(e->DBEdtCNPJPessoa->placeholderText(), QStringLiteral("CNPJ"));
                    m_data->notaEntrada().cancel();
                    click(e->B_Sair);
                }});
}

// The classic header's party edits: the same code left again keeps the expense contract, another
// code clears it; an emptied code empties the tax id and the placeholders show; a tax id with a
// quote in it reaches the supplier choice as a value.
TEST_F(Partes, TheClassicPartyEdits)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, "
        "id_entidade) VALUES (15, 'ASPAS UM', '55''44', 'PR', 'A', 1114), "
        "(16, 'ASPAS DOIS', '55''44', 'SC', 'A', 1114)"));
    listCompany(1, browse::Generation::Classic);
    TF_Nota_Entrada_Detalhe *h = classic;
    QVariant codigo, uf, nome;
    alter(1, {[&] {
                  m_data->notaEntrada()
                      .fieldByName(QStringLiteral("DESCRICAO_CONTRATO"))
                      .setValue(QStringLiteral("CONTRATO SETE"));
                  retype(h->DBEdit1, QStringLiteral("10"));
                  pressKey(h->DBEdit1, Qt::Key_Tab);
                  EXPECT_EQ(text("DESCRICAO_CONTRATO"), QStringLiteral("CONTRATO SETE"));
                  retype(h->DBEdit1, QStringLiteral("11"));
                  pressKey(h->DBEdit1, Qt::Key_Tab);
                  EXPECT_EQ(text("DESCRICAO_CONTRATO"), QStringLiteral("<null>"));
                  EXPECT_EQ(text("RAZAO_SOCIAL_FORNECEDOR"), QStringLiteral("BOA VISTA PECUARIA"));
                  EXPECT_EQ(h->DBEdit1->placeholderText(), QString());
                  retype(h->DBEdit1, QStringLiteral("1"));
                  pressKey(h->DBEdit1, Qt::Key_Backspace);
                  pressKey(h->DBEdit1, Qt::Key_Tab);
                  EXPECT_EQ(text("CODIGO_FORNECEDOR"), QStringLiteral("<null>"));
                  EXPECT_EQ(text("CGC_FORNECEDOR"), QStringLiteral("<null>"));
                  click(h->DBEdit2);
                  EXPECT_EQ(h->DBEdit1->placeholderText(), QStringLiteral("Código"));
                  EXPECT_EQ(h->DBEdtCNPJPessoa->placeholderText(), QStringLiteral("CNPJ"));
                  // the choice among the suppliers of one tax id, as the load opens it
                  h->escolheFornecedorCNPJ(QStringLiteral("55'44"), codigo, uf, nome);
              },
              [&] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  EXPECT_EQ(F_PesquisaGlobal5->Query->recordCount(), 2);
                  ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"), 16.0));
                  click(F_PesquisaGlobal5->B_OK);
              },
              [&] {
                  EXPECT_EQ(codigo.toInt(), 16);
                  EXPECT_EQ(nome.toString(), QStringLiteral("ASPAS DOIS"));
                  EXPECT_EQ(uf.toString(), QStringLiteral("SC"));
                  m_data->notaEntrada().cancel();
              }});
}

// The classic header's requester and company exits: an inactive requester is named and refused,
// an active one named; a company the user may not use is refused, cleared and focused.
TEST_F(Partes, TheClassicRequesterAndCompanyExits)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_rh.funcionario WHERE codigo_funcionario IN (8, 9);"
        "INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES "
        "(8, 'PARADO DA SILVA', 1112), (9, 'ATIVO DE SOUZA', 1110);"
        // purchases approved by workflow: the requester is asked
        "INSERT INTO norva_ger.grupo_workflow (id_grupo_workflow, id_tabela_base, descricao, "
        "ativo) VALUES (6302, 1, 'Aprovação de compras', 1);"
        "UPDATE norva_mat.categoria_nota_entrada SET obrigatorio_ordem_compra = 0, "
        "contrato_despesa = 0 WHERE sequencial_categoria_entrada = 1"));
    listCompany(1, browse::Generation::Classic);
    TF_Nota_Entrada_Detalhe *h = classic;
    alter(1, {[&] {
              dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                      QStringLiteral("Atenção! Esse Solicitante encontra-se "
                                                     "inativado no Sistema. Verificar o Cadastro "
                                                     "de Entidades! "));
              retype(h->DBEdit11, QStringLiteral("8"));
              pressKey(h->DBEdit11, Qt::Key_Tab);
              dialogs().verifyAllShown();
              EXPECT_EQ(text("NOME"), QStringLiteral("PARADO DA SILVA"));
              retype(h->DBEdit11, QStringLiteral("9"));
              pressKey(h->DBEdit11, Qt::Key_Tab);
              EXPECT_EQ(text("NOME"), QStringLiteral("ATIVO DE SOUZA"));
              m_data->notaEntrada().cancel();
          }});
    tests::adminExec(
        QStringLiteral("DELETE FROM norva_ger.grupo_workflow WHERE id_grupo_workflow = 6302"));
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Empresa não permitida ou não cadastrada!"));
    m_header->enableNewDocumentControls();
    duringModal([&] { h->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    retype(h->DBEdit5, QStringLiteral("99"));
                    pressKey(h->DBEdit5, Qt::Key_Tab);
                    EXPECT_EQ(text("CODIGO_EMPRESA"), QStringLiteral("<null>"));
                    EXPECT_TRUE(h->DBEdit5->hasFocus());
                    retype(h->DBEdit5, QStringLiteral("1"));
                    pressKey(h->DBEdit5, Qt::Key_Tab);
                    EXPECT_FALSE(text("RAZAO_SOCIAL_EMPRESA").startsWith(QLatin1Char('<')));
                    m_data->notaEntrada().cancel();
                    click(h->B_Sair);
                }});
    dialogs().verifyAllShown();
}

// A reception another document holds is refused on a new document; the document that holds it
// keeps it when edited.
TEST_F(Partes, ReceptionInEditAndOnANewDocument)
{
    listCompany(1);
    alter(1, {[&] {
              e->PnRecepcao->setVisible(true);
              retype(e->DBEdit16, QStringLiteral("70"));
              click(e->DBEdit2);
              EXPECT_EQ(text("ID_RECEPCAO_PRODUTO"), QStringLiteral("70"));
              m_data->notaEntrada().cancel();
          }});
    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                            QStringLiteral("Recepção do Produto não informada no Sistema!"));
    m_header->enableNewDocumentControls();
    duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    retype(e->DBEdit1, QStringLiteral("10"));
                    click(e->DBEdit4);
                    e->PnRecepcao->setVisible(true);
                    retype(e->DBEdit16, QStringLiteral("70"));
                    click(e->DBEdit4);
                    EXPECT_EQ(text("ID_RECEPCAO_PRODUTO"), QStringLiteral("<null>"));
                    EXPECT_TRUE(e->DBEdit16->hasFocus());
                    retype(e->DBEdit16, QStringLiteral("71"));
                    click(e->DBEdit4);
                    EXPECT_EQ(text("ID_RECEPCAO_PRODUTO"), QStringLiteral("71"));
                    m_data->notaEntrada().cancel();
                    click(e->B_Sair);
                }});
    dialogs().verifyAllShown();
}

// The carrier a CT-e's new party proposes is the one of the party's entity (never the one whose
// entity id equals the party code): in edit the user is asked before it replaces the row's
// carrier, on a new document it is set at once.
TEST_F(Partes, CarrierProposalOfACte)
{
    tests::adminExec(
        QStringLiteral("UPDATE norva_mat.nota_entrada SET id_modelo_documento_efd = 2, "
                       "sequencial_transportadora = 5 WHERE sequencial_nota_entrada = 1"));
    listCompany(1);
    for (const auto answer : {ui::ModalResult::No, ui::ModalResult::Yes}) {
        SCOPED_TRACE(answer == ui::ModalResult::Yes ? "Yes" : "No");
        dialogs().expectMessage(
            ui::MessageKind::Confirmation, answer,
            QStringLiteral("Deseja alterar a Transportadora da aba de Transporte ?"));
        alter(1, {[&] {
                  e->tbsTransporte->setTabVisible(true);
                  retype(e->DBEdit1, QStringLiteral("11"));
                  click(e->DBEdit2);
                  EXPECT_EQ(text("SEQUENCIAL_TRANSPORTADORA"), answer == ui::ModalResult::Yes
                                                                   ? QStringLiteral("6")
                                                                   : QStringLiteral("5"));
                  EXPECT_EQ(text("RAZAO_SOCIAL"), answer == ui::ModalResult::Yes
                                                      ? QStringLiteral("TRANSPORTES ONZE")
                                                      : QStringLiteral("TRANSPORTES DEZ"));
                  m_data->notaEntrada().cancel();
              }});
        dialogs().verifyAllShown();
    }
    m_header->enableNewDocumentControls();
    duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    retype(e->DBEdtModeloDocumento, QStringLiteral("57"));
                    click(e->DBEdit4);
                    e->tbsTransporte->setTabVisible(true);
                    retype(e->DBEdit1, QStringLiteral("10"));
                    click(e->DBEdit4);
                    EXPECT_EQ(text("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("5"));
                    EXPECT_EQ(text("PLACA_VEICULO"), QStringLiteral("AAA1B23"));
                    m_data->notaEntrada().cancel();
                    click(e->B_Sair);
                }});
}

} // namespace

namespace {

using ContaFechamento = PartesOf<Rows::SettlementEntries>;

// The settlement entry typed on document 1 (supplier 10): kept, or refused with the message,
// emptied and the focus back in it.
TEST_F(ContaFechamento, TypedEntry)
{
    const char *const naoLocalizado =
        "Código de Fechamento não Localizado!\rVerifique se a Comissão Compra foi fechada ou \rSe "
        "este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado a Data de "
        "Início do Processo de Fechamento de Comissão de Compra no Config do Sistema ou \rSe a "
        "Espécie de Comissão de Fechamento está configurada para gerar título a pagar!";
    struct
    {
        const char *name;
        const char *flag;
        const char *typed;
        const char *message; // nothing: accepted
    } cases[] = {
        {"open purchase commission", "valida_comissao_compra", "501", nullptr},
        {"the one this document already pays", "valida_comissao_compra", "509", nullptr},
        {"a typed entry of a closing history", "valida_comissao_compra", "506", nullptr},
        {"another supplier's", "valida_comissao_compra", "502",
         "Fornecedor informado na nota diferente da entidade informada no fechamento da "
         "comissão!"},
        {"species that generates a payable", "valida_comissao_compra", "503", naoLocalizado},
        {"already paid", "valida_comissao_compra", "504", naoLocalizado},
        {"neither typed nor closed", "valida_comissao_compra", "505", naoLocalizado},
        {"another document pays it", "valida_comissao_compra", "510", naoLocalizado},
        {"before the configured hour", "valida_comissao_compra", "508", naoLocalizado},
        {"freight entry under commission", "valida_comissao_compra", "507",
         "Código de Fechamento não Localizado!\rVerifique se a Comissão Compra foi fechada ou \rSe "
         "este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado a Data de "
         "Início do Processo de Fechamento de Comissão de Compra no Config do Sistema ou \rSe a "
         "Espécie de Comissão de Fechamento está configurada para gerar título a pagar!"},
        {"freight settlement", "valida_fechamento_frete_compra", "507", nullptr},
        {"commission under freight", "valida_fechamento_frete_compra", "501",
         "Código de Fechamento não Localizado!\rVerifique se o Frete Compra foi fechado ou \rSe "
         "este fechamento já foi relacionado a um outra Nota Entrada ou \rSe está setado a Data de "
         "Início do Processo de Fechamento de Frete Compra no Config do Sistema ou \rSe a Espécie "
         "de Comissão de Fechamento está configurada para gerar título a pagar!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        kind(c.flag);
        listCompany(1);
        if (c.message)
            dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.message));
        alter(1, {[&] {
                  ASSERT_TRUE(e->Pnl_FechamentoComissaEntidade->isVisibleTo(e));
                  retype(e->DBE_ComissaoEntidade, QString::fromLatin1(c.typed));
                  click(e->DBEdit2);
                  EXPECT_EQ(text("ID_CONTA_CORRENTE_ENTIDADE"),
                            c.message ? QStringLiteral("<null>") : QString::fromLatin1(c.typed));
                  if (c.message) {
                      EXPECT_TRUE(e->DBE_ComissaoEntidade->hasFocus());
                  }
                  m_data->notaEntrada().cancel();
              }});
        dialogs().verifyAllShown();
    }
}

// The lookup offers the supplier's open entries of the category's kind (the configured day
// counts whole); a choice is checked like a typed one. Without a supplier it asks for one.
TEST_F(ContaFechamento, Lookup)
{
    kind("valida_comissao_compra");
    listCompany(1);
    alter(
        1,
        {[&] { click(e->b_comissaoentidade); },
         [&] {
             ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
             QStringList offered;
             db::Query *q = F_PesquisaGlobal5->Query;
             for (q->first(); !q->eof(); q->next())
                 offered << q->fieldByName(QStringLiteral("Código Fechamento Comissão")).asString();
             EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("501 506 508 509"));
             ASSERT_TRUE(q->locate(QStringLiteral("Código Fechamento Comissão"), 501.0));
             click(F_PesquisaGlobal5->B_OK);
         },
         [&] {
             EXPECT_EQ(text("ID_CONTA_CORRENTE_ENTIDADE"), QStringLiteral("501"));
             m_data->notaEntrada().cancel();
         }});
    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                            QStringLiteral("Informe o Fornecedor!"));
    m_header->enableNewDocumentControls();
    duringModal([&] { e->NovoRegistro(&m_data->notaEntrada()); }, {[&] {
                    click(e->b_comissaoentidade);
                    EXPECT_FALSE(activeDialog<TF_PesquisaGlobal5>());
                    m_data->notaEntrada().cancel();
                    click(e->B_Sair);
                }});
    dialogs().verifyAllShown();
}

} // namespace

namespace {

using Pesquisas = PartesOf<Rows::Cities>;

// F3 in the carrier edit searches carriers by a typed word; the lookup buttons of the freight
// cities choose a city: each choice passes the edit's exit like a typed value.
TEST_F(Pesquisas, CarrierByWordAndFreightCities)
{
    listCompany(1);
    alter(1, {[&] {
                  // The lower tabs show for a CT-e; document 1 is an NF-e.
                  e->pnlPageControl2->setVisible(true);
                  e->tbsTransporte->setTabVisible(true);
                  e->PageControl2->setActivePage(e->tbsTransporte);
                  click(e->DBEdit13);
                  pressKey(e->DBEdit13, Qt::Key_F3);
              },
              [&] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                  retype(F_PesquisaGlobal->Word_Search, QStringLiteral("transportes onze"));
                  click(F_PesquisaGlobal->B_Pesquisa);
                  ASSERT_EQ(F_PesquisaGlobal->Query->recordCount(), 1);
                  click(F_PesquisaGlobal->B_OK);
              },
              [&] {
                  EXPECT_EQ(text("SEQUENCIAL_TRANSPORTADORA"), QStringLiteral("6"));
                  EXPECT_EQ(text("RAZAO_SOCIAL"), QStringLiteral("TRANSPORTES ONZE"));
                  EXPECT_EQ(text("PLACA_VEICULO"), QStringLiteral("BBB2C34"));
                  click(e->btnCidadeOrigem);
              },
              [&] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(QStringLiteral("Código"), 502.0));
                  click(F_PesquisaGlobal5->B_OK);
              },
              [&] {
                  EXPECT_EQ(text("ORIGEM_FRETE"), QStringLiteral("502"));
                  EXPECT_EQ(text("CID_ORIG_DESC"), QStringLiteral("CUIABA"));
                  click(e->btnCidadeDestino);
              },
              [&] {
                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                  click(F_PesquisaGlobal5->B_Cancela);
              },
              [&] {
                  EXPECT_EQ(text("DESTINO_FRETE"), QStringLiteral("<null>"));
                  m_data->notaEntrada().cancel();
              }});
}

} // namespace
