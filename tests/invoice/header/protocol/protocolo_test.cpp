// The payment protocol of a closed document: its button on the unified header, the titles it
// lists, the pages the preview shows (as pdftotext reads them) and what a failing preview leaves.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/reports/U_Preview.h>
#include <platform/db/query.h>
#include <platform/report/pagepainter.h>
#include <platform/report/previewview.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/pdf.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;

// Document 4 (company 1, "F", supplier 11) with four titles: 901 its own, paid to supplier 12
// (bank data, no seller); 902 allotted to it through VENCIMENTOS_NOTA, with supplier 11's seller;
// 903 an advance; 904 naming the document but allotted to document 5. The protocol lists 901 and
// 902, by due date.
const char *const kTitulos = R"SQL(
UPDATE norva.config_norva SET codigo_pais_empresa = 55;
UPDATE norva_mat.nota_entrada SET especie = 'NF', valor_total = 1434.56 WHERE sequencial_nota_entrada = 4;
UPDATE norva_ven.entidade SET endereco = 'Rodovia BR-163', numero = 'km 12', bairro = 'Zona Rural',
       cep = '78890-000', cidade = 'Sorriso', uf = 'MT' WHERE id_entidade = 1111;
UPDATE norva_mat.fornecedor SET nome_fantasia = 'Fazenda Boa Vista', nome_vendedor = 'João Pereira'
 WHERE codigo_fornecedor = 11;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 12;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, codigo_banco,
       codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente)
VALUES (12, 'COOPERATIVA SUL', '45678901000128', 'MS', 'A', 1, '3344', '5', '123456', 'X');
DELETE FROM norva_fin.banco WHERE codigo_banco = 1;
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (1, 'Banco do Brasil');
DELETE FROM norva_fin.especie_titulo WHERE sequencial_especie_titulo = 1;
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (1, 'DUP', 'Duplicata');
DELETE FROM norva_mat.vencimentos_nota;
DELETE FROM norva_fin.titulo_pagar;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
       codigo_fornecedor, codigo_favorecido, sequencial_especie_titulo, numero_titulo,
       numero_titulo_banco, origem, data_emissao, data_vencimento, valor, codigo_banco, observacao,
       sequencial_nota_entrada)
VALUES (901, 1, 1, 11, 12, 1, '4001', '34191.79001', 'M', DATE '2026-03-09', DATE '2026-04-10', 200,
        1, 'Pagar na cooperativa', 4),
       (902, 1, 1, 11, NULL, 1, '10010001234', '.', 'M', DATE '2026-03-09', DATE '2026-05-10', 1234.56,
        NULL, NULL, NULL),
       (903, 1, 1, 11, NULL, 1, '77', '.', 'A', DATE '2026-03-01', DATE '2026-03-20', 500, NULL, NULL, 4),
       (904, 1, 1, 11, NULL, 1, '88', '.', 'M', DATE '2026-03-01', DATE '2026-03-25', 300, NULL, NULL, 4);
INSERT INTO norva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, valor_pago)
VALUES (4, 902, 1234.56), (5, 904, 300);
)SQL";

class Protocolo : public HeaderScreen
{
protected:
    /// Clicks "Protocolo" on document 4 and, inside the preview, writes what it shows to a PDF
    /// and closes it with "&Sair"; the PDF's text, the entry date (the browse lists recent
    /// documents only) as "<entrada>".
    QString imprime(int paginas = 1, int cortes = 1)
    {
        QString texto;
        listCompany(1, m_geracao);
        alter(4, {[&] {
                  // the configuration as a browse opened now reads it
                  m_context->configNorva()->close();
                  ASSERT_TRUE(rooms().btnProtocolo->isEnabled());
                  duringModal([&] { click(rooms().btnProtocolo); }, {[&] {
                                  ASSERT_NE(F_Preview, nullptr);
                                  const QString pdf = m_dir.filePath(QStringLiteral("p.pdf"));
                                  const report::Document &d = F_Preview->ppViewer1->document();
                                  // the cut line under every block but a page's last
                                  EXPECT_EQ(d.pageCount(), paginas);
                                  EXPECT_EQ(d.dump().count(QStringLiteral("|ppLine1|")), cortes);
                                  report::writePdf(d, pdf);
                                  texto = tests::pdfText(pdf);
                                  click(F_Preview->B_Sair);
                              }});
                  EXPECT_EQ(F_Preview, nullptr);
                  EXPECT_FALSE(rooms().Q_Protocolo->isActive());
              }});
        const QString entrada =
            value(QStringLiteral("SELECT to_char(data_entrada, 'DD/MM/YYYY') FROM "
                                 "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 4"))
                .toString();
        return texto.replace(entrada, QStringLiteral("<entrada>"));
    }

    QTemporaryDir m_dir;
    browse::Generation m_geracao = browse::Generation::Unified;
};

/// Two more titles of document 4, due after 901 and 902 (905 on June 10th, 906 on July 10th).
const char *const kMaisTitulos =
    "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
    "codigo_fornecedor, origem, numero_titulo, data_vencimento, valor, sequencial_nota_entrada) "
    "VALUES (905, 1, 11, 'M', '4003', DATE '2026-06-10', 10, 4), "
    "(906, 1, 11, 'M', '4004', DATE '2026-07-10', 20, 4);";

