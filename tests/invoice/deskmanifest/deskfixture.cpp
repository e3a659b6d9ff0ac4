/*
 * Prepares a known database state for each desk test, drives the browse, and reads back its log
 * and the recorded package calls. SetUp resets the tables and opens the session; a test then adds
 * rows with destinados, roteiro or parametros before abreDesk lists them. The rows are written
 * through the administrator's connection, while chamadas reads through m_db. The ticking and log
 * methods work on m_form, so abreDesk has to come before them.
 */
#include "deskfixture.h"

#include <tests/support/ui_richeditlog.h>

#include "../browse/fixture.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <QTableView>

namespace desktest {

// The number is padded to 8 digits between a prefix of 26 and a suffix of 10, giving the 44 digits
// of a key: n = 7 puts 00000007 in the middle. Beyond 99999999 the key would grow longer.
QString chaveNFe(int n)
{
    return QStringLiteral("50261212345678000195550010%1").arg(n, 8, 10, QLatin1Char('0')) +
           QStringLiteral("1000000010");
}

// Same layout as chaveNFe, with another emitter and model 57 in the prefix.
QString chaveCTe(int n)
{
    return QStringLiteral("50261223456789000106570010%1").arg(n, 8, 10, QLatin1Char('0')) +
           QStringLiteral("1000000010");
}

// The order matters: the base fixture is loaded first, then the tables are emptied and the
// settings row inserted, as the TRUNCATE would remove it. Clearing the call log makes chamadas()
// start empty. The state MS is deleted before it is inserted, so repeated runs do not collide.
void DeskTest::SetUp()
{
    ScreenTest::SetUp();
    browsetest::loadFixture();
    tests::adminExec(QStringLiteral(R"SQL(
TRUNCATE norva_fis.mde_consultaretorno, norva_fis.mde_xmlnfe, norva_fis.mde_resultado_roteiro,
         norva_nfe.historico_manifesto, norva_nfe.parametros, norva.chamada_pacote;
UPDATE norva_fis.empresa SET cgc = '11.222.333/0001-81' WHERE codigo_empresa = 1;
DELETE FROM norva_mat.estado WHERE uf = 'MS';
INSERT INTO norva_mat.estado (uf, nome, fuso_horario) VALUES ('MS', 'Mato Grosso do Sul', '-04:00');
)SQL"));
    // The values go into the SQL as written, so texts bring their own quotes and the port is a
    // bare number.
    parametros(QStringLiteral("'127.0.0.1'"), QStringLiteral("8080"), QStringLiteral("'GRUPO1'"),
               QStringLiteral("'edoc'"), QStringLiteral("'s3gr3d0'"), QStringLiteral("'|'"));
    m_db = tests::openDatabase();
}

// Frees the form before the database it works on, and nulls the pointer so that a test which opens
// no form can follow.
void DeskTest::TearDown()
{
    delete m_form;
    m_form = nullptr;
    m_db.reset();
    ScreenTest::TearDown();
}

// The SQL builds the same keys as chaveNFe and chaveCTe, so their prefixes must change together.
// For NFE from 1 to 3 it inserts three rows worth 10, 20 and 30. A first above last inserts none.
void DeskTest::destinados(const QString &especie, int first, int last, const QString &situacao)
{
    // Anything other than NFE takes the CT-e prefix and emitter.
    const bool nfe = especie == QLatin1String("NFE");
    tests::adminExec(
        QStringLiteral(R"SQL(
INSERT INTO norva_fis.mde_consultaretorno (codigo_empresa, chave, dhemi, tipo_consulta, serie, nnf,
       situacao_nfe, valor_total, cnpj_emitente, nome_emitente)
SELECT 1, '%1' || lpad(CAST(n AS text), 8, '0') || '1000000010', current_date, '%2', '1', n, '%3',
       10 * n, '%4', 'EMITENTE ' || n
  FROM generate_series(%5, %6) n;
)SQL")
            .arg(nfe ? QStringLiteral("50261212345678000195550010")
                     : QStringLiteral("50261223456789000106570010"),
                 especie, situacao,
                 nfe ? QStringLiteral("12345678000195") : QStringLiteral("23456789000106"))
            .arg(first)
            .arg(last));
}

// Passing all six texts to a single arg() call replaces the markers in one pass, so a percent sign
// followed by a digit inside the XML is left alone.
void DeskTest::roteiro(const QString &chave, const QString &retorno, const QString &download,
                       const QString &exportado, const QString &invalido, const QString &xml)
{
    tests::adminExec(
        QStringLiteral(
            "INSERT INTO norva_fis.mde_resultado_roteiro (chave, webservice_retorno, "
            "xml_download, xml_exportado, arquivo_xml_invalido, arquivo_xml) VALUES (%1, %2, %3, "
            "%4, %5, %6)")
            .arg(tests::sqlLiteralOrNull(chave), tests::sqlLiteralOrNull(retorno),
                 tests::sqlLiteralOrNull(download), tests::sqlLiteralOrNull(exportado),
                 tests::sqlLiteralOrNull(invalido), tests::sqlLiteralOrNull(xml)));
}

// Replaces the whole table, so a test may call it again after SetUp to change the settings. As the
// arguments are raw SQL, NULL can be passed too.
void DeskTest::parametros(const QString &host, const QString &porta, const QString &grupo,
                          const QString &usuario, const QString &senha, const QString &delimitador)
{
    tests::adminExec(
        QStringLiteral("DELETE FROM norva_nfe.parametros; INSERT INTO norva_nfe.parametros "
                       "(codigo_empresa, xml_host, xml_porta, xml_grupo, xml_usuario, xml_senha, "
                       "edoc_delimitador, identificacao_ambiente_nfe) VALUES (1, %1, %2, %3, %4, "
                       "%5, %6, 2)")
            .arg(host, porta, grupo, usuario, senha, delimitador));
}

// Sets the page in code, calls its change handler explicitly, then searches so that the list is
// filled. The returned form still belongs to the fixture.
TF_Nota_Entrada_Novo *DeskTest::abreDesk()
{
    m_form = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    ui::test::showAndActivate(m_form);
    m_form->pgPrincipal->setActivePage(m_form->tsImportacaoXML);
    m_form->pgPrincipalChange();
    ui::test::click(m_form->btnLocaliza);
    return m_form;
}

void DeskTest::marca(const QString &chave)
{
    ui::GridBandedTableView *view = m_form->view_ImportacaoXml;
    const ui::GridColumn *check = view->columnByField(QStringLiteral("check"));
    const int chaveIndex = m_form->Q_ImportaXML->fieldByName(QStringLiteral("CHAVE")).index();
    for (int posicao = 0; posicao < view->displayedRecordCount(); ++posicao) {
        // The click needs the screen position, the data the record index; sorting can make them
        // differ.
        const int registro = view->displayedRecordIndex(posicao);
        if (m_form->Q_ImportaXML->valueAt(registro, chaveIndex).toString() == chave) {
            // On its box, as the user clicks it.
            ui::test::clickCheckBox(view->tableView(), posicao, check->index());
            ASSERT_EQ(view->displayedText(registro, check->index()), QStringLiteral("1"))
                << chave.toStdString();
            return;
        }
    }
    FAIL() << "not listed: " << chave.toStdString();
}

// Writes the field through the dataset instead of clicking, posting each row before moving on. The
// cursor ends after the last row.
void DeskTest::marcaTodas()
{
    db::Query *q = m_form->Q_ImportaXML;
    for (q->first(); !q->eof(); q->next()) {
        q->edit();
        q->fieldByName(QStringLiteral("check")).setValue(1);
        q->post();
    }
}

QStringList DeskTest::log() const
{
    return ui::test::coloredLog(*m_form->redtResultado);
}

// Lists the calls in the order they were logged. Without coalesce, a call with null arguments
// would turn the whole text null; with it, the call reads as the routine's name followed by ().
QStringList DeskTest::chamadas() const
{
    db::Query q(nullptr);
    q.setDatabase(m_db.get());
    q.setSql(QStringLiteral("SELECT rotina || '(' || coalesce(argumentos, '') || ')' c FROM "
                            "norva.chamada_pacote WHERE rotina LIKE 'pkg_mde.%' ESCAPE '' ORDER BY "
                            "id_chamada_pacote"));
    q.open();
    QStringList c;
    for (q.first(); !q.eof(); q.next())
        c << q.fieldByName(QStringLiteral("c")).asString();
    return c;
}

} // namespace desktest
