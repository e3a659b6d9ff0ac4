// The related documents of a document typed in their editor as the user does: the checks of a
// typed note, a load list with its child load lists, the manual apportionment, a typed producer
// note and its key, and the type controls once a reference exists. Rows are read back from the
// database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid5.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Documento_Referenciados.h>
#include <platform/db/query.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/Rotinas.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_layoutcheck.h>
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
DELETE FROM norva_ven.transportadora WHERE sequencial_transportadora = 6601;
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade)
VALUES (6601, 'D''AVILA CARNES LTDA', 1110);
UPDATE norva_ven.romaneio SET sequencial_transportadora = 6601 WHERE sequencial_romaneio <> 74;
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
DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural = 6643;
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, id_cidade,
       cnpj_propriedade)
VALUES (6643, 1130, 'Fazenda Sede', 541, '45.678.901/0001-23');
DELETE FROM norva_fis.cte WHERE id_cte BETWEEN 6601 AND 6609;
INSERT INTO norva_fis.cte (id_cte, numero_documento, serie, especie, situacao, emitente_id_entidade,
       tomador_id_entidade, data_emissao, chave_acesso)
VALUES (6601, 801, '1', 'CTe', 'A', 1110, NULL, '2026-03-01', '5026031234567800019557001000000801'),
       (6602, 802, '1', 'CTe', 'A', NULL, 1110, '2026-03-01', NULL),
       (6603, 803, '1', 'CTe', 'C', 1110, NULL, '2026-03-01', NULL),
       (6604, 804, '1', 'CTe', 'A', 1111, NULL, '2026-03-01', NULL);
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       tipo, id_cte)
VALUES (6602, 9105, 'C', 6602);
DELETE FROM norva_pec.nota_fiscal_produtor WHERE id_nota_fiscal_produtor BETWEEN 6611 AND 6619;
DELETE FROM norva_pec.recebimento_gado WHERE id_recebimento_gado BETWEEN 6631 AND 6639;
INSERT INTO norva_pec.nota_fiscal_produtor (id_nota_fiscal_produtor, numero_nota, serie, data_emissao,
       id_ordem_compra_gado, id_entidade, especie)
VALUES (6611, 4401, '2', '2026-02-10 08:30', 6621, 1110, 'NFP'),
       (6612, 4402, '3', '2026-02-11', 6622, 1111, 'NFP');
INSERT INTO norva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, valor_frete,
       data_emissao)
VALUES (6631, 6621, 15, '2026-02-12'), (6632, 6622, 25, '2026-02-13');
-- Outgoing notes typed by number: 6606 twice (series and species apart), 6607 cancelled, 6608
-- denied, on load lists no carrier of the supplier took (6641, 74); load list 6642 with a free, a
-- cancelled and an already related note. A receipt of an order without producer notes, a rancher
-- without a rural property.
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 6621 AND 6629;
INSERT INTO norva_ven.romaneio (sequencial_romaneio, sequencial_romaneio_mestre, transbordo_carga,
       sequencial_transportadora)
VALUES (6641, NULL, 0, NULL), (6642, NULL, 0, 6601);
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
       situacao, codigo_cliente, sequencial_romaneio, valor_total)
VALUES (6621, 1, 6606, '1', 'NFe', 'A', 20, 6641, 10), (6622, 1, 6606, '2', 'NF', 'A', 20, 74, 10),
       (6623, 1, 6607, '1', 'NFe', 'C', 20, 6641, 10), (6624, 1, 6608, '1', 'NFe', 'R', 20, 6641, 10),
       (6625, 1, 6609, '1', 'NFe', 'A', 20, 6642, 10), (6626, 1, 6610, '1', 'NFe', 'C', 20, 6642, 10),
       (6627, 1, 6611, '1', 'NFe', 'A', 20, 6642, 10);
INSERT INTO norva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, valor_frete,
       data_emissao)
VALUES (6633, 6623, 35, '2026-02-14');
DELETE FROM norva_ven.entidade WHERE id_entidade = 6630;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj)
VALUES (6630, 6630, 'SEM FAZENDA', '1', '11122233344');
INSERT INTO norva_ven.relacionamento_entidade (id_entidade, codigo_tipo_entidade)
VALUES (6630, 5) ON CONFLICT DO NOTHING;
)SQL";

