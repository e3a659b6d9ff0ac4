// The related documents of a document typed in their editor as the user does: the checks of a
// typed note, a load list with its child load lists, the manual apportionment, a typed producer
// note and its key, and the type controls once a reference exists. Rows are read back from the
// database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/subforms/U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/Rotinas.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QCoreApplication>
#include <QDate>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;
using Editor = TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo;

// Document 1 (number 120, series 1, supplier 10, total 100) relates incoming documents; incoming
// documents 5001 (one), 5002 (two of them), 5003 (cancelled), 5004; outgoing notes on load list 71,
// on 72 (a transshipment under 71), on 73 (a child of 71 without transshipment), one cancelled;
// producer 30 (CPF of 11 digits) with property 41 in MS, property 42 of another entity.
const char *const kRelacionados = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0;
UPDATE norva_mat.categoria_nota_entrada SET relacionar_documentos = 1, permitir_digitacao_manual = 1;
UPDATE norva_mat.nota_entrada SET tipo_documentos_relacionados = 'NE', rateio_manual = 0,
       valor_total = 100 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.nota_entrada_documentos;
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada BETWEEN 9101 AND 9110;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       situacao, codigo_fornecedor, data_entrada, data_emissao, valor_total)
VALUES (9101, 1, 5001, '1', 'A', 10, current_date, current_date, 40),
       (9102, 1, 5002, '1', 'A', 10, current_date, current_date, 10),
       (9103, 1, 5002, '1', 'A', 11, current_date, current_date, 10),
       (9104, 1, 5003, '1', 'C', 10, current_date, current_date, 10),
       (9105, 1, 5004, '1', 'A', 10, current_date, current_date, 10);
DELETE FROM norva_ven.romaneio;
INSERT INTO norva_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, transbordo_carga)
VALUES (71, NULL, 0), (72, 71, 1), (73, 71, 0), (74, NULL, 0);
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 9201 AND 9210;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, situacao,
       codigo_cliente, sequencial_romaneio, valor_total)
VALUES (9201, 1, 7001, '1', 'A', 20, 71, 50), (9202, 1, 7002, '1', 'A', 20, 72, 60),
       (9203, 1, 7003, '1', 'A', 20, 73, 70), (9204, 1, 7004, '1', 'C', 20, 71, 80),
       (9205, 1, 7005, '1', 'A', 20, 74, 90);
DELETE FROM norva_ven.entidade WHERE id_entidade IN (1130, 1131);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (30, 1130, 'JOAO PECUARISTA', '1', '123.456.789-01'), (31, 1131, 'OUTRO', '1', '98765432100');
INSERT INTO norva_ven.tipo_entidade (codigo_tipo_entidade, descricao) VALUES (5, 'Pecuarista')
    ON CONFLICT DO NOTHING;
INSERT INTO norva_ven.relacionamento_entidade (id_entidade, codigo_tipo_entidade)
VALUES (1130, 5), (1131, 5) ON CONFLICT DO NOTHING;
DELETE FROM norva_pec.pecuarista WHERE id_pecuarista = 31;
INSERT INTO norva_pec.pecuarista (id_pecuarista, id_entidade, possui_cnpj, cpf_cnpj)
VALUES (31, 1130, 0, '12345678901');
DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural IN (41, 42);
DELETE FROM norva_fin.cidade WHERE id_cidade = 541;
INSERT INTO norva_fin.cidade (id_cidade, descricao, uf) VALUES (541, 'CAMPO GRANDE', 'MS');
INSERT INTO norva_mat.estado (uf, nome, codigo_orgao_sefaz) VALUES ('MS', 'Mato Grosso do Sul', 50)
    ON CONFLICT (uf) DO UPDATE SET codigo_orgao_sefaz = 50;
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, id_cidade)
VALUES (41, 1130, 'Fazenda Boa Vista', 541), (42, 1131, 'Fazenda Outra', 541);
)SQL";

