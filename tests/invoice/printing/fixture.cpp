/*
 * Puts invoice documents into the test database and gives each test a printer whose output can be
 * read back as text. The fixed rows go in once per process, and insertDocument then builds each
 * document on their hard-coded keys, so those rows must exist before it is called. PrintingTest
 * opens a database connection and installs scripted dialogs for each test, and its printers write
 * to that test's temporary directory. After a layout has run, the readers return the job file or
 * the document's stored columns as plain strings, with clock times masked where a job is compared
 * whole.
 */
#include "fixture.h"

#include <tests/support/db_environment.h>

#include <QFile>
#include <QRegularExpression>

#include <utility>

namespace printingtest {

// insertDocument refers to these rows by literal key: suppliers 10 to 12, customer 20, carrier 1,
// property 1, species 1 and 2, operation 1101 and materials 100 to 129. Changing a key here means
// changing it there too. Property 1 belongs to the entity of supplier 11, but insertDocument
// attaches it to whatever supplier the test names, so a matching pair is the test's choice.
void loadBase()
{
    // Each suite asks; the binary's database takes them once.
    static bool loaded = false;
    // The flag is raised before the insert runs, so the rows are attempted only once in the
    // process.
    if (std::exchange(loaded, true))
        return;
    // The series names materials 101 to 129. Material 100 is added separately with a long name,
    // and as the first item of an ordinary document uses it, nearly every printed job shows how
    // that name fits its column.
    tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social)
VALUES (1, 'FRIGORÍFICO UM'), (4, 'ISTROVI RESTILA'), (5, 'ISTROVI QUEMBRO'), (7, 'ISTROVI SETE');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao) VALUES (1, 'COMPRA');
INSERT INTO norva_fin.cidade (id_cidade, descricao, uf) VALUES (5003702, 'DOURADOS', 'MS');
INSERT INTO norva_fin.cep (cep, codigo_cidade) VALUES ('79800-000', 5003702);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, cpf_cnpj, rg_inscricao, endereco, numero, bairro, cep, cidade, uf, fone)
VALUES (10, 1010, 'FRIGOMAX ALIMENTOS LTDA', '12.345.678/0001-95', '283456781', 'AVENIDA MARCELINO PIRES', '2200', 'CENTRO',
        '79800-001', 'DOURADOS', 'MS', '(67) 3411-2020'),
       (11, 1011, 'JOSÉ DA SILVA', '529.982.247-25', 'ISENTO', 'RUA SETE', '7', 'VILA NOVA', '79150-000', 'MARACAJU', 'MS', NULL),
       (12, 1012, 'DOZE DÍGITOS COMÉRCIO LTDA', '123456789012', NULL, 'RUA DOZE', NULL, NULL, NULL, 'CAMPO GRANDE', 'MS', NULL),
       (20, 1020, 'MERCADO CENTRAL LTDA', '45678901000175', NULL, 'RUA DO MERCADO', '1', 'CENTRO', NULL, 'DOURADOS', 'MS', NULL),
       (30, 1030, 'TRANSPORTES PANTANAL LTDA', '23456789000195', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade)
VALUES (10, 'FRIGOMAX ALIMENTOS LTDA', 1010), (11, 'JOSÉ DA SILVA', 1011), (12, 'DOZE DÍGITOS COMÉRCIO LTDA', 1012);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, id_entidade) VALUES (20, 'MERCADO CENTRAL LTDA', 1020);
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_entidade, descricao, inscricao_produtor, endereco, bairro, cep)
VALUES (1, 1011, 'SÍTIO BOA ESPERANÇA', '283000111', 'ESTRADA MS-162 KM 8', 'ZONA RURAL', '79800-000');
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade, cgc, inscricao_estadual, endereco, numero,
        cidade, uf, placa_veiculo)
VALUES (1, 'TRANSPORTES PANTANAL LTDA', 1030, '23456789000195', '283777666', 'RUA DO PORTO', '15', 'CORUMBÁ', 'MS', 'HRT4B21');
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'TIT', 'TÍTULO'), (2, 'ADT', 'ADIANTAMENTO');
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome)
VALUES (1101, 'COMPRA', 'COMPRA PARA INDUSTRIALIZAÇÃO OU PRODUÇÃO RURAL');
INSERT INTO norva_mat.material (codigo_material, nome)
SELECT 100 + g, 'MATERIAL DE TESTE ' || lpad(CAST(g AS varchar), 2, '0') FROM generate_series(1, 29) g;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (100, 'ARAME GALVANIZADO FIO 14 EM ROLO DE 1000 METROS');
)SQL"));
}