// Fixture of the cases below, which run once per header generation through the test parameter. A
// case usually sets the kind of reference with kind(), opens document 1 through list() and
// alter(), works in the modal editor from a nested step and compares what references() reads from
// the database. The screens see seeded changes only when they load, so the database is prepared
// before list(). Document 1 starts with kind 'NE', no references, "Rateio Manual" off and a total
// of 100; a case that needs something else writes it first.
class Relacionados : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    // The base fixture goes first: the script updates document 1 and refers to parties 10, 11 and
    // 20 without inserting them, so those rows have to be there when it runs.
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kRelacionados));
        // The lookup buttons of the editor open their list through the global F_PesquisaGlobal2. A
        // form is created here only when nobody has set the global yet; m_pesquisa then owns it
        // and also marks that TearDown must undo it.
        if (!F_PesquisaGlobal2) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa.get();
        }
    }
    void TearDown() override
    {
        // Only a form this fixture created is released. The global is emptied before the form is
        // destroyed, so it does not point at a deleted object in between, and both happen before
        // the base fixture takes down the rest.
        if (m_pesquisa) {
            F_PesquisaGlobal2 = nullptr;
            m_pesquisa.reset();
        }
        HeaderScreen::TearDown();
    }
    /// The header of the case's generation.
    header::HeaderBase &h() { return classic ? static_cast<header::HeaderBase &>(*classic) : *e; }
    // Opens the list of company 1 in the generation under test. Called again for each pass of a
    // loop, it gives the next alter() a freshly loaded document.
    void list() { listCompany(1, GetParam()); }
    // Writes the kind of references straight to the database, past the combo box and its lock, so
    // a case can change it even while references exist. An open document would not notice; call it
    // before list(). An empty tipo is stored as an empty string, not as null.
    static void kind(const char *tipo)
    {
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET "
                                        "tipo_documentos_relacionados = '%1' WHERE "
                                        "sequencial_nota_entrada = 1")
                             .arg(QLatin1String(tipo)));
    }
    // The editor while it is the active dialog, otherwise null. The steps lean on both results:
    // not null inside the modal step, null in the step after a successful save. The same type is
    // used for both generations.
    static Editor *editor() { return activeDialog<Editor>(); }
    /// Types text into the edit captioned caption of the editor's page.
    static void type(QWidget *page, const char *caption, const QString &text)
    {
        // Captions are matched as the page shows them, accents included, hence the UTF-8
        // conversion; the producer page's " Número" even keeps its leading space.
        QWidget *edit = fieldByCaption(page, QString::fromUtf8(caption));
        retype(edit, text);
        // nothing typed: what the edit showed is deleted
        if (text.isEmpty())
            pressKey(edit, Qt::Key_Delete);
    }
    /// The references of document 1 as "kind/incoming/outgoing/load list/apportioned" (empty
    /// values left out).
    QString references()
    {
        // concat_ws skips nulls, so a value's position shifts with what is filled: "E/9101/60.00"
        // is an incoming note with its apportioned value, "S/9202/71" an outgoing note with its
        // load list. Without rows string_agg yields null, which becomes "-". Ascending order puts
        // nulls last, so outgoing references come before incoming ones, and each group is sorted
        // by note.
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
        // The answer is queued before the click, because the question opens inside the click and
        // has to find its answer waiting. Answering No leaves the database as it was. Use this
        // only where the row counts as changed; otherwise the queued question is not shown.
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(editor()->B_Sair);
    }
    /// On the related documents' tab of document 1: "Adiciona", then fill inside the editor,
    /// then its save; message (when any) refuses it and the editor is left.
    void add(const std::function<void(Editor &)> &fill, MessageKind kind = MessageKind::Error,
             const QString &message = {})
    {
        // Reloading the list here means each call starts from the stored state, so the calls of
        // one test can build on each other's references.
        list();
        // The first list of steps prepares the tab. In the second, the click opens the modal
        // editor, the next step runs while it is open, and the last one runs once it has closed,
        // checking that neither a save nor a refusal left it behind.
        alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
              {[this] { click(h().b_addDocumentosRelacionados); },
               [&] {
                   // A failed ASSERT inside a lambda leaves only that lambda. It keeps the null
                   // editor from being dereferenced, but the test itself carries on.
                   ASSERT_NE(editor(), nullptr);
                   // The fill runs before the save's message is queued, so a fill that expects
                   // messages of its own can queue and verify them without mixing them with that
                   // of the save.
                   fill(*editor());
                   if (!message.isEmpty())
                       dialogs().expectMessage(kind, ModalResult::Ok, message);
                   // An accepted save closes the editor by itself; a refused one keeps it open,
                   // which is why leaveEditor() follows only when a message was expected.
                   click(editor()->B_Grava);
                   // Checked before leaveEditor() queues its own question, so a refusal that did
                   // not appear is reported here and not confused with the question on leaving.
                   dialogs().verifyAllShown();
                   if (!message.isEmpty())
                       leaveEditor();
               },
               [this] { EXPECT_EQ(activeDialog<Editor>(), nullptr); }});
    }
    /// "Adiciona" on the related documents' tab of document 1 with kind of references tipo, then
    /// inEditor inside the editor (which leaves it).
    void inNewEditor(const char *tipo, const std::function<void(Editor &)> &inEditor)
    {
        // The kind is stored before the list is loaded, since the editor takes its pages from the
        // document's kind when it opens.
        kind(tipo);
        list();
        alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
              {[this] { click(h().b_addDocumentosRelacionados); },
               [&] {
                   ASSERT_NE(editor(), nullptr);
                   // The callback has to close the editor, normally with leaveEditor(); nothing
                   // after it does, and the click that opened the modal returns only when the
                   // editor is gone.
                   inEditor(*editor());
               }});
    }
    /// Inside the editor: clicks button, and in the lookup it opens reads the offered rows'
    /// column (one line each, sorted) and chooses the row whose column is chosen (none: cancel).
    static QString lookup(ui::SpeedButton *button, const QString &column,
                          const QVariant &chosen = {})
    {
        // Filled from within the modal step and read after duringModal() has returned, so
        // capturing it by reference is sound.
        QStringList offered;
        duringModal([button] { click(button); }, {[&] {
                        auto *l = activeDialog<TF_PesquisaGlobal2>();
                        ASSERT_NE(l, nullptr);
                        // Walks the whole result set of the lookup, so the returned text shows
                        // what is left out as well as what is offered. The walk ends past the last
                        // row; the locate() below then sets the row that OK takes.
                        for (l->Query->first(); !l->Query->eof(); l->Query->next())
                            offered << l->Query->fieldByName(column).asString();
                        // With no choice, or with one the list does not offer, the lookup is
                        // cancelled and the editor's row stays as it was. A wrong choice therefore
                        // surfaces in the caller's later checks of the row, not here.
                        if (chosen.isNull() || !l->Query->locate(column, chosen))
                            click(l->B_Cancela);
                        else
                            click(l->B_OK);
                    }});
        // Sorted as text so that the comparison does not depend on the query's order; the codes
        // used here have four digits, so text order equals numeric order. The result is joined by
        // spaces, such as "9201 9202 9203", and an empty list gives an empty string.
        offered.sort();
        return offered.join(QLatin1Char(' '));
    }
    // Reads the editor's row rather than the widget, so it shows what has reached the data set. An
    // empty field reads as an empty string.
    static QString field(Editor &ed, const char *name)
    {
        return ed.editor()->MainTable->fieldByName(QString::fromLatin1(name)).asString();
    }

    // Set only when this fixture had to create the lookup form; empty when the global already
    // existed, in which case TearDown leaves that one alone.
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa;
};

// A typed incoming note is found by number, series and the party's tax id; none, two, the
// document itself, a cancelled one and one already related are refused with their messages.
TEST_P(Relacionados, ATypedIncomingNoteIsFoundOnceAndValid)
{
    // The cases run in this order and build on each other: the reference stored by "two, one of
    // the party" is still there for "found", and "twice" repeats "found". An empty message means
    // that the save must succeed. Number 5002 exists as 9102 of supplier 10 and 9103 of supplier
    // 11, so it is ambiguous by itself and unique with supplier 10's tax id.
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
                // No kind() is needed for this page, as the seeded kind is 'NE'.
                EXPECT_EQ(ed.pc_Notas->activePage(), ed.ts_nota_entrada);
                // For an empty tax id type() also sends Delete, so the search really runs without
                // a party and a value already in the edit cannot narrow it.
                type(ed.ts_nota_entrada, "Fornecedor/Cliente", QString::fromLatin1(c.cnpj));
                type(ed.ts_nota_entrada, "Nº Nota", QString::fromLatin1(c.numero));
            },
            MessageKind::Information, c.message);
        // Compared after refusals too: a refused save must leave exactly the references of the
        // cases before it.
        EXPECT_EQ(references(), c.stored);
    }
}

// A load list relates its free, valid outgoing notes and those of its child load lists, a
// transshipment child's under the master; then type and "Rateio Manual" are locked until the
// last reference is deleted. A load list without free notes is refused.
TEST_P(Relacionados, ALoadListRelatesItsNotesAndThoseOfItsChildren)
{
    // Outgoing notes need their own kind; the seeded 'NE' would show only the incoming page.
    kind("NS");
    // Only the load list is typed, without a note number. That is what makes the save relate a
    // whole load list instead of a single note.
    add([](Editor &ed) {
        EXPECT_EQ(ed.pc_Notas->activePage(), ed.ts_nota_saida);
        type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71"));
    });
    // Note 9201 is on 71 itself. Note 9202 is on the transshipment 72 and is recorded under its
    // master 71, while 9203 on the plain child 73 keeps 73. The cancelled 9204 on 71 is left out.
    EXPECT_EQ(references(), QStringLiteral("S/9201/71|S/9202/71|S/9203/73"));
    // The same load list again: its three valid notes are related now and the fourth is cancelled,
    // so nothing is left to relate.
    add([](Editor &ed) { type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71")); },
        MessageKind::Information,
        QStringLiteral("Não existem notas disponíveis para o romaneio informado!"));
    EXPECT_EQ(references(), QStringLiteral("S/9201/71|S/9202/71|S/9203/73"));

    list();
    alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }}, {[this] {
              // The three stored references lock both controls as soon as the tab is shown.
              EXPECT_FALSE(h().dbcomboTipo->isEnabled());
              EXPECT_FALSE(h().checkRateioManual->isEnabled());
              // One pass for each of the three references. The answer is queued inside the loop
              // because every deletion asks again.
              for (int i = 0; i < 3; ++i) {
                  dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                          QStringLiteral("Confirma exclusão do registro?"));
                  click(h().b_delDocumentosRelacionados);
              }
              // Read while the document is still open for editing: the deletions show in the table
              // without the document having been saved.
              EXPECT_EQ(references(), QStringLiteral("-"));
              EXPECT_TRUE(h().dbcomboTipo->isEnabled());
              // The check box is hidden rather than merely enabled again, because the kind is
              // still 'NS' and the manual apportionment belongs to 'NE'.
              EXPECT_FALSE(h().checkRateioManual->isVisible());
          }});
}

