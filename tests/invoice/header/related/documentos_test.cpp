// The related-documents sub-form of either header, shown over the header's document and driven
// through its edits, lookups and buttons: the documents it finds from what is typed, what it
// refuses and the rows it stores (one unit per save), read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/documentosform.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <optional>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (number 120, series 1, species NF, supplier 10) and the documents it may relate:
// incoming 7101 (supplier 11), 7102 and 7103 (the same number, of supplier 11 and customer 7101),
// 7104 cancelled, 7105 denied; outgoing documents on load list 7101 (7112 twice, 7114 without a
// series, 7115 cancelled), 7116 without a load list, load list 7102 (7124 denied) and load list
// 7103, whose 7131 incoming document 7141 already relates.
const char *const kDocumentos = R"SQL(
DELETE FROM norva_mat.nota_entrada_documentos WHERE sequencial_nota_entrada IN (1, 7141);
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada BETWEEN 7100 AND 7149;
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 7100 AND 7149;
DELETE FROM norva_ven.romaneio WHERE sequencial_romaneio BETWEEN 7100 AND 7149;
DELETE FROM norva_fin.cliente WHERE codigo_cliente BETWEEN 7100 AND 7149;
UPDATE norva_mat.nota_entrada SET especie = 'NF' WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET permite_relacionar_romaneio = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc)
VALUES (7101, 'FRIGORIFICO SERRA', '71000000000101');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie,
       especie, situacao, codigo_fornecedor, codigo_cliente, sequencial_categoria_entrada)
VALUES (7101, 1, 7101, '1', 'NF', 'A', 11, NULL, 1), (7102, 1, 7102, '1', 'NF', 'A', 11, NULL, 1),
       (7103, 1, 7102, '1', 'NF', 'A', NULL, 7101, 1), (7104, 1, 7104, '1', 'NF', 'C', 11, NULL, 1),
       (7105, 1, 7105, '1', 'NF', 'R', 11, NULL, 1), (7141, 1, 7141, '1', 'NF', 'A', 11, NULL, 1);
INSERT INTO norva_ven.romaneio (sequencial_romaneio, data, placa_veiculo, uf_placa)
VALUES (7101, current_date, 'ABC1D23', 'MS'), (7102, current_date, 'ABC1D24', 'MT'),
       (7103, current_date, 'ABC1D25', 'GO');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, especie,
       situacao, codigo_cliente, sequencial_romaneio)
VALUES (7111, 1, 7111, '1', 'NF', 'A', 7101, 7101), (7112, 1, 7112, '1', 'NF', 'A', 7101, 7101),
       (7113, 1, 7112, '2', 'NF', 'A', 7101, 7101), (7114, 1, 7114, NULL, 'NF', 'A', 7101, 7101),
       (7115, 1, 7115, '1', 'NF', 'C', 7101, 7101), (7116, 1, 7116, '1', 'NF', 'A', 7101, NULL),
       (7121, 1, 7121, '1', 'NF', 'A', 7101, 7102), (7122, 1, 7122, '1', 'NF', 'A', 7101, 7102),
       (7123, 1, 7123, '1', 'NF', 'A', 7101, 7102), (7124, 1, 7124, '1', 'NF', 'R', 7101, 7102),
       (7131, 1, 7131, '1', 'NF', 'A', 7101, 7103);
INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, sequencial_nota_entrada,
       nota_saida_relacionada)
VALUES (7141, 7141, 7131);
)SQL";

// The third reference a save inserts for document 1 is refused by the database.
const char *const kTerceiraRecusada = R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_terceira_referencia() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF (SELECT count(*) FROM norva_mat.nota_entrada_documentos
         WHERE sequencial_nota_entrada = NEW.sequencial_nota_entrada) >= 2 THEN
        RAISE EXCEPTION 'Referência recusada';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER teste_terceira_referencia BEFORE INSERT ON norva_mat.nota_entrada_documentos
    FOR EACH ROW EXECUTE FUNCTION norva.teste_terceira_referencia();
)SQL";

/// What is typed on a tab, in its tab order (none: the field is left empty).
struct Typed
{
    const char *first = ""; // party (incoming) or load list (outgoing)
    const char *numero = "";
    const char *especie = "";
    const char *serie = "";
};

/// A box the save shows, or none.
struct Box
{
    MessageKind kind;
    QString text;
};