// Item and title keys are the document key times 100 plus a position, so document 201 owns 20101
// to 20199. More than 99 items would run into the next document's keys, and position 99 of the
// titles is taken by the "ADT" one.
void insertDocument(const Document &d)
{
    const QString key = QString::number(d.key);
    // Gives SQL text rather than a bound value, so a string has to arrive already quoted, as the
    // plate does.
    const auto orNull = [](bool on, const QString &value) {
        return on ? value : QStringLiteral("NULL");
    };
    // The nine values go in through one arg call, which replaces all markers in a single pass, so
    // a percent sign and digit inside the observation are left alone. Dollar quoting lets the
    // observation hold apostrophes. Supplier and customer exclude each other: supplier 0 gives
    // customer 20, any other supplier gives a NULL customer.
    QString sql = QStringLiteral(R"SQL(
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = %1;
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = %1;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, sequencial_categoria_entrada, nota_entrada,
        codigo_fornecedor, codigo_cliente, data_emissao, data_entrada, sequencial_transportadora, placa_veiculo,
        id_propriedade_rural, especie_volumes, peso_bruto, peso_liquido, frete, observacoes)
VALUES (%1, %9, 1, %2, %3, %4, TIMESTAMP '2026-12-01 00:00:00', TIMESTAMP '2026-12-03 00:00:00', %5, %6, %7,
        'CAIXAS', 1234.567, 1180.5, 150, $obs$%8$obs$);
)SQL")
                      .arg(key, orNull(d.number, QString::number(4000 + d.key)),
                           orNull(d.supplier != 0, QString::number(d.supplier)),
                           orNull(d.supplier == 0, QStringLiteral("20")),
                           orNull(d.carrier, QStringLiteral("1")),
                           orNull(d.plate != nullptr, u'\'' + QLatin1String(d.plate) + u'\''),
                           orNull(d.ruralProperty, QStringLiteral("1")), d.observation,
                           QString::number(d.company));
    // These three rows are written even when fewer items are asked for. Their totals are 0, -25
    // and 18.75, so together they bring the products down by 6.25.
    if (d.zeroAndNegativeValues)
        // Each row leaves some numeric boxes at 0 or below.
        sql += QStringLiteral(R"SQL(
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao)
VALUES (%1 * 100 + 1, %1, 101, 'KG', 0, 12.5, 0, 12, 1101),
       (%1 * 100 + 2, %1, 102, 'UN', -2, 0, -25, 0, 1101),
       (%1 * 100 + 3, %1, 103, 'CX', 4, -1, 18.75, -7, 1101);
)SQL")
                   .arg(key);
    // The series starts at 4 when the three special rows already hold positions 1 to 3, so 27
    // items means 3 plus 24. An end below the start yields no rows, which is how a document gets
    // no items. Materials repeat after 30: item 1 uses 100, item 30 uses 129 and item 31 uses 100
    // again. Quantity and price both grow with the position, so item 2 is 5 x 2469 = 12345.00.
    sql += QStringLiteral(R"SQL(
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, unidade_entrada,
        quantidade_und, valor_unitario_item, valor_total, icms, codigo_natureza_operacao, base_calculo_icms, valor_ipi, detalhes)
SELECT %1 * 100 + g, %1, 100 + mod(g - 1, 30), 'KG', 2.5 * g, 1234.5 * g, round(2.5 * g * 1234.5 * g, 2), 12, 1101,
       round(2.5 * g * 1234.5 * g, 2), 1.5 * g, CASE WHEN g = 3 THEN 'DETALHE DO ITEM TRÊS' END
  FROM generate_series(%3, %2) g;
)SQL")
               .arg(key)
               .arg(d.items)
               .arg(d.zeroAndNegativeValues ? 4 : 1);
    // The product sum needs its own statement first, because an UPDATE reads the old values of the
    // row it changes and the total builds on the new sum. Three ordinary items give 43207.50, and
    // with the freight of 150 the total is 43357.50. Without items the sum would be NULL, so it is
    // turned into 0. A total given by the test wins, even 0, since only an absent one becomes
    // NULL.
    sql += QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada n
   SET total_produtos = (SELECT coalesce(sum(i.valor_total), 0) FROM norva_mat.item_entrada i
                          WHERE i.sequencial_nota_entrada = n.sequencial_nota_entrada)
 WHERE n.sequencial_nota_entrada = %1;
UPDATE norva_mat.nota_entrada SET valor_total = coalesce(%3, total_produtos + frete) WHERE sequencial_nota_entrada = %1;
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, numero_titulo, sequencial_nota_entrada, sequencial_especie_titulo,
        data_vencimento, valor)
SELECT %1 * 100 + t, 'NE' || lpad(CAST(%1 AS varchar), 4, '0') || '/' || t, %1, 1,
       TIMESTAMP '2026-12-01 00:00:00' + t * INTERVAL '30 days', 1234.56
  FROM generate_series(1, %2) t
UNION ALL
SELECT %1 * 100 + 99, 'AD' || %1, %1, 2, TIMESTAMP '2026-11-20 00:00:00', 500;
)SQL")
               .arg(key)
               .arg(d.titles)
               .arg(d.total ? QString::number(*d.total, 'f', 2) : QStringLiteral("NULL"));
    tests::adminExec(sql);
}