// With "Rateio Manual" a new reference proposes the rest of the document's value; 0 is refused, a
// total above the document's value is refused, also for a load list, whose notes are then not
// stored either.
TEST_P(Relacionados, TheManualApportionmentProposesTheRestAndRefusesTooMuch)
{
    // The flag is set in the database before the first list(), so the editor opens with the manual
    // apportionment already in force. The total is the seeded 100.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET rateio_manual = 1 WHERE "
                                    "sequencial_nota_entrada = 1"));
    const QString zero = QStringLiteral(
        "Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos "
        "referenciados é obrigatório preencher o Valor de Rateio!");
    add(
        [](Editor &ed) {
            // Nothing is apportioned yet, so the proposal is the full total: 100 - 0 = 100.
            EXPECT_EQ(ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).asFloat(),
                      100.0);
            // Note 5001 is valid, so the zero value is the only reason left for the refusal.
            type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5001"));
            type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("0"));
        },
        MessageKind::Error, zero);
    // The first accepted value. It uses 60 of the 100, and the sums further down start from it.
    add([](Editor &ed) {
        type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5001"));
        type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("60"));
    });
    EXPECT_EQ(references(), QStringLiteral("E/9101/60.00"));
    add(
        [](Editor &ed) {
            // The rest after the stored 60: 100 - 60 = 40.
            EXPECT_EQ(ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).asFloat(),
                      40.0);
            type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5004"));
            // Replaces the proposed 40 with 50, so the sum becomes 60 + 50 = 110 against a total
            // of 100. The refusal names both figures.
            type(ed.ts_nota_entrada, "Valor Rateio", QStringLiteral("50"));
        },
        MessageKind::Error,
        QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 110 "
                       "ultrapassou o valor da nota Fiscal R$ 100! Por Favor Verifique!"));
    // a load list over the rest: none of its notes is left
    kind("NS");
    // The kind was switched in the database although a reference exists, which the locked combo
    // box would not allow. The stored 60 of the incoming note still counts, so 60 + 50 again gives
    // the 110 of the message.
    add(
        [](Editor &ed) {
            type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71"));
            // Set on the row itself, because the value's edit is on the incoming page, which kind
            // 'NS' does not show.
            ed.editor()->MainTable->fieldByName(QStringLiteral("VALOR_RATEIO")).setValue(50);
        },
        MessageKind::Error,
        QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ 110 "
                       "ultrapassou o valor da nota Fiscal R$ 100! Por Favor Verifique!"));
    // Load list 71 has three free notes. The unchanged single reference shows that the refusal
    // came without leaving any of them behind.
    EXPECT_EQ(references(), QStringLiteral("E/9101/60.00"));
    // one cent over the rest is refused; the exact rest brings the sum to the total
    kind("NE");
    // Typed with a decimal comma, as the screen expects. 60 + 40.01 = 100.01 is over the total and
    // refused, while 60 + 40 = 100 equals it and is accepted: the limit itself is allowed. The
    // refused value goes first, since the accepted one uses up the rest.
    for (const char *valor : {"40,01", "40"}) {
        SCOPED_TRACE(valor);
        add(
            [&](Editor &ed) {
                type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5004"));
                type(ed.ts_nota_entrada, "Valor Rateio", QString::fromLatin1(valor));
            },
            MessageKind::Error,
            qstrcmp(valor, "40") == 0
                ? QString()
                : QStringLiteral("Atenção! O valor do Rateio dos documentos referenciados de "
                                 "Entrada R$ 100,01 ultrapassou o valor da nota Fiscal R$ 100! Por "
                                 "Favor Verifique!"));
    }
    // Number 5004 is note 9105, and the two values add up to exactly 100.
    EXPECT_EQ(references(), QStringLiteral("E/9101/60.00|E/9105/40.00"));
}

// A typed producer note: its property must be the producer's, each value is required, and an
// NF-e's key must carry the property's or producer's CNPJ or CPF (an 11-digit CPF padded to 14)
// and agree with the typed note.
TEST_P(Relacionados, ATypedProducerNoteIsCheckedAgainstItsKey)
{
    kind("NP");
    // One date serves both the typed field and the key, because the key carries year and month
    // ("2603") and has to agree with the note.
    const QDate emissao(2026, 3, 2);
    // Builds an NF-e access key of 44 digits: state 50 (MS, where the seeded properties lie), year
    // and month, the 14 digits of emitente, model 55, series 001, number 000000777 and nine
    // further digits. That makes 2 + 4 + 14 + 2 + 3 + 9 + 9 = 43. Series and number match the "1"
    // and "777" typed below.
    auto chave = [&](const QString &emitente) {
        const QString corpo = QStringLiteral("50") + emissao.toString(QStringLiteral("yyMM")) +
                              emitente + QStringLiteral("55") + QStringLiteral("001") +
                              QStringLiteral("000000777") + QStringLiteral("100000007");
        // The 44th digit is computed over the first 43, so a key differs from a valid one only in
        // the emitter a case puts into it.
        return corpo + DigitoModulo11(corpo, 9, false);
    };
    // Each refused case breaks one thing and keeps the rest valid. Property 42 belongs to another
    // entity. Property 41 has no CNPJ, so the message names the producer's 12345678901; for 6643
    // it names the property's own CNPJ, formatted as it is stored. The last case carries the same
    // CNPJ without punctuation, so the comparison must go by digits. Two cases are accepted, and
    // the later expectations include what they stored.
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
        {"another CNPJ than the property's", "6643", "1", chave(QStringLiteral("99888777000166")),
         MessageKind::Error,
         QStringLiteral("O CNPJ 99888777000166 informado na chave de acesso diverge do CNPJ "
                        "cadastrado na Propriedade rural ou Entidade 45.678.901/0001-23 !"),
         QStringLiteral("P/1130/41/777/1/NFe")},
        {"a formatted CNPJ of the property",
         "6643",
         "1",
         chave(QStringLiteral("45678901000123")),
         MessageKind::Information,
         {},
         QStringLiteral("P/1130/41/777/1/NFe|P/1130/6643/777/1/NFe")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(
            [&](Editor &ed) {
                EXPECT_EQ(ed.pc_Notas->activePage(), ed.TabNP);
                QWidget *np = ed.TabNP;
                // The model comes first: it sets the species, and the key's edit is enabled only
                // for an NF-e. A new row starts with another model, under which the key could not
                // be typed.
                chooseItem(ed.DBLookupComboBox1, 2); // "55 - Nota Fiscal Eletrônica"
                EXPECT_EQ(field(ed, "ESPECIE"), QStringLiteral("NFe"));
                type(np, " Número", QStringLiteral("777"));
                type(np, "Série / Sub-Série", QString::fromLatin1(c.serie));
                // The typed 30 is the entity's code. What is stored is its id, which is why the
                // expected rows say 1130.
                type(np, "Pecuarista", QStringLiteral("30"));
                // Typed after the rancher, because leaving the rancher's code proposes a property
                // and would replace one typed earlier.
                type(np, "Propriedade Rural", QString::fromLatin1(c.propriedade));
                // Typed as digits only, here 02032026.
                typeInto(ed.AdrockDBDateTimeEdit2, emissao.toString(QStringLiteral("ddMMyyyy")));
                type(np, "Chave de Acesso", c.chave);
            },
            c.kind, c.message);
        // Reads the columns of the typed producer note, which references() does not cover.
        // Ordering by the row's id keeps the order of storing, so the second accepted case is
        // appended to the first.
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT coalesce(string_agg(concat_ws('/', tipo, np_id_entidade, "
                            "np_id_propriedade_rural, np_numero_nota_fiscal_produtor, np_serie, "
                            "np_especie), '|' ORDER BY id_nota_entrada_documentos), '-') FROM "
                            "norva_mat.nota_entrada_documentos WHERE sequencial_nota_entrada = 1"))
                      .toString(),
                  c.stored);
    }
}