class Relacionados : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kRelacionados));
    }
    static Editor *editor() { return activeDialog<Editor>(); }
    /// Types text into the edit captioned caption of the editor's page.
    static void type(QWidget *page, const char *caption, const QString &text)
    {
        retype(fieldByCaption(page, QString::fromUtf8(caption)), text);
    }
    /// The references of document 1 as "kind/incoming/outgoing/load list/apportioned" (empty
    /// values left out).
    QString references()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', tipo, "
                         "nota_entrada_relacionada, nota_saida_relacionada, sequencial_romaneio, "
                         "valor_rateio), '|' ORDER BY nota_saida_relacionada, "
                         "nota_entrada_relacionada, id_nota_entrada_documentos), '-') FROM "
                         "norva_mat.nota_entrada_documentos WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// The editor refused: it leaves without saving.
    void leaveEditor()
    {
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(editor()->B_Sair);
    }
    /// On the related documents' tab of document 1: "Adiciona", then fill inside the editor,
    /// then its save; message (when any) refuses it and the editor is left.
    void add(const std::function<void(Editor &)> &fill, MessageKind kind = MessageKind::Error,
             const QString &message = {})
    {
        listCompany(1);
        alter(1, {[this] { clickTab(e->tsDocumentosRelacionados); }},
              {[this] { click(e->b_addDocumentosRelacionados); },
               [&] {
                   ASSERT_NE(editor(), nullptr);
                   fill(*editor());
                   if (!message.isEmpty())
                       dialogs().expectMessage(kind, ModalResult::Ok, message);
                   click(editor()->B_Grava);
                   dialogs().verifyAllShown();
                   if (!message.isEmpty())
                       leaveEditor();
               },
               [this] { EXPECT_EQ(activeDialog<Editor>(), nullptr); }});
    }
};

// A typed incoming note is found by number, series and the party's tax id; none, two, the
// document itself, a cancelled one and one already related are refused with their messages.
TEST_F(Relacionados, ATypedIncomingNoteIsFoundOnceAndValid)
{
    const struct
    {
        const char *name;
        const char *numero;
        const char *cnpj;
        QString message;
        QString stored;
    } cases[] = {
        {"none", "5999", "",
         QStringLiteral(
             "A nota de entrada informada não foi localizada. Por favor, verifique os dados!"),
         QStringLiteral("-")},
        {"two", "5002", "",
         QStringLiteral("Existe mais de uma nota de entrada cadastrada com os parametros "
                        "informados. \rPor favor, localize a nota desejada pelo botão de "
                        "pesquisa!"),
         QStringLiteral("-")},
        {"itself", "120", "12345678000195",
         QStringLiteral("Operação não permitida! A Nota Fiscal que está sendo editada não pode "
                        "ser relacionada a ela mesma!"),
         QStringLiteral("-")},
        {"cancelled", "5003", "",
         QStringLiteral("Operação não permitida! Nota Fiscal Cancelada ou Denegada!"),
         QStringLiteral("-")},
        {"two, one of the party", "5002", "12345678000195", {}, QStringLiteral("E/9102")},
        {"found", "5001", "", {}, QStringLiteral("E/9101|E/9102")},
        {"twice", "5001", "", QStringLiteral("Documento já relacionado!"),
         QStringLiteral("E/9101|E/9102")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(
            [&](Editor &ed) {
                EXPECT_EQ(ed.pc_Notas->activePage(), ed.ts_nota_entrada);
                type(ed.ts_nota_entrada, "Número", QString::fromLatin1(c.numero));
                type(ed.ts_nota_entrada, "Série", QStringLiteral("1"));
                type(ed.ts_nota_entrada, "CNPJ/CPF", QString::fromLatin1(c.cnpj));
            },
            MessageKind::Information, c.message);
        EXPECT_EQ(references(), c.stored);
    }
}

// A load list relates its free, valid outgoing notes and those of its child load lists, a
// transshipment child's under the master; then type and "Rateio Manual" are locked until the
// last reference is deleted. A load list without free notes is refused.
TEST_F(Relacionados, ALoadListRelatesItsNotesAndThoseOfItsChildren)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                                    "tipo_documentos_relacionados = 'NS' WHERE "
                                    "sequencial_nota_entrada = 1"));
    add([](Editor &ed) {
        EXPECT_EQ(ed.pc_Notas->activePage(), ed.ts_nota_saida);
        type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71"));
    });
    EXPECT_EQ(references(), QStringLiteral("S/9201/71|S/9202/71|S/9203/73"));
    add([](Editor &ed) { type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71")); },
        MessageKind::Information,
        QStringLiteral("Não existem notas disponíveis para o romaneio informado!"));
    EXPECT_EQ(references(), QStringLiteral("S/9201/71|S/9202/71|S/9203/73"));

    listCompany(1);
    alter(1, {[this] { clickTab(e->tsDocumentosRelacionados); }}, {[this] {
              EXPECT_FALSE(e->dbcomboTipo->isEnabled());
              EXPECT_FALSE(e->checkRateioManual->isEnabled());
              for (int i = 0; i < 3; ++i) {
                  dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                          QStringLiteral("Confirma exclusão do registro?"));
                  click(e->b_delDocumentosRelacionados);
              }
              EXPECT_EQ(references(), QStringLiteral("-"));
              EXPECT_TRUE(e->dbcomboTipo->isEnabled());
              EXPECT_FALSE(e->checkRateioManual->isVisible());
          }});
}