class DocumentosOf : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kDocumentos));
        if (!F_PesquisaGlobal2) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa.get();
        }
    }
    void TearDown() override
    {
        tests::adminExec(QStringLiteral("DROP TRIGGER IF EXISTS teste_terceira_referencia ON "
                                        "norva_mat.nota_entrada_documentos"));
        if (m_pesquisa && F_PesquisaGlobal2 == m_pesquisa.get())
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa.reset();
        HeaderScreen::TearDown();
    }
    subforms::DocumentosForm *f()
    {
        return dynamic_cast<subforms::DocumentosForm *>(rooms().subForms()->documentos());
    }
    /// Document 1 open in the header, the sub-form shown over it running steps; the form is
    /// closed with "&Sair" when the steps leave it open.
    void inForm(std::vector<Step> steps)
    {
        listCompany(1, GetParam());
        alter(1, {[&] {
                  steps.push_back([this] {
                      if (f()->isShowingModal())
                          click(f()->B_Sair);
                  });
                  runModal(*f(), steps);
              }});
    }
    /// Types into the active tab's fields in their order; each field left as the user does.
    void type(const Typed &t)
    {
        subforms::DocumentosForm *d = f();
        const bool entrada = d->pc_Notas->activePage() == d->ts_nota_entrada;
        ui::Edit *campos[] = {entrada ? d->edt_fornecedor_cliente_ne : d->edt_romaneio_ns,
                              entrada ? d->edt_numero_nota_ne : d->edt_numero_nota_ns,
                              entrada ? d->edt_especie_ne : d->edt_especie_ns,
                              entrada ? d->edt_serie_ne : d->edt_serie_ns};
        const char *textos[] = {t.first, t.numero, t.especie, t.serie};
        for (int i = 0; i < 4; ++i) {
            focus(campos[i]);
            if (*textos[i])
                typeInto(campos[i], QString::fromUtf8(textos[i]));
        }
        focus(campos[0]);
    }
    /// Document 1's references as "E<incoming>" and "S<outgoing>", by key.
    QString stored()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(CASE WHEN nota_entrada_relacionada IS NOT "
                         "NULL THEN 'E' || nota_entrada_relacionada ELSE 'S' || "
                         "nota_saida_relacionada END, ' ' ORDER BY "
                         "coalesce(nota_entrada_relacionada, "
                         "nota_saida_relacionada)), '') FROM norva_mat.nota_entrada_documentos "
                         "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// Saves with "&Grava" what is typed on the tab, expecting box (or none); whether the form
    /// closed.
    bool save(const std::optional<Box> &box)
    {
        if (box)
            dialogs().expectMessage(box->kind, ModalResult::Ok, box->text);
        click(f()->B_Grava);
        dialogs().verifyAllShown();
        return !f()->isVisible();
    }
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa;
};

Box info(const char *text)
{
    return {MessageKind::Information, QString::fromUtf8(text)};
}

// The database's refusal of a number that is no number, as the error dialog receives it (it shows
// the user the installation's text for it, "Número inválido.").
const Box kNaoNumero{MessageKind::Error,
                     QStringLiteral("invalid input syntax for type numeric: \"71A\"")};

const QString kVarias = QStringLiteral("Existe mais de uma nota de %1 cadastrada com os parametros "
                                       "informados. \rPor favor, localize a nota desejada pelo "
                                       "botão de pesquisa!");