// Choosing a kind of reference other than "Nota Entrada" hides "Rateio Manual" and clears it (the
// "Rateio" column goes with it); choosing "Nota Entrada" again offers it.
TEST_P(Relacionados, TheKindOfReferenceDecidesTheManualApportionment)
{
    // Starts with the flag on, so that there is something to clear when the kind changes.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET rateio_manual = 1 WHERE "
                                    "sequencial_nota_entrada = 1"));
    list();
    alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }}, {[this] {
              // the footers: the apportioned sum, and in the unified list the values' too
              QStringList somas;
              // Collects the columns with a sum in their footer, in this fixed order, so one
              // comparison shows both a missing and an unexpected sum.
              for (const char *c : {"VALOR_RATEIO", "VALOR_TOTAL", "VALOR_FRETE"})
                  if (h().view_DocRelacionados->columnByField(QLatin1String(c))->footerKind() ==
                      ui::FooterKind::Sum)
                      somas << QLatin1String(c);
              EXPECT_EQ(somas.join(QLatin1Char(' ')),
                        GetParam() == browse::Generation::Classic
                            ? QStringLiteral("VALOR_RATEIO")
                            : QStringLiteral("VALOR_RATEIO VALOR_TOTAL VALOR_FRETE"));
              EXPECT_EQ(h().view_DocRelacionadosRateio->footerFormat(),
                        QStringLiteral(" ,0.00;- ,0.00"));
              // Enabled because the document has no references yet; with one, the control would be
              // locked and the rest of this step could not run.
              ASSERT_TRUE(h().checkRateioManual->isEnabled());
              EXPECT_TRUE(h().view_DocRelacionadosRateio->isVisible());
              // Row 1 of the combo box is the outgoing kind, as the check of the field's "NS"
              // confirms; row 0 further down is the incoming one.
              chooseItem(h().dbcomboTipo, 1);
              // Lets pending events run first, so that the checks see the controls after they have
              // reacted to the new kind.
              QCoreApplication::processEvents();
              EXPECT_EQ(h().campo("TIPO_DOCUMENTOS_RELACIONADOS").asString(), QStringLiteral("NS"));
              EXPECT_FALSE(h().checkRateioManual->isVisible());
              // Hiding the control is not enough: the flag in the row must be 0 as well, or the
              // document would stay under a manual apportionment the user can no longer see.
              EXPECT_EQ(h().campo("RATEIO_MANUAL").asInteger(), 0);
              EXPECT_FALSE(h().view_DocRelacionadosRateio->isVisible());
              chooseItem(h().dbcomboTipo, 0);
              QCoreApplication::processEvents();
              EXPECT_TRUE(h().checkRateioManual->isVisible());
              EXPECT_TRUE(h().checkRateioManual->isEnabled());
              // The kind and the flag were changed in the open document. Cancelling discards them,
              // so the step ends with nothing pending to save.
              h().documento()->cancel();
          }});
}

// A new row shows the pages of the document's kind of references, with a new producer
// document's defaults; "Valor Rateio" only on "Nota Entrada" under the manual apportionment.
TEST_P(Relacionados, ANewRowShowsThePagesOfTheDocumentsKind)
{
    // The database's own day, cast to a timestamp so that it arrives as a date and time. The
    // default issue date is compared with midnight of this day.
    const QDate hoje =
        value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime().date();
    // An empty kind shows three of the five pages; the typed producer note and the CT-e appear
    // only under their own kind. Kind 'NE' comes twice, with and without the manual apportionment,
    // because its value edit depends on the flag.
    const struct
    {
        const char *tipo;
        int rateio;
        const char *paginas;
        bool valorRateio;
    } cases[] = {
        {"", 0, "Nota Entrada|Nota Saída|Recebimento de Gado", true},
        {"NE", 1, "Nota Entrada", true},
        {"NE", 0, "Nota Entrada", false},
        {"NS", 0, "Nota Saída", true},
        {"RG", 0, "Recebimento de Gado", true},
        {"NP", 0, "Nota Fiscal Produtor", true},
        {"CT", 0, "CT-e", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " " + std::to_string(c.rateio));
        kind(c.tipo);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET rateio_manual = %1 "
                                        "WHERE sequencial_nota_entrada = 1")
                             .arg(c.rateio));
        // Loaded after both updates, so the document opens with the kind and the flag of this
        // case.
        list();
        alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
              {[this] { click(h().b_addDocumentosRelacionados); },
               [&] {
                   Editor *ed = editor();
                   ASSERT_NE(ed, nullptr);
                   EXPECT_EQ(ed->caption(), QStringLiteral("Detalhes Documentos Relacionados"));
                   // Both generations are reached through the same Editor type, so the object name
                   // is what tells which one was opened.
                   EXPECT_EQ(
                       ed->objectName(),
                       GetParam() == browse::Generation::Classic
                           ? QStringLiteral("F_Nota_entrada_Detalhe_Documento_Referenciados")
                           : QStringLiteral("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo"));
                   // Goes through the five pages in a fixed order and keeps those whose tab is
                   // shown, which makes the joined captions comparable with the expected text.
                   QStringList paginas;
                   for (ui::TabSheet *t :
                        {ed->ts_nota_entrada, ed->ts_nota_saida, ed->TabNFP, ed->TabNP, ed->TabCTe})
                       if (t->tabVisible())
                           paginas << t->caption();
                   EXPECT_EQ(paginas.join(QLatin1Char('|')), QString::fromUtf8(c.paginas));
                   // The edit lies on the incoming page, so the expected visibility is compared
                   // only for kind 'NE'; the value given for the other kinds is not read.
                   if (qstrcmp(c.tipo, "NE") == 0) {
                       EXPECT_EQ(ed->DBEditValorRateio->isVisible(), c.valorRateio);
                   }
                   // The defaults of a new producer document: model 04, whose species NFP takes no
                   // access key, so the key's edit starts disabled.
                   if (qstrcmp(c.tipo, "NP") == 0) {
                       EXPECT_EQ(ed->DBLookupComboBox1->text(),
                                 QStringLiteral("04 - Nota Fiscal de Produtor"));
                       EXPECT_EQ(field(*ed, "ESPECIE"), QStringLiteral("NFP"));
                       EXPECT_EQ(ed->editor()
                                     ->MainTable->fieldByName(QStringLiteral("DATA_EMISSAO"))
                                     .asDateTime(),
                                 QDateTime(hoje, QTime()));
                       EXPECT_FALSE(ed->DBEdit10ChaveAcesso->isEnabled());
                   }
                   // The question about changed data is expected although nothing was typed: a new
                   // row with its defaults already counts as changed.
                   leaveEditor();
               }});
        // Leaving with No must not store the new row, so the next case starts without references
        // and with the controls unlocked.
        EXPECT_EQ(references(), QStringLiteral("-"));
    }
}

// The editor laid out as the user sees it, on every page of every kind of reference.
TEST_P(Relacionados, TheEditorIsLaidOut)
{
    // These three kinds together cover the five pages: the empty one shows three of them, 'NP' and
    // 'CT' one each.
    for (const char *tipo : {"", "NP", "CT"}) {
        SCOPED_TRACE(tipo);
        inNewEditor(tipo, [&](Editor &ed) {
            expectLaidOut(&ed, QStringLiteral("referenced documents ") + QLatin1String(tipo));
            // Screenshots are written only when NORVA_SHOTS names a directory; unset or empty, the
            // case just checks the layout.
            if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty()) {
                // The file name joins the generation and the kind, so the passes of both
                // generations do not overwrite each other. generationName() expects the parameter
                // together with an index, and the 0 merely fills that place.
                const QString nome = QString::fromLocal8Bit(dir) + QStringLiteral("/related_") +
                                     QString::fromStdString(generationName({GetParam(), 0})) +
                                     QLatin1String(tipo);
                ed.grab().save(nome + QStringLiteral("_editor.png"));
                // Taken while the editor is still open, so it shows the header's tab as it stands
                // behind the dialog.
                h().headerForm()->grab().save(nome + QStringLiteral("_tab.png"));
            }
            leaveEditor();
        });
    }
}