// With "Rateio Manual" a new reference proposes the rest of the document's value; 0 is refused, a
// total above the document's value is refused, also for a load list, whose notes are then not
// stored either.
TEST_F(Relacionados, TheManualApportionmentProposesTheRestAndRefusesTooMuch)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET rateio_manual = 1 WHERE "
                                    "sequencial_nota_entrada = 1"));
    const QString zero = QStringLiteral(
        "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
        "referenciados é obrigatório preencher o Valor de Rateio!");
    add(
        [](Editor &ed) {
            EXPECT_EQ(ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).asFloat(),
                      100.0);
            type(ed.ts_nota_entrada, "Número", QStringLiteral("5001"));
            type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("0"));
        },
        MessageKind::Error, zero);
    add([](Editor &ed) {
        type(ed.ts_nota_entrada, "Número", QStringLiteral("5001"));
        type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("60"));
    });
    EXPECT_EQ(references(), QStringLiteral("E/9101/60.00"));
    add(
        [](Editor &ed) {
            EXPECT_EQ(ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).asFloat(),
                      40.0);
            type(ed.ts_nota_entrada, "Número", QStringLiteral("5004"));
            type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("50"));
        },
        MessageKind::Error,
        QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 110 "
                       "ultrapassou o valor da nota Fiscal R$ 100! Por Favor Verifique!"));
    // a load list over the rest: none of its notes is left
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                                    "tipo_documentos_relacionados = 'NS' WHERE "
                                    "sequencial_nota_entrada = 1"));
    add(
        [](Editor &ed) {
            type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71"));
            ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).setValue(50);
        },
        MessageKind::Error,
        QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 110 "
                       "ultrapassou o valor da nota Fiscal R$ 100! Por Favor Verifique!"));
    EXPECT_EQ(references(), QStringLiteral("E/9101/60.00"));
}