// The incoming tab: the document searched by number, series, species and, when typed, the party;
// none, several, the document itself, a cancelled or denied one and one already related are
// refused; a typed party narrows several to one.
TEST_P(DocumentosOf, AnIncomingDocumentByTheTypedFields)
{
    const struct
    {
        const char *name;
        const char *before;
        Typed typed;
        std::optional<Box> box;
        const char *stored;
    } cases[] = {
        {"one, any party", "", {"", "7101", "NF", "1"}, std::nullopt, "E7101"},
        {"none",
         "",
         {"", "7199", "NF", "1"},
         info("A nota de entrada informada não foi localizada. Por favor, verifique os dados!"),
         ""},
        {"several",
         "",
         {"", "7102", "NF", "1"},
         Box{MessageKind::Information, kVarias.arg(QStringLiteral("entrada"))},
         ""},
        {"several, one of the typed party",
         "",
         {"71000000000101", "7102", "NF", "1"},
         std::nullopt,
         "E7103"},
        {"the document itself",
         "",
         {"", "120", "NF", "1"},
         info("Operação não permitida! A Nota Fiscal que está sendo editada não pode ser "
              "relacionada a ela mesma!"),
         ""},
        {"cancelled",
         "",
         {"", "7104", "NF", "1"},
         info("Operação não permitida! Nota Fiscal Cancelada ou Denegada!"),
         ""},
        {"denied",
         "",
         {"", "7105", "NF", "1"},
         info("Operação não permitida! Nota Fiscal Cancelada ou Denegada!"),
         ""},
        {"already related",
         "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
         "sequencial_nota_entrada, nota_entrada_relacionada) VALUES (7142, 1, 7101)",
         {"", "7101", "NF", "1"},
         info("Documento já relacionado!"),
         "E7101"},
        {"no number",
         "",
         {"", "", "NF", "1"},
         info("Operação não permitida! Uma nota de entrada deve ser informada!"),
         ""},
        {"a number that is no number", "", {"", "71A", "NF", "1"}, kNaoNumero, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kDocumentos));
        if (*c.before)
            tests::adminExec(QString::fromUtf8(c.before));
        inForm({[&] {
            type(c.typed);
            const bool closed = save(c.box);
            EXPECT_EQ(closed, !c.box);
            // only the refusal of the document itself empties the fields
            const bool limpa = c.box && c.box->text.contains(QStringLiteral("ela mesma"));
            EXPECT_EQ(f()->edt_numero_nota_ne->text().isEmpty(),
                      closed || limpa || !*c.typed.numero);
        }});
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

// A refused search does not stay behind: the same number with the series corrected finds and
// relates the document on the next save.
TEST_P(DocumentosOf, ASearchRefusedIsNotKeptForTheNextSave)
{
    inForm({[&] {
        type({"", "7101", "NF", "9"});
        EXPECT_FALSE(save(info(
            "A nota de entrada informada não foi localizada. Por favor, verifique os dados!")));
        retype(f()->edt_serie_ne, QStringLiteral("1"));
        EXPECT_TRUE(save(std::nullopt));
    }});
    EXPECT_EQ(stored(), QStringLiteral("E7101"));
}

// The outgoing tab with a number: the document searched by number, load list, series and species,
// where an empty filter matches only a column that is not null; one related to another incoming
// document is refused unless the category allows it.
TEST_P(DocumentosOf, AnOutgoingDocumentByTheTypedFields)
{
    const QString naoLocalizada = QStringLiteral(
        "A nota de saída informada não foi localizada. Por favor, verifique os dados!");
    const struct
    {
        const char *name;
        int permite;
        Typed typed;
        std::optional<Box> box;
        const char *stored;
    } cases[] = {
        {"one", 0, {"7101", "7111", "NF", "1"}, std::nullopt, "S7111"},
        {"one, no series typed", 0, {"7101", "7111", "NF", ""}, std::nullopt, "S7111"},
        {"one, no load list typed", 0, {"", "7111", "", "1"}, std::nullopt, "S7111"},
        {"none", 0, {"7101", "7199", "NF", "1"}, Box{MessageKind::Information, naoLocalizada}, ""},
        {"several without a series",
         0,
         {"7101", "7112", "NF", ""},
         Box{MessageKind::Information, kVarias.arg(QStringLiteral("saída"))},
         ""},
        {"one of the typed series", 0, {"7101", "7112", "NF", "2"}, std::nullopt, "S7113"},
        {"a document without a series, no series typed",
         0,
         {"7101", "7114", "NF", ""},
         Box{MessageKind::Information, naoLocalizada},
         ""},
        {"a document without a load list, no load list typed",
         0,
         {"", "7116", "NF", "1"},
         Box{MessageKind::Information, naoLocalizada},
         ""},
        {"cancelled",
         0,
         {"7101", "7115", "NF", "1"},
         info("Operação não permitida! Nota Fiscal Cancelada ou Denegada!"),
         ""},
        {"related to another incoming document",
         0,
         {"7103", "7131", "NF", "1"},
         Box{MessageKind::Error, QStringLiteral("Operação não permitida: A Nota Saída Informada "
                                                "já está lançada na Nota Entrada 7141 !")},
         ""},
        {"related to another incoming document, the category allows it",
         1,
         {"7103", "7131", "NF", "1"},
         std::nullopt,
         "S7131"},
        {"neither load list nor number",
         0,
         {"", "", "NF", "1"},
         info("Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!"),
         ""},
        {"a number that is no number", 0, {"7101", "71A", "NF", "1"}, kNaoNumero, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kDocumentos));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "permite_relacionar_romaneio = %1 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(c.permite));
        inForm({[&] {
            clickTab(f()->ts_nota_saida);
            type(c.typed);
            EXPECT_EQ(save(c.box), !c.box);
        }});
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

// A load list without a number relates every available outgoing document of it in one unit: the
// cancelled, denied and already related ones skipped; none available, one related to another
// incoming document (unless the category allows it), a text that is no load list and a database
// error on the third row leave nothing new and the form open.
TEST_P(DocumentosOf, AWholeLoadListInOneUnit)
{
    const char *const relaciona7122 =
        "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
        "sequencial_nota_entrada, nota_saida_relacionada) VALUES (7142, 1, 7122)";
    const struct
    {
        const char *name;
        const char *before;
        int permite;
        const char *romaneio;
        std::optional<Box> box;
        const char *stored;
    } cases[] = {
        {"every available document", "", 0, "7102", std::nullopt, "S7121 S7122 S7123"},
        {"skipping one already related", relaciona7122, 0, "7102", std::nullopt,
         "S7121 S7122 S7123"},
        {"none available",
         "INSERT INTO norva_mat.nota_entrada_documentos (id_nota_entrada_documentos, "
         "sequencial_nota_entrada, nota_saida_relacionada) VALUES (7142, 1, 7121), (7143, 1, "
         "7122), (7144, 1, 7123)",
         0, "7102", info("Não existem notas disponíveis para o romaneio informado!"),
         "S7121 S7122 S7123"},
        {"one related to another incoming document", "", 0, "7103",
         Box{MessageKind::Error,
             QStringLiteral("Operação não permitida: Uma ou mais Notas Saída do Romaneio 7103 já "
                            "está(ão) lançada(s) na Nota Entrada 7141 !")},
         ""},
        {"one related to another incoming document, the category allows it", "", 1, "7103",
         std::nullopt, "S7131"},
        {"a text that is no load list", "", 0, "71A",
         Box{MessageKind::Error, QStringLiteral("Romaneio inválido!")}, ""},
        {"a database error on the third row", kTerceiraRecusada, 0, "7102",
         Box{MessageKind::Error, QStringLiteral("Referência recusada")}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kDocumentos));
        tests::adminExec(QStringLiteral("DROP TRIGGER IF EXISTS teste_terceira_referencia ON "
                                        "norva_mat.nota_entrada_documentos"));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "permite_relacionar_romaneio = %1 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(c.permite));
        if (*c.before)
            tests::adminExec(QString::fromUtf8(c.before));
        inForm({[&] {
            clickTab(f()->ts_nota_saida);
            type({c.romaneio});
            EXPECT_EQ(save(c.box), !c.box);
        }});
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    }
}

// "&Novo" saves, keeps the form open on emptied fields and reads the header's list of references
// again, which then holds the new row.
TEST_P(DocumentosOf, NovoSavesAndReadsTheHeadersListAgain)
{
    inForm({[&] {
        type({"", "7101", "NF", "1"});
        click(f()->B_Novo);
        EXPECT_TRUE(f()->isShowingModal());
        EXPECT_EQ(f()->edt_numero_nota_ne->text(), QString());
        EXPECT_EQ(f()->focusWidget(), f()->edt_fornecedor_cliente_ne);
        db::Query *lista = rooms().q_DocumentosRelacionados;
        ASSERT_TRUE(lista->isActive());
        EXPECT_TRUE(lista->locate(QStringLiteral("NOTA_ENTRADA_RELACIONADA"), 7101.0));
    }});
    EXPECT_EQ(stored(), QStringLiteral("E7101"));
}

// A document chosen from a list fills its fields and is related without the search by the typed
// fields (which would find two of that number); the party's and the number's exits show the
// names.
TEST_P(DocumentosOf, AChoiceFromTheListSkipsTheSearch)
{
    const auto choose = [&](ui::SpeedButton *button, const char *coluna, double chave) {
        duringModal([&] { click(button); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal2>());
                        ASSERT_TRUE(
                            F_PesquisaGlobal2->Query->locate(QString::fromUtf8(coluna), chave));
                        click(F_PesquisaGlobal2->B_OK);
                    }});
    };
    inForm({[&] {
        subforms::DocumentosForm *d = f();
        choose(d->b_numero_nota_ne, "Sequencial", 7103);
        EXPECT_EQ(d->edt_fornecedor_cliente_ne->text(), QStringLiteral("71000000000101"));
        EXPECT_EQ(d->txt_fornecedor_cliente_ne->caption(), QStringLiteral("FRIGORIFICO SERRA"));
        EXPECT_EQ(d->edt_numero_nota_ne->text(), QStringLiteral("7102"));
        EXPECT_EQ(d->edt_especie_ne->text(), QStringLiteral("NF"));
        EXPECT_EQ(d->edt_serie_ne->text(), QStringLiteral("1"));
        click(d->B_Novo);
        clickTab(d->ts_nota_saida);
        choose(d->b_numero_nota_ns, "Sequencial", 7113);
        EXPECT_EQ(d->edt_romaneio_ns->text(), QStringLiteral("7101"));
        EXPECT_EQ(d->edt_numero_nota_ns->text(), QStringLiteral("7112"));
        EXPECT_EQ(d->edt_serie_ns->text(), QStringLiteral("2"));
        EXPECT_EQ(d->txt_numero_documento_ns->caption(), QStringLiteral("FRIGORIFICO SERRA"));
        EXPECT_TRUE(save(std::nullopt));
    }});
    EXPECT_EQ(stored(), QStringLiteral("E7103 S7113"));
}