// A stored reference opens on the page of its stored keys: an outgoing one read-only, an
// incoming one with only its apportioned value to change, a producer note's receipt page.
TEST_P(Relacionados, AStoredReferenceOpensOnThePageOfItsKeys)
{
    // An empty kind does not tie the document to one page, so the page has to follow from the keys
    // of each stored row.
    kind("");
    // Three references that differ in which key is filled: an incoming note, an outgoing note with
    // its load list, and a producer note. They are inserted directly, so the editor has had no
    // part in them.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, tipo, nota_entrada_relacionada, nota_saida_relacionada, "
        "id_nota_fiscal_produtor, sequencial_romaneio) VALUES (6610, 1, 'E', 9101, NULL, NULL, "
        "NULL), (6611, 1, 'S', NULL, 9201, NULL, 71), (6612, 1, 'R', NULL, NULL, 6611, NULL)"));
    // Expected state by row: grava and novo tell whether the save and new buttons are enabled,
    // pergunta whether leaving asks about changed data.
    const struct
    {
        double id;
        const char *pagina;
        bool grava, novo;
        // leaving the receipt page's empty supplier makes it "0" ("<Todos>"): a change
        bool pergunta;
    } cases[] = {
        {6610, "Nota Entrada", true, false, false},
        {6611, "Nota Saída", false, false, false},
        {6612, "Recebimento de Gado", true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        list();
        alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
              {[&] {
                   // The list must stand on the wanted reference before the click, since the
                   // button opens the current row.
                   ASSERT_TRUE(h().q_DocumentosRelacionados->locate(
                       QStringLiteral("ID_NOTA_ENTRADA_DOCUMENTOS"), c.id));
                   click(h().B_modificaRef);
               },
               [&] {
                   Editor *ed = editor();
                   ASSERT_NE(ed, nullptr);
                   EXPECT_EQ(ed->pc_Notas->activePage()->caption(), QString::fromUtf8(c.pagina));
                   EXPECT_EQ(ed->B_Grava->isEnabled(), c.grava);
                   EXPECT_EQ(ed->B_Novo->isEnabled(), c.novo);
                   // The party and the search button are locked so that the related note cannot be
                   // exchanged; the apportioned value stays editable, which is why the save is
                   // enabled here.
                   if (c.id == 6610) {
                       EXPECT_FALSE(ed->edt_fornecedor_cliente_ne->isEnabled());
                       EXPECT_FALSE(ed->b_numero_nota_ne->isEnabled());
                       EXPECT_TRUE(ed->DBEditValorRateio->isEnabled());
                   }
                   // Nothing is left to change on an outgoing reference: load list, number and
                   // search are locked, in line with the disabled save.
                   if (c.id == 6611) {
                       EXPECT_FALSE(ed->edt_romaneio_ns->isEnabled());
                       EXPECT_FALSE(ed->edt_numero_nota_ns->isEnabled());
                       EXPECT_FALSE(ed->b_numero_nota_ns->isEnabled());
                   }
                   if (c.pergunta)
                       leaveEditor();
                   else
                       click(ed->B_Sair);
               }});
    }
}

// Changing the page clears what the other page had filled, and the chosen note with it.
TEST_P(Relacionados, ChangingThePageClearsTheReference)
{
    // An empty kind is needed here, as the other kinds show a single page and leave nothing to
    // switch to.
    inNewEditor("", [this](Editor &ed) {
        clickTab(ed.ts_nota_entrada);
        type(ed.ts_nota_entrada, "Fornecedor/Cliente", QStringLiteral("12345678000195"));
        type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5001"));
        // Leaving the number with Tab makes the page look the note up; retyping the text alone
        // would not show the result yet.
        pressKey(ed.edt_numero_nota_ne, Qt::Key_Tab);
        // The editor keeps the found note's key beside the row. It decides what a save relates, so
        // it has to be emptied together with the visible fields.
        EXPECT_EQ(ed.nota_entrada_relacionada, QVariant(9101));
        // A party name with an apostrophe, so the text also has to survive its way through the
        // queries unharmed.
        EXPECT_EQ(field(ed, "CLIENTE_FORNECEDOR"), QStringLiteral("D'AVILA CARNES LTDA"));
        EXPECT_EQ(field(ed, "SERIE"), QStringLiteral("1"));
        // Only the page is changed, with no save and no key pressed, so the clearing checked next
        // comes from the switch itself.
        clickTab(ed.ts_nota_saida);
        EXPECT_TRUE(ed.nota_entrada_relacionada.isNull());
        // These are the row's fields that the incoming page had filled. If they stayed, the
        // outgoing page would show the number and party of a note that is no longer chosen.
        for (const char *c : {"NUMERO_DOCUMENTO", "SERIE", "CODIGO_FORNECEDOR",
                              "CLIENTE_FORNECEDOR", "DATA_ENTRADA"})
            EXPECT_EQ(field(ed, c), QString()) << c;
        leaveEditor();
    });
}

// The incoming list leaves out the document, what it references already, other parties' and
// cancelled notes; a choice fills the row and is stored.
TEST_P(Relacionados, TheIncomingListOffersTheFreeNotesOfTheParty)
{
    // Relates note 9105 beforehand, so that the list has an already referenced note of the right
    // party to leave out.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, tipo, nota_entrada_relacionada) VALUES (6600, 1, 'E', 9105)"));
    add([](Editor &ed) {
        type(ed.ts_nota_entrada, "Fornecedor/Cliente", QStringLiteral("12345678000195"));
        // Chooses 9102 by its key. Typing its number 5002 would be ambiguous without the party,
        // while a choice from the list is not.
        const QStringList offered =
            lookup(ed.b_numero_nota_ne, QStringLiteral("Sequencial"), 9102).split(QLatin1Char(' '));
        // Checked by membership and not as an exact list, because supplier 10 may have incoming
        // notes other than those this script inserts.
        for (const char *livre : {"9101", "9102"})
            EXPECT_TRUE(offered.contains(QLatin1String(livre))) << livre;
        // One example for each reason: 1 is the document itself, 9103 belongs to supplier 11, 9104
        // is cancelled and 9105 is already related.
        for (const char *fora : {"1", "9103", "9104", "9105"})
            EXPECT_FALSE(offered.contains(QLatin1String(fora))) << fora;
        EXPECT_EQ(field(ed, "NUMERO_DOCUMENTO"), QStringLiteral("5002"));
        EXPECT_EQ(ed.nota_entrada_relacionada, QVariant(9102));
    });
    // The chosen note joins the reference that was inserted beforehand; both are still there.
    EXPECT_EQ(references(), QStringLiteral("E/9102|E/9105"));
}

// A quote or a percent sign typed into a text a lookup reads finds nothing and raises nothing.
TEST_P(Relacionados, QuotesAndPercentSignsFindNothing)
{
    // A lone quote would break a text pasted into a query, a percent sign would match everything
    // in a pattern, and the third would turn a condition into one that is met by each row.
    for (const QString &typed :
         {QStringLiteral("'"), QStringLiteral("%"), QStringLiteral("' OR '1'='1")}) {
        SCOPED_TRACE(typed.toStdString());
        inNewEditor("", [&](Editor &ed) {
            clickTab(ed.ts_nota_entrada);
            type(ed.ts_nota_entrada, "Fornecedor/Cliente", typed);
            // Note 5001 exists and is found when no party is typed. If it is not found here, the
            // typed text was compared as a plain value that no party has.
            type(ed.ts_nota_entrada, "Nº Nota", QStringLiteral("5001"));
            pressKey(ed.edt_numero_nota_ne, Qt::Key_Tab);
            EXPECT_EQ(field(ed, "CLIENTE_FORNECEDOR"), QString());
            EXPECT_TRUE(ed.nota_entrada_relacionada.isNull());
            // No choice is given, so the lookup is cancelled. The empty result means that the list
            // opened without an error and offered no row.
            EXPECT_EQ(lookup(ed.b_numero_nota_ne, QStringLiteral("Sequencial")), QString());
            // The same texts on the receipt page, whose supplier is read by a lookup of its own.
            clickTab(ed.TabNFP);
            type(ed.TabNFP, "Fornecedor", typed);
            pressKey(ed.edtforn, Qt::Key_Tab);
            EXPECT_EQ(field(ed, "DESCRICAO_FORNECEDOR"), QString());
            EXPECT_EQ(lookup(ed.BT_NFP, QStringLiteral("Código")), QString());
            dialogs().verifyAllShown();
            leaveEditor();
        });
    }
}