// A typed producer note: its property must be the producer's, each value is required, and an
// NF-e's key must carry the property's or producer's CNPJ or CPF (an 11-digit CPF padded to 14)
// and agree with the typed note.
TEST_F(Relacionados, ATypedProducerNoteIsCheckedAgainstItsKey)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                                    "tipo_documentos_relacionados = 'NP' WHERE "
                                    "sequencial_nota_entrada = 1"));
    const QDate emissao(2026, 3, 2);
    auto chave = [&](const QString &emitente) {
        const QString corpo = QStringLiteral("50") + emissao.toString(QStringLiteral("yyMM")) +
                              emitente + QStringLiteral("55") + QStringLiteral("001") +
                              QStringLiteral("000000777") + QStringLiteral("100000007");
        return corpo + DigitoModulo11(corpo, 9, false);
    };
    const struct
    {
        const char *name;
        const char *propriedade;
        const char *serie;
        QString chave;
        MessageKind kind;
        QString message;
        QString stored;
    } cases[] = {
        {"another's property", "42", "1", chave(QStringLiteral("00012345678901")),
         MessageKind::Information,
         QStringLiteral("Propriedade Rural inválida para o Pecuarista informado ! "),
         QStringLiteral("-")},
        {"no series", "41", "", chave(QStringLiteral("00012345678901")), MessageKind::Information,
         QStringLiteral("A Série deve ser informada ! "), QStringLiteral("-")},
        {"no key", "41", "1", QString(), MessageKind::Information,
         QStringLiteral("A chave de acesso deve ser informada quando espécie for NFe! "),
         QStringLiteral("-")},
        {"another CNPJ", "41", "1", chave(QStringLiteral("99888777000166")), MessageKind::Error,
         QStringLiteral("O CNPJ 99888777000166 informado na chave de acesso diverge do CNPJ "
                        "cadastrado na Propriedade rural ou Entidade 12345678901 !"),
         QStringLiteral("-")},
        {"the producer's CPF",
         "41",
         "1",
         chave(QStringLiteral("00012345678901")),
         MessageKind::Information,
         {},
         QStringLiteral("P/1130/41/777/1/NFe")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(
            [&](Editor &ed) {
                EXPECT_EQ(ed.pc_Notas->activePage(), ed.TabNP);
                QWidget *np = ed.TabNP;
                type(np, "Espécie", QStringLiteral("NFe"));
                type(np, "Número", QStringLiteral("777"));
                type(np, "Série", QString::fromLatin1(c.serie));
                type(np, "Pecuarista", QStringLiteral("30"));
                type(np, "Propriedade Rural", QString::fromLatin1(c.propriedade));
                typeInto(ed.AdrockDBDateTimeEdit2, emissao.toString(QStringLiteral("ddMMyyyy")));
                type(np, "Chave de Acesso", c.chave);
                type(np, "Valor", QStringLiteral("25"));
            },
            c.kind, c.message);
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT coalesce(string_agg(concat_ws('/', tipo, np_id_entidade, "
                            "np_id_propriedade_rural, np_numero_nota_fiscal_produtor, np_serie, "
                            "np_especie), '|'), '-') FROM norva_mat.nota_entrada_documentos"))
                      .toString(),
                  c.stored);
    }
}

// Choosing a kind of reference other than "Nota Entrada" hides "Rateio Manual" and clears it (the
// "Rateio" column goes with it); choosing "Nota Entrada" again offers it.
TEST_F(Relacionados, TheKindOfReferenceDecidesTheManualApportionment)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET rateio_manual = 1 WHERE "
                                    "sequencial_nota_entrada = 1"));
    listCompany(1);
    alter(1, {[this] { clickTab(e->tsDocumentosRelacionados); }}, {[this] {
              ASSERT_TRUE(e->checkRateioManual->isEnabled());
              EXPECT_TRUE(e->view_DocRelacionadosRateio->isVisible());
              chooseItem(e->dbcomboTipo, 1);
              QCoreApplication::processEvents();
              EXPECT_EQ(e->campo("TIPO_DOCUMENTOS_RELACIONADOS").asString(), QStringLiteral("NS"));
              EXPECT_FALSE(e->checkRateioManual->isVisible());
              EXPECT_EQ(e->campo("RATEIO_MANUAL").asInteger(), 0);
              EXPECT_FALSE(e->view_DocRelacionadosRateio->isVisible());
              chooseItem(e->dbcomboTipo, 0);
              QCoreApplication::processEvents();
              EXPECT_TRUE(e->checkRateioManual->isVisible());
              EXPECT_TRUE(e->checkRateioManual->isEnabled());
              e->documento()->cancel();
          }});
}

} // namespace
} // namespace headertest