// The company's rows are deleted first, so an empty list leaves it with none.
void numbers(int company, std::initializer_list<int> stored)
{
    QString sql =
        QStringLiteral("DELETE FROM norva_mat.nota_saida_sequencia WHERE codigo_empresa = %1;")
            .arg(company);
    for (const int n : stored)
        sql += QStringLiteral("INSERT INTO norva_mat.nota_saida_sequencia VALUES (%1, %2);")
                   .arg(company)
                   .arg(n);
    tests::adminExec(sql);
}

// The rights belong to the database, not to one session, so they must come back however step ends,
// or later tests would be refused too.
void withoutMaterialRights(const std::function<void()> &step)
{
    tests::adminExec(
        QStringLiteral("REVOKE SELECT ON norva_mat.material FROM norva_user, norva_consulta"));
    try {
        step();
    } catch (...) {
        tests::adminExec(
            QStringLiteral("GRANT SELECT ON norva_mat.material TO norva_user, norva_consulta"));
        // Rethrows the same exception, so the caller can still check its type.
        throw;
    }
    tests::adminExec(
        QStringLiteral("GRANT SELECT ON norva_mat.material TO norva_user, norva_consulta"));
}

// The length counts QString characters, not UTF-8 bytes, and 0 gives an empty text.
QString observationOf(int length)
{
    QString text;
    // Each piece is 15 characters long, so the size divided by 15 numbers the pieces 001, 002 and
    // so on, and a lost or repeated stretch shows up in the print.
    while (text.size() < length)
        text += QStringLiteral("OBSERVAÇÃO %1 ")
                    .arg(int(text.size() / 15 + 1), 3, 10, QLatin1Char('0'));
    text.truncate(length);
    // A cut can fall on a blank: 131 is eight pieces plus 11 characters, which ends on the blank
    // after the word. The X keeps the last position visible, so the full length can be seen on
    // paper.
    if (text.endsWith(u' '))
        text.back() = u'X';
    return text;
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<no file>");
}

// The replacement is as wide as the time it covers, so the columns of the job do not move.
QString withoutTime(QString text)
{
    static const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b"));
    return text.replace(time, QStringLiteral("99:99:99"));
}

QString printedJob(const QString &path)
{
    return withoutTime(readFile(path));
}

// The dialogs that were installed before are kept, so that TearDown can put them back.
void PrintingTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_db = tests::openDatabase();
    m_previousDialogs = ui::setDialogs(m_dialogs);
}

// Checks the script for each test, including those that never do so themselves.
void PrintingTest::TearDown()
{
    m_dialogs->verifyAllShown();
    ui::setDialogs(m_previousDialogs);
}

QString PrintingTest::output(const char *name) const
{
    return m_dir.filePath(QLatin1String(name));
}

// The callbacks hold this fixture, so the printer must not outlive the test. They read the answers
// when a dialog is shown, so a test may change an answer after creating the printer. The counts
// are shared by all printers of one test.
std::unique_ptr<dotmatrix::Printer> PrintingTest::newPrinter(const char *file)
{
    auto printer = std::make_unique<dotmatrix::Printer>();
    printer->setOutputFile(output(file));
    printer->setSetupDialog([this](dotmatrix::Printer &) {
        ++m_setups;
        return m_setupAnswer;
    });
    printer->setPreviewDialog([this](dotmatrix::Printer &, const QList<dotmatrix::Page> &pages) {
        m_previews << int(pages.size());
        return m_previewAnswer;
    });
    return printer;
}

// The inner query stands as a single value, so one row comes back even when the document does not
// exist, with NULL in it.
QString PrintingTest::mark(int key)
{
    return m_db
        ->value(QStringLiteral("SELECT (SELECT uso_interno FROM norva_mat.nota_entrada WHERE "
                               "sequencial_nota_entrada = :k) FROM DUAL"),
                {{QStringLiteral("k"), key}})
        .toString();
}

QString PrintingTest::value(const QString &sql)
{
    return m_db->value(sql).toString();
}

// concat_ws skips NULLs, so each column gets a dash instead to keep its place: number 4201 without
// mark or property reads "4201/-/-".
QString PrintingTest::stored(int key)
{
    return value(QStringLiteral("SELECT concat_ws('/', coalesce(nota_entrada::text, '-'), "
                                "coalesce(uso_interno, '-'), coalesce(id_propriedade_rural::text,"
                                " '-')) FROM norva_mat.nota_entrada WHERE "
                                "sequencial_nota_entrada = %1")
                     .arg(key));
}

// The aggregate over no rows is NULL, which is turned into an empty string. Stored numbers 3 and 1
// read "1,3".
QString PrintingTest::numberTable(int company)
{
    return value(QStringLiteral("SELECT coalesce(string_agg(sequencia_nota::text, ',' ORDER BY "
                                "sequencia_nota), '') FROM norva_mat.nota_saida_sequencia "
                                "WHERE codigo_empresa = %1")
                     .arg(company));
}

QString PrintingTest::jobLine(int line)
{
    return readFile(output()).split(u'\n').value(line - 1);
}

} // namespace printingtest