// A load list the supplier neither carried nor has an invoice on is refused and cleared; a
// transhipment master offers its dependants' invoices, and the choice is stored under its own
// load list. "&Grava" then removes the document's rows without an outgoing invoice (here an
// import's unresolved one).
TEST_P(Relacionados, TheLoadListMustBeTheSuppliersAndListsItsDependants)
{
    kind("NS");
    // A row of kind 'I' without any note, there before the editor opens. It has to be gone after
    // the save.
    tests::adminExec(
        QStringLiteral("INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
                       "sequencial_nota_entrada, tipo) VALUES (6605, 1, 'I')"));
    add([this](Editor &ed) {
        // Queued before the typing, because the message appears as soon as the load list is left
        // with Tab, long before the save.
        dialogs().expectMessage(
            MessageKind::Error, ModalResult::Ok,
            QStringLiteral("O Romaneio informado não foi transportado pela transportadora "
                           "informada na nota \rou não possue nenhum nota saída para o "
                           "fornecedor informado na nota! Por Favor verifique!"));
        // Load list 74 is the one the script leaves without a carrier, and its only note belongs
        // to customer 20.
        type(ed.ts_nota_saida, "Romaneio", QStringLiteral("74"));
        pressKey(ed.edt_romaneio_ns, Qt::Key_Tab);
        dialogs().verifyAllShown();
        // The refused number is taken out of the row, so a save could not relate that load list by
        // accident.
        EXPECT_EQ(field(ed, "SEQUENCIAL_ROMANEIO"), QString());
        type(ed.ts_nota_saida, "Romaneio", QStringLiteral("71"));
        pressKey(ed.edt_romaneio_ns, Qt::Key_Tab);
        // The list for master 71 also has the notes of 72 and 73, but not the cancelled 9204.
        EXPECT_EQ(lookup(ed.b_numero_nota_ns, QStringLiteral("Sequencial"), 9202),
                  QStringLiteral("9201 9202 9203"));
        EXPECT_EQ(field(ed, "NUMERO_DOCUMENTO"), QStringLiteral("7002"));
        EXPECT_EQ(field(ed, "CLIENTE_FORNECEDOR"), QStringLiteral("MERCADO O'HARA"));
        EXPECT_EQ(ed.nota_saida_relacionada, QVariant(9202));
    });
    // Chosen singly, 9202 is stored under its own load list 72, whereas relating the whole of 71
    // records it under 71. The inserted row 6605 of kind 'I' has disappeared.
    EXPECT_EQ(references(), QStringLiteral("S/9202/72"));
}

// "Recebimento de Gado": no supplier is "<Todos>" with every producer note; a chosen note fills
// its receipt only while the receipt is empty.
TEST_P(Relacionados, TheCattleReceiptPageFillsFromTheNote)
{
    kind("RG");
    add([](Editor &ed) {
        // An empty text makes type() press Delete, so the supplier is really cleared before Tab
        // leaves it.
        type(ed.TabNFP, "Fornecedor", QString());
        pressKey(ed.edtforn, Qt::Key_Tab);
        EXPECT_EQ(field(ed, "CODIGO_FORNECEDOR"), QStringLiteral("0"));
        EXPECT_EQ(field(ed, "DESCRICAO_FORNECEDOR"), QStringLiteral("<Todos>"));
        // The two notes belong to different entities, 1110 and 1111, so seeing both proves that
        // the list is not limited to one supplier.
        EXPECT_EQ(lookup(ed.BT_NFP, QStringLiteral("Código"), 6611), QStringLiteral("6611 6612"));
        // Number and issue date of the note, the latter without the 08:30 of the stored timestamp.
        EXPECT_EQ(field(ed, "DESCRICAO_NOTA"), QStringLiteral("4401 - 10/02/2026"));
        // Note and receipt are linked by their purchase order: note 6611 and receipt 6631 both
        // have order 6621.
        EXPECT_EQ(field(ed, "ID_RECEBIMENTO_GADO"), QStringLiteral("6631"));
        EXPECT_FALSE(ed.b_recebimento->isEnabled());
        // a receipt already typed stays
        type(ed.TabNFP, "Recebimento", QStringLiteral("6632"));
        // Chooses the note again by typing its key. Its own receipt would be 6631, so the 6632
        // checked below shows that a filled receipt is not replaced.
        type(ed.TabNFP, "Nota", QStringLiteral("6611"));
        pressKey(ed.EDTnfp, Qt::Key_Tab);
        EXPECT_EQ(field(ed, "ID_RECEBIMENTO_GADO"), QStringLiteral("6632"));
    });
    // The save keeps the pair as the page showed it, with the receipt that was typed and not the
    // one the note would have proposed.
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', tipo, id_nota_fiscal_produtor, "
                                   "id_recebimento_gado) FROM norva_mat.nota_entrada_documentos "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("R/6611/6632"));
}

// The model of a typed producer document decides its species and whether the key is typed.
TEST_P(Relacionados, TheModelDecidesTheSpeciesAndTheKey)
{
    inNewEditor("NP", [this](Editor &ed) {
        // Runs in one editor, so each model meets what the one before left. The NF-e at row 2
        // comes twice, followed once by row 3 and once by row 1: both must drop the key typed just
        // before.
        const struct
        {
            int row;
            const char *especie;
            bool chave;
        } cases[] = {{2, "NFe", true},  {3, "NF", false}, {4, "GTA", false},
                     {0, "NFP", false}, {2, "NFe", true}, {1, "NFP", false}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.row);
            // Rows 0 and 1 are different models with the same species NFP, so the species alone
            // does not identify the model.
            chooseItem(ed.DBLookupComboBox1, c.row);
            EXPECT_EQ(field(ed, "ESPECIE"), QString::fromLatin1(c.especie));
            EXPECT_EQ(ed.DBEdit10ChaveAcesso->isEnabled(), c.chave);
            if (c.chave) {
                // Not a valid key and never saved; it only gives the next model something to
                // clear.
                type(ed.TabNP, "Chave de Acesso", QStringLiteral("1234"));
            } else {
                // The key has to leave the row as well as being locked, or a document without an
                // NF-e would be stored with the key of an earlier choice.
                EXPECT_EQ(field(ed, "CHAVE_ACESSO"), QString());
            }
        }
        leaveEditor();
    });
}

// The CT-e list offers the authorised CT-e of the document's party in any role, not those of
// another party, cancelled ones or those another document names; a typed key outside it changes
// nothing.
TEST_P(Relacionados, TheCteListOffersTheEligibleOnes)
{
    kind("CT");
    add([](Editor &ed) {
        // Of the four seeded CT-e only 6601 qualifies. In 6602 the party is the taker, but
        // document 9105 already names it; 6603 is cancelled, and 6604 was issued by entity 1111.
        EXPECT_EQ(lookup(ed.spbBuscaCTe, QStringLiteral("CTE"), 6601), QStringLiteral("6601"));
        EXPECT_EQ(field(ed, "NUMERO_DOCUMENTO"), QStringLiteral("801"));
        EXPECT_EQ(field(ed, "TIPO"), QStringLiteral("C"));
        EXPECT_EQ(field(ed, "CLIENTE_FORNECEDOR"), QStringLiteral("D'AVILA CARNES LTDA"));
        // CT-e 6604 exists but is not eligible. The row keeps number 801, so typing a key goes by
        // the same rules as the list.
        type(ed.TabCTe, "CT-e", QStringLiteral("6604"));
        pressKey(ed.edtNumeroCTe, Qt::Key_Tab);
        EXPECT_EQ(field(ed, "NUMERO_DOCUMENTO"), QStringLiteral("801"));
        // Puts an eligible key back into the edit before the save, so that it agrees with the row
        // again.
        type(ed.TabCTe, "CT-e", QStringLiteral("6601"));
        pressKey(ed.edtNumeroCTe, Qt::Key_Tab);
    });
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', tipo, id_cte) FROM "
                                   "norva_mat.nota_entrada_documentos WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("C/6601"));
}