// The classic header's protocol: three blocks to an A4 page in due-date order, the last of the
// page without the cut line; supplier and category as code " - " name and the address spelt out;
// the numbers plain, or through the Paraguayan masks.
TEST_F(Protocolo, TheClassicHeaderPrintsThreeBlocksToAPage)
{
    m_geracao = browse::Generation::Classic;
    const struct
    {
        const char *golden;
        int pais;
    } cases[] = {{"protocolo_classico_brasil", 55}, {"protocolo_classico_paraguai", 5860}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        tests::adminExec(QString::fromUtf8(kTitulos) + QLatin1String(kMaisTitulos) +
                         QStringLiteral("DELETE FROM norva_fin.titulo_pagar WHERE "
                                        "sequencial_titulo_pagar = 906; "
                                        "UPDATE norva.config_norva SET codigo_pais_empresa = %1;")
                             .arg(c.pais));
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header/protocol"),
                                         QString::fromLatin1(c.golden), imprime(1, 2)));
    }
}

// The two titles of the document, one block each on one A4 page: payee's bank region only for
// the title paid to another supplier, the seller only for the supplier's own; the numbers plain,
// or through the Paraguayan masks.
TEST_F(Protocolo, PrintsOneBlockPerTitleWithTheCountrysMasks)
{
    const struct
    {
        const char *golden;
        int pais;
    } cases[] = {{"protocolo_brasil", 55}, {"protocolo_paraguai", 5860}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        tests::adminExec(
            QString::fromUtf8(kTitulos) +
            QStringLiteral("UPDATE norva.config_norva SET codigo_pais_empresa = %1;").arg(c.pais));
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/header/protocol"),
                                         QString::fromLatin1(c.golden), imprime()));
    }
}

// A third title starts a second page, whose first block has the cut line again.
TEST_F(Protocolo, TwoBlocksToAPage)
{
    tests::adminExec(
        QString::fromUtf8(kTitulos) +
        QStringLiteral(
            "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
            "codigo_fornecedor, origem, numero_titulo, data_vencimento, valor, "
            "sequencial_nota_entrada) "
            "VALUES (905, 1, 11, 'M', '4003', DATE '2026-06-10', 10, 4);"));
    const QString texto = imprime(2, 2);
    EXPECT_EQ(texto.count(QStringLiteral("Protocolo de Pagamento")), 3);
    EXPECT_LT(texto.indexOf(QStringLiteral("Chave: 902")),
              texto.indexOf(QStringLiteral("Chave: 905")));
}

// A fourth title starts the classic protocol's second page, whose block has the cut line again.
TEST_F(Protocolo, TheClassicFourthBlockStartsTheNextPage)
{
    m_geracao = browse::Generation::Classic;
    tests::adminExec(QString::fromUtf8(kTitulos) + QLatin1String(kMaisTitulos));
    const QString texto = imprime(2, 3);
    const QStringList paginas = texto.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_EQ(paginas[0].count(QStringLiteral("Protocolo de Pagamento")), 3);
    EXPECT_EQ(paginas[1].count(QStringLiteral("Protocolo de Pagamento")), 1);
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Chave: 906")));
}

// The supplier's CNPJ or CPF with its punctuation; anything else as it came.
TEST_F(Protocolo, FormataCnpj)
{
    const struct
    {
        const char *given;
        const char *shown;
    } cases[] = {{"45678901000128", "45.678.901/0001-28"},
                 {"45.678.901/0001-28", "45.678.901/0001-28"},
                 {"12345678901", "123.456.789-01"},
                 {"1234", "1234"},
                 {"", ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(
            value(QStringLiteral("SELECT norva.formata_cnpj('%1')").arg(QLatin1String(c.given)))
                .toString(),
            QString::fromLatin1(c.shown));
    }
    EXPECT_TRUE(value(QStringLiteral("SELECT norva.formata_cnpj(NULL)")).isNull());
}

class ProtocoloDe : public Protocolo, public ::testing::WithParamInterface<browse::Generation>
{
};

// Without a title of its own (none, or only an advance or a title allotted elsewhere) the
// document has nothing to print: the warning, and no preview.
TEST_P(ProtocoloDe, WithoutTitlesWarns)
{
    const struct
    {
        const char *name;
        const char *sql;
        bool menu; // the pop-up menu's "Protocolo" instead of the button
    } cases[] = {
        {"no titles", "DELETE FROM norva_mat.vencimentos_nota; DELETE FROM norva_fin.titulo_pagar;",
         false},
        {"an advance and a title allotted elsewhere, from the menu",
         "DELETE FROM norva_mat.vencimentos_nota WHERE sequencial_titulo_pagar = 902;"
         "DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar IN (901, 902);",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kTitulos) + QString::fromLatin1(c.sql));
        dialogs().expectMessage(MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Não existe Protocolo a ser impresso!"));
        listCompany(1, GetParam());
        alter(4, {[&] {
                  if (c.menu)
                      click(rooms().Protocolo1);
                  else
                      click(rooms().btnProtocolo);
                  EXPECT_EQ(F_Preview, nullptr);
                  EXPECT_FALSE(rooms().Q_Protocolo->isActive());
              }});
        dialogs().verifyAllShown();
    }
}

// A preview whose rendering fails (the configuration row cannot be read) reports the error; the
// window is released and the titles' query closed all the same.
TEST_F(Protocolo, AFailedPreviewStillClosesTheQuery)
{
    tests::adminExec(QString::fromUtf8(kTitulos));
    listCompany(1);
    dialogs().expectMessage(MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("division by zero"));
    alter(4, {[&] {
              db::Query *config = m_context->configNorva();
              const QString sql = config->sql().text();
              config->close();
              config->setSql(QStringLiteral("SELECT 1 / 0 AS CODIGO_PAIS_EMPRESA"));
              click(e->btnProtocolo);
              EXPECT_EQ(F_Preview, nullptr);
              EXPECT_FALSE(e->Q_Protocolo->isActive());
              config->setSql(sql);
          }});
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ProtocoloDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