// The party's name follows its tax id (a customer's or a supplier's) when the field is left; a
// typed outgoing number shows no customer until it is found.
TEST_P(DocumentosOf, TheNameLabelsFollowThePartyAndTheNumber)
{
    inForm({[&] {
        subforms::DocumentosForm *d = f();
        const struct
        {
            const char *cgc;
            const char *nome;
        } partes[] = {{"23456789000106", "BOA VISTA PECUARIA"},
                      {"71000000000101", "FRIGORIFICO SERRA"},
                      {"99999999000199", ""},
                      {"", ""}};
        for (const auto &p : partes) {
            SCOPED_TRACE(p.cgc);
            retype(d->edt_fornecedor_cliente_ne, QString::fromUtf8(p.cgc));
            focus(d->edt_numero_nota_ne);
            EXPECT_EQ(d->txt_fornecedor_cliente_ne->caption(), QString::fromUtf8(p.nome));
        }
        clickTab(d->ts_nota_saida);
        retype(d->edt_numero_nota_ns, QStringLiteral("7111"));
        focus(d->edt_especie_ns);
        EXPECT_EQ(d->txt_numero_documento_ns->caption(), QString());
    }});
}

// The show's tool bar ("&Novo" at the left edge, "&Grava", "&Sair"), the company on both tabs,
// the layout, and the form as it looks.
TEST_P(DocumentosOf, IsLaidOut)
{
    const QString empresa =
        QStringLiteral("01 ") +
        value(QStringLiteral("SELECT razao_social FROM norva_fis.empresa WHERE codigo_empresa = 1"))
            .toString();
    inForm({[&] {
        subforms::DocumentosForm *d = f();
        EXPECT_EQ(d->caption(), QStringLiteral("Detalhes Documentos Relacionados"));
        EXPECT_EQ(d->B_Novo->x(), 0);
        EXPECT_LT(d->B_Novo->x() + d->B_Novo->width(), d->B_Grava->x() + 2);
        EXPECT_LT(d->B_Grava->x() + d->B_Grava->width(), d->B_Sair->x() + 2);
        EXPECT_EQ(d->txt_empresa_ne->caption(), empresa);
        EXPECT_EQ(d->txt_empresa_ns->caption(), empresa);
        EXPECT_EQ(f()->focusWidget(), d->edt_fornecedor_cliente_ne);
        expectLaidOut(d, d->objectName());
        if (GetParam() == browse::Generation::Unified) {
            const int flash = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
            expectLooksLike(d, QStringLiteral("invoice/header"), QStringLiteral("documentos"));
            QApplication::setCursorFlashTime(flash);
        }
        clickTab(d->ts_nota_saida);
        EXPECT_EQ(f()->focusWidget(), d->edt_romaneio_ns);
        expectLaidOut(d, d->objectName());
    }});
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, DocumentosOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