// A typed outgoing note the page's own lookup did not find is found at the save by its number,
// and by its load list, series and species where the row has them; none, two, a cancelled and
// a denied one are refused with their messages.
TEST_P(Relacionados, ATypedOutgoingNoteIsFoundOnceAndValid)
{
    // The notes used here are on load lists the supplier's carrier did not take, which is why the
    // page itself does not find them and the save has to search.
    kind("NS");
    const QString naoLocalizada = QStringLiteral(
        "A nota de saída informada não foi localizada. Por favor, verifique os dados!");
    const QString cancelada =
        QStringLiteral("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
    // The cases share one growing set of references. Number 6606 is 6621 (series 1, NFe) and 6622
    // (series 2, NF): series "2" picks the second, species "NFe" the first. Note 6607 is cancelled
    // and 6608 denied. Number 7005 is on load list 74, so it is missed with 71 in the row and
    // found without a load list, as 9205.
    const struct
    {
        const char *name;
        const char *romaneio;
        const char *numero;
        const char *serie;
        const char *especie;
        QString message;
        QString stored;
    } cases[] = {
        {"none", "", "6699", "", "", naoLocalizada, QStringLiteral("-")},
        {"two", "", "6606", "", "",
         QStringLiteral("Existe mais de uma nota de saída cadastrada com os parametros informados. "
                        "\rPor favor, localize a nota desejada pelo botão de pesquisa!"),
         QStringLiteral("-")},
        {"two, one of the series", "", "6606", "2", "", {}, QStringLiteral("S/6622")},
        {"two, one of the species", "", "6606", "", "NFe", {}, QStringLiteral("S/6621|S/6622")},
        {"cancelled", "", "6607", "", "", cancelada, QStringLiteral("S/6621|S/6622")},
        {"denied", "", "6608", "", "", cancelada, QStringLiteral("S/6621|S/6622")},
        {"of another load list", "71", "7005", "", "", naoLocalizada,
         QStringLiteral("S/6621|S/6622")},
        {"found", "", "7005", "", "", {}, QStringLiteral("S/6621|S/6622|S/9205")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(
            [&](Editor &ed) {
                // An empty load list is skipped, not typed, so the field stays untouched and the
                // search runs without that condition.
                if (*c.romaneio)
                    type(ed.ts_nota_saida, "Romaneio", QString::fromLatin1(c.romaneio));
                // With a number in the row the save looks for this one note, even where a load
                // list is given, and does not relate the whole load list.
                type(ed.ts_nota_saida, "Nº Nota", QString::fromLatin1(c.numero));
                pressKey(ed.edt_numero_nota_ns, Qt::Key_Tab);
                // Makes sure the page's lookup has found nothing. With a note already resolved,
                // the case would pass without reaching the search it is meant for.
                ASSERT_TRUE(ed.nota_saida_relacionada.isNull());
                // series and species are read-only on the page: a row carries them from before
                for (auto [campo, valor] : {std::pair{"SERIE", c.serie}, {"ESPECIE", c.especie}})
                    if (*valor)
                        ed.editor()
                            ->MainTable->fieldByName(QLatin1String(campo))
                            .setValue(QString::fromLatin1(valor));
            },
            MessageKind::Information, c.message);
        // The accepted rows have no load list, because none was typed: the note's own load list is
        // not filled in by this way of finding it.
        EXPECT_EQ(references(), c.stored);
    }
}

// A load list whose three notes are one free, one cancelled and one related already gives one
// reference; after "&Grava" no row is left without its outgoing note.
TEST_P(Relacionados, ALoadListRelatesOnlyItsFreeValidNote)
{
    kind("NS");
    // Note 6627 of load list 6642 is related in advance, and row 6608 of kind 'I' has no note at
    // all.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, tipo, nota_saida_relacionada, sequencial_romaneio) VALUES "
        "(6607, 1, 'S', 6627, 6642), (6608, 1, 'I', NULL, NULL)"));
    add([](Editor &ed) { type(ed.ts_nota_saida, "Romaneio", QStringLiteral("6642")); });
    // Of the load list's notes, 6625 is new, the cancelled 6626 is left out and 6627 appears once,
    // from its earlier row. Row 6608 is gone.
    EXPECT_EQ(references(), QStringLiteral("S/6625/6642|S/6627/6642"));
}

// The list's pop-up offers "Adiciona" (Ins), "Modifica" (Alt+Enter) and "Exclui" (Ctrl+Del);
// its "Modifica", picked or by its key, opens the editor on a new reference and leaves the
// current one as it was.
TEST_P(Relacionados, ThePopupsModifyAddsAReference)
{
    // One existing reference, so that the list has a current row which the pop-up's "Modifica"
    // could be mistaken to open.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, tipo, nota_entrada_relacionada) VALUES (6610, 1, 'E', 9101)"));
    // The second case adds to the references of the first. It gives the tax id because number 5002
    // exists for two suppliers, while 5004 is unique without it.
    const struct
    {
        const char *name;
        bool byKey;
        const char *cnpj;
        const char *numero;
        QString stored;
    } cases[] = {
        {"picked", false, "", "5004", QStringLiteral("E/9101|E/9105")},
        {"by its key", true, "12345678000195", "5002", QStringLiteral("E/9101|E/9102|E/9105")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list();
        alter(1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
              {[&] {
                   ui::PopupMenu *menu = ui::popupMenuOf(h().view_DocRelacionados);
                   ASSERT_NE(menu, nullptr);
                   QStringList itens;
                   ui::MenuItem *modifica = nullptr;
                   for (ui::MenuItem *m : menu->items()) {
                       // Captions and keys are collected in menu order and compared as one text.
                       // Qt writes the Enter key as "Return", hence "Alt+Return" in the
                       // expectation.
                       itens << m->caption() + QLatin1Char(' ') + m->shortcut().toString();
                       if (m->caption() == QLatin1String("Modifica"))
                           modifica = m;
                   }
                   EXPECT_EQ(itens.join(QLatin1Char('|')),
                             QStringLiteral("Adiciona Ins|Modifica Alt+Return|Exclui Ctrl+Del"));
                   ASSERT_NE(modifica, nullptr);
                   // Makes reference 6610 the current row first, so an editor opened on that row
                   // would be noticed in the next step.
                   ASSERT_TRUE(h().q_DocumentosRelacionados->locate(
                       QStringLiteral("ID_NOTA_ENTRADA_DOCUMENTOS"), 6610));
                   if (c.byKey) {
                       // The shortcut belongs to the list, so the list gets the focus before the
                       // keys are sent to it.
                       focus(h().view_DocRelacionados);
                       pressKey(h().view_DocRelacionados, Qt::Key_Return, Qt::AltModifier);
                   } else {
                       click(modifica);
                   }
               },
               [&] {
                   Editor *ed = editor();
                   ASSERT_NE(ed, nullptr);
                   // The insert state together with the empty number shows a new row and not the
                   // current reference 9101.
                   EXPECT_EQ(ed->editor()->MainTable->state(), db::DataSetState::Insert);
                   EXPECT_EQ(field(*ed, "NUMERO_DOCUMENTO"), QString());
                   type(ed->ts_nota_entrada, "Fornecedor/Cliente", QString::fromLatin1(c.cnpj));
                   type(ed->ts_nota_entrada, "Nº Nota", QString::fromLatin1(c.numero));
                   // Saved here directly: add() opens the editor with its own button, while this
                   // case is about the pop-up.
                   click(ed->B_Grava);
               },
               [this] { EXPECT_EQ(activeDialog<Editor>(), nullptr); }});
        // Reference 9101 is still listed beside the new ones, so it was neither changed nor
        // replaced.
        EXPECT_EQ(references(), c.stored);
    }
}

// Each value a producer note needs, left out, is named by the save in the order of the checks:
// a missing rancher or property first fails the property's check. Given all, a note without an
// NF-e is stored without a key.
TEST_P(Relacionados, EachMissingValueOfAProducerNoteIsNamed)
{
    kind("NP");
    const QString propriedade =
        QStringLiteral("Propriedade Rural inválida para o Pecuarista informado ! ");
    // The cases fix the order of the checks: the property's comes first, then number, series and
    // date. That is why "number and series" expects only the message about the number. Nothing is
    // stored until the last case.
    const struct
    {
        const char *name;
        const char *numero;
        const char *serie;
        const char *pecuarista;
        const char *propriedade;
        bool data;
        QString message;
        QString stored;
    } cases[] = {
        {"rancher", "778", "1", "", "41", true, propriedade, QStringLiteral("-")},
        {"property", "778", "1", "30", "", true, propriedade, QStringLiteral("-")},
        {"number", "", "1", "30", "41", true,
         QStringLiteral("O número do documento fiscal deve ser informado ! "), QStringLiteral("-")},
        {"number and series", "", "", "30", "41", true,
         QStringLiteral("O número do documento fiscal deve ser informado ! "), QStringLiteral("-")},
        {"series", "778", "", "30", "41", true, QStringLiteral("A Série deve ser informada ! "),
         QStringLiteral("-")},
        {"date", "778", "1", "30", "41", false,
         QStringLiteral("A Data de Emissão deve ser informada ! "), QStringLiteral("-")},
        {"none", "778", "1", "30", "41", true, {}, QStringLiteral("P/1130/41/778/1/NF/-")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        add(
            [&](Editor &ed) {
                QWidget *np = ed.TabNP;
                // A model without an access key, so no refusal can come from the key and the
                // missing value is the only cause.
                chooseItem(ed.DBLookupComboBox1, 3); // "01 - Nota Fiscal Modelo 1"
                EXPECT_EQ(field(ed, "ESPECIE"), QStringLiteral("NF"));
                EXPECT_FALSE(ed.DBEdit10ChaveAcesso->isEnabled());
                type(np, " Número", QString::fromLatin1(c.numero));
                type(np, "Série / Sub-Série", QString::fromLatin1(c.serie));
                // An empty rancher still gets property 41 typed after it, and the reverse holds
                // for the property's case. Either way the pair does not fit, hence the same
                // message for both.
                type(np, "Pecuarista", QString::fromLatin1(c.pecuarista));
                type(np, "Propriedade Rural", QString::fromLatin1(c.propriedade));
                // The date is touched only to remove it. The other cases rely on the date a new
                // producer document proposes, the current day.
                if (!c.data)
                    type(np, "Data Emissão", QString());
            },
            MessageKind::Information, c.message);
        // Without a key concat_ws would drop the column unnoticed; the inner coalesce turns it
        // into a visible "-". No order is needed, as at most one row is stored.
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT coalesce(string_agg(concat_ws('/', tipo, np_id_entidade, "
                            "np_id_propriedade_rural, np_numero_nota_fiscal_produtor, np_serie, "
                            "np_especie, coalesce(np_chave_acesso, '-')), '|'), '-') FROM "
                            "norva_mat.nota_entrada_documentos WHERE sequencial_nota_entrada = 1"))
                      .toString(),
                  c.stored);
    }
}

// Leaving the rancher's code names it and proposes its first rural property; a code that is no
// rancher and a rancher without a property are told, the code staying; 0 clears the name.
TEST_P(Relacionados, TheRancherCodeIsCheckedOnLeaving)
{
    const QString semPropriedade =
        QStringLiteral("Não existe Propriedade Rural cadastrada para o Pecuarista! ");
    // The cases share one editor, so each code is typed over the result of the one before, as a
    // user correcting the entry would do.
    inNewEditor("NP", [&](Editor &ed) {
        // Rancher 30 has properties 41 and 6643, and the first is proposed. Code 10 is a party but
        // no rancher and brings two messages, in this order. Code 6630 is a rancher without a
        // property, and its name is not shown. Code 0 clears the name but not the property, so its
        // expectation still holds the 42 left by code 31.
        const struct
        {
            const char *codigo;
            QStringList messages;
            const char *nome;
            const char *propriedade;
        } cases[] = {
            {"30", {}, "JOAO PECUARISTA", "41 Fazenda Boa Vista"},
            {"10",
             {QStringLiteral("O Código selecionado não é um pecuarista válido! "), semPropriedade},
             "",
             ""},
            {"6630", {semPropriedade}, "", ""},
            {"31", {}, "OUTRO", "42 Fazenda Outra"},
            {"0", {}, "", "42 Fazenda Outra"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.codigo);
            // Queued in the order in which they are to appear, before the Tab that sets them off.
            for (const QString &m : c.messages)
                dialogs().expectMessage(MessageKind::Information, ModalResult::Ok, m);
            type(ed.TabNP, "Pecuarista", QString::fromLatin1(c.codigo));
            pressKey(ed.DBEdit2, Qt::Key_Tab);
            dialogs().verifyAllShown();
            // The typed code stays in the row even when it was refused, so the user sees what has
            // to be corrected.
            EXPECT_EQ(field(ed, "CODIGO_ENTIDADE"), QString::fromLatin1(c.codigo));
            EXPECT_EQ(field(ed, "CLIENTE_FORNECEDOR"), QString::fromUtf8(c.nome));
            // Id and description are compared as one text; trimming makes the case without a
            // property an empty string instead of a lone space.
            EXPECT_EQ((field(ed, "NP_ID_PROPRIEDADE_RURAL") + QLatin1Char(' ') +
                       field(ed, "DESC_PROPRIEDADE_RURAL"))
                          .trimmed(),
                      QString::fromUtf8(c.propriedade));
        }
        leaveEditor();
    });
}

// The receipt list of a new row offers the receipts of every order with a producer note; of a
// stored producer note, those of its order, and the one chosen is stored.
TEST_P(Relacionados, TheReceiptListFollowsTheProducerNote)
{
    kind("RG");
    // Gives order 6621 a second receipt beside 6631, so that the list for note 6611 has more than
    // one row to choose from.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_pec.recebimento_gado (id_recebimento_gado, id_ordem_compra_gado, "
        "valor_frete, data_emissao) VALUES (6634, 6621, 45, '2026-02-15')"));
    add([](Editor &ed) {
        // Receipt 6633 is missing because its order 6623 has no producer note. The lookup is only
        // read and then cancelled.
        EXPECT_EQ(lookup(ed.b_recebimento, QStringLiteral("Código")),
                  QStringLiteral("6631 6632 6634"));
        // Typed and saved without a further choice, so that the next part starts from a stored
        // reference to note 6611.
        type(ed.TabNFP, "Nota", QStringLiteral("6611"));
    });
    list();
    alter(
        1, {[this] { clickTab(h().tsDocumentosRelacionados); }},
        {[this] { click(h().B_modificaRef); },
         [&] {
             Editor *ed = editor();
             ASSERT_NE(ed, nullptr);
             EXPECT_EQ(ed->pc_Notas->activePage(), ed->TabNFP);
             // For the stored note only the receipts of its order 6621 remain; 6632 belongs to
             // order 6622 and is no longer offered.
             EXPECT_EQ(lookup(ed->b_recebimento, QStringLiteral("Código"), 6634),
                       QStringLiteral("6631 6634"));
             // The freight of the chosen receipt 6634; that of 6631 would be 15.
             EXPECT_EQ(field(*ed, "VALOR_FRETE"), QStringLiteral("45"));
             click(ed->B_Grava);
         },
         [this] {
             EXPECT_EQ(activeDialog<Editor>(), nullptr);
             // the list shows the reference once, with its own receipt
             EXPECT_EQ(h().q_DocumentosRelacionados->rowCount(), 1);
             EXPECT_EQ(
                 h().q_DocumentosRelacionados->fieldByName(QStringLiteral("VALOR_FRETE")).asFloat(),
                 45.0);
         }});
    // The newly chosen receipt has replaced the earlier one in the same row, as the single result
    // shows.
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', tipo, id_nota_fiscal_produtor, "
                                   "id_recebimento_gado) FROM norva_mat.nota_entrada_documentos "
                                   "WHERE sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("R/6611/6634"));
}

// Runs the whole fixture for both generations, so a new case has to hold for each of them or
// branch on GetParam(). generationName() supplies the readable suffix of the test names and is
// also used for the screenshot files.
INSTANTIATE_TEST_SUITE_P(BothGenerations, Relacionados,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
