// The demo as scripts/run makes it: its company pointed at the fake fiscal middleware on 127.0.0.1
// with a password drawn for the run, and the demo user on the desk manifesting and downloading a
// pending NF-e of the day through the captions she reads.
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/browse/U_Notas_Destinadas_Mde.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_richeditlog.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// The 18 characters come only from the 62 letters and digits, so the password needs no escaping
// wherever it is written. bounded(62) gives 0 to 61, exactly the valid indexes of the string, and
// the system generator needs no seed.
QString drawnPassword()
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString password;
    for (int i = 0; i < 18; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(int(letters.size())));
    return password;
}

/// The one visible button of root whose caption (without its accelerator) is caption.
QAbstractButton *button(QWidget *root, const QString &caption)
{
    // Stays null until the first match, which is how both a repeated caption and a missing one are
    // noticed.
    QAbstractButton *found = nullptr;
    // The search goes through all descendants of root, so buttons on pages not shown are found
    // too; isVisible() drops them. The accelerator mark is removed from the button's text only, so
    // callers pass the plain caption.
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(u'&') == caption) {
            // A second match is recorded as a failure without leaving the loop, and the later
            // button is the one returned.
            EXPECT_EQ(found, nullptr) << "two buttons read " << caption.toStdString();
            found = b;
        }
    // Throwing keeps a null pointer from reaching click(); a fatal gtest assertion cannot be used
    // here, because the function returns a value.
    if (!found)
        throw std::runtime_error("no button reads " + caption.toStdString());
    return found;
}

// Fixture that ties three things together for one test: the fake peer, the settings row that leads
// to it, and a session of the demo user that reads back what the desk stored. GoogleTest builds a
// new fixture object for each test, so each test also draws its own password.
class DemoDesk : public tests::OnDemoDatabase<ScreenTest>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The peer is started before the settings are written, because the row needs the port it
        // listens on. Both sides get the same m_senha, so the desk's login matches what the peer
        // expects.
        m_peer = std::make_unique<tests::FakeMiddleware>(
            tests::MiddlewareCredentials{QStringLiteral("11222333000181"), QStringLiteral("DEMO"),
                                         QStringLiteral("demo"), m_senha});
        // as scripts/run points the demo company at the peers
        tests::adminExec(QStringLiteral("UPDATE norva_nfe.parametros SET xml_host = '127.0.0.1', "
                                        "xml_porta = %1, xml_grupo = 'DEMO', xml_usuario = "
                                        "'demo', xml_senha = %2 WHERE codigo_empresa = 1")
                             .arg(m_peer->port())
                             .arg(tests::sqlLiteralOrNull(m_senha)),
                         demoName());
        // the demo database, reached as the demo user
        m_db = std::make_unique<db::Database>();
        m_db->setDatabaseName(QStringLiteral("Data_Base"));
        // This session belongs to maria, not to the administrator who wrote the settings. The
        // history rows checked later carry her name as MARIA.
        m_db->setParams(
            {QStringLiteral("SERVER NAME=") + demoName(), QStringLiteral("USER NAME=maria")});
        // The hook has to be in place before open(), since it is meant for the moment of
        // connecting.
        m_db->afterConnect = tests::enableUserRole;
        m_db->open();
    }
    void TearDown() override
    {
        // The form goes first, while the database and the peer still exist. It was created without
        // a parent, so the fixture owns it; if it was never opened, the pointer is null and delete
        // does nothing.
        delete m_desk;
        m_desk = nullptr;
        m_db.reset();
        m_peer.reset();
        ScreenTest::TearDown();
    }

    /// The unified browse on the tab the user clicks.
    void abreDesk()
    {
        // Kept in the member before the first assertion, so TearDown frees the form even when one
        // of them ends this method early.
        m_desk = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
        showAndActivate(m_desk);
        auto *bar = m_desk->tsImportacaoXML->pageControl()->findChild<QTabBar *>();
        ASSERT_TRUE(bar);
        // The page's index serves as the tab's index. Comparing the caption first proves that the
        // two agree before the click is aimed at that tab's centre.
        const int tab = m_desk->tsImportacaoXML->pageControl()->indexOf(m_desk->tsImportacaoXML);
        ASSERT_EQ(bar->tabText(tab).remove(u'&'), QStringLiteral("Importação XML"));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        // Confirms that the mouse click itself switched the page, as nothing here sets it in code.
        ASSERT_EQ(m_desk->tsImportacaoXML->pageControl()->activePage(), m_desk->tsImportacaoXML);
    }

    /// Ticks the listed row of the destined document number by a click on its box; its key.
    QString marca(int numero)
    {
        // Two numberings are in play: posicao is the place on screen, registro the record behind
        // it. If record 5 is shown first, the values are read from record 5 while the click goes
        // to position 0.
        ui::GridBandedTableView *view = m_desk->view_ImportacaoXml;
        const ui::GridColumn *check = view->columnByField(QStringLiteral("check"));
        db::Query *q = m_desk->Q_ImportaXML;
        for (int posicao = 0; posicao < view->displayedRecordCount(); ++posicao) {
            const int registro = view->displayedRecordIndex(posicao);
            if (q->valueAt(registro, q->fieldByName(QStringLiteral("NNF")).index()).toInt() ==
                numero) {
                clickCheckBox(view->tableView(), posicao, check->index());
                // A non-fatal check, as the method must still return the key.
                EXPECT_EQ(view->displayedText(registro, check->index()), QStringLiteral("1"));
                return q->valueAt(registro, q->fieldByName(QStringLiteral("CHAVE")).index())
                    .toString();
            }
        }
        // FAIL() would return without a value, so the failure is added and an empty key returned.
        ADD_FAILURE() << "not listed: " << numero;
        return {};
    }

    // Reads through the demo user's session, so it sees what her rights allow. The queries given
    // to it yield one row with one column.
    QString linha(const QString &sql) { return m_db->value(sql).toString(); }

    // Drawn when the fixture is constructed, hence before SetUp hands it to the peer and to the
    // settings row.
    const QString m_senha = drawnPassword();
    std::unique_ptr<tests::FakeMiddleware> m_peer;
    std::unique_ptr<db::Database> m_db;
    TF_Nota_Entrada_Novo *m_desk = nullptr;
};

// Runs the two steps in the order the user must take them, manifest and then download. After each
// one it compares the whole log and the stored state, so an extra, missing or reordered log line
// fails the test.
TEST_F(DemoDesk, APendingNfeIsManifestedAndDownloaded)
{
    abreDesk();
    const QString chave = marca(7802);
    // Both operations log this line first; the address includes the port of this run's peer.
    const QString conectado = QStringLiteral("black: Conectado no e-Doc (%1). CNPJ: 11222333000181")
                                  .arg(m_peer->baseUrl());

    // "MDe": the dialog opens on "Conhecimento da Operação", sent with "Envia"
    duringModal([this] { click(button(m_desk, QStringLiteral("MDe"))); }, {[this] {
                    // The dialog exists only once the click on "MDe" has opened it, so it is
                    // reached through its global pointer from inside the modal step.
                    TF_Notas_Destinadas_Mde *f = F_Notas_Destinadas_Mde;
                    ASSERT_NE(f, nullptr);
                    EXPECT_EQ(f->ComboBox1->text(), QStringLiteral("Conhecimento da Operação"));
                    click(button(f, QStringLiteral("Envia")));
                }});
    EXPECT_EQ(coloredLog(*m_desk->redtResultado),
              QStringList({conectado, QStringLiteral("black: Chave: ") + chave,
                           QStringLiteral("blue: Enviando MDe a Sefaz..."),
                           QStringLiteral("green: Operação executada com sucesso!"),
                           QStringLiteral("blue: O próximo passo é o Download XML, atualize a "
                                          "pesquisa (F3). Recomendamos aguardar alguns minutos, "
                                          "porque mesmo após o manifesto, a SEFAZ pode demorar "
                                          "para disponibilizar o XML para Download.")}));
    // Packs the state of one key into a single line: the history entries in order of id, joined by
    // ';', then three flags and the number of stored XML files. concat_ws skips nulls together
    // with their separator. The one arg() fills both places marked %1.
    const QString manifesto =
        QStringLiteral("SELECT concat_ws('|', (SELECT string_agg(concat_ws('/', evento, usuario, "
                       "webservice_retorno), ';' ORDER BY id_historico_manifesto) FROM "
                       "norva_nfe.historico_manifesto WHERE chave_acesso = '%1'), "
                       "cienciaoperacao_confirmada, xml_download, xml_exportado, (SELECT "
                       "count(*) FROM norva_fis.mde_xmlnfe x WHERE x.chave = m.chave)) FROM "
                       "norva_fis.mde_consultaretorno m WHERE m.chave = '%1'")
            .arg(chave);
    // Here 2 is the event, MARIA the user, and the text from 135 to NF-e the service's return,
    // which contains bars of its own. The tail S|N|N|0 means confirmed, not downloaded, not
    // exported, no XML stored.
    EXPECT_EQ(
        linha(manifesto),
        QStringLiteral("2/MARIA/135|AUTORIZADA|Evento registrado e vinculado a NF-e|S|N|N|0"));

    // the search again, the row ticked again, "Download XML"
    // (the filter panel's, beside the period, not the tool bar's)
    click(
        button(m_desk->findChild<QWidget *>(QStringLiteral("Panel1")), QStringLiteral("Localiza")));
    // The new search leaves the row to be ticked again, and the same number must still lead to the
    // same key.
    ASSERT_EQ(marca(7802), chave);
    click(button(m_desk, QStringLiteral("Download XML")));
    // The manifest's lines are absent from the expected list, so the download must begin with an
    // emptied log.
    EXPECT_EQ(
        coloredLog(*m_desk->redtResultado),
        QStringList(
            {conectado,
             QStringLiteral("blue: Solicitando XML a Sefaz da chave'%1'. Aguarde...").arg(chave),
             QStringLiteral("green: XML exportado com sucesso!"),
             QStringLiteral("blue: Pelo menos um XML foi recebido, atualize a "
                            "pesquisa (F3), e importe Notas de Entrada.")}));
    // The second history entry starts at MARIA because its event is null and concat_ws drops it.
    // Both download flags have turned to S and the count has gone from 0 to 1.
    EXPECT_EQ(linha(manifesto),
              QStringLiteral("2/MARIA/135|AUTORIZADA|Evento registrado e vinculado a NF-e;MARIA/"
                             "135|AUTORIZADA|Evento registrado e vinculado a NF-e|S|S|S|1"));
    // the stored XML is the NF-e of the row's key, of the 4.00 layout the import reads
    EXPECT_EQ(linha(QStringLiteral("SELECT count(*) FROM norva_fis.mde_xmlnfe WHERE chave = '%1' "
                                   "AND arquivo_xml LIKE '%<nfeProc %versao=\"4.00\"%' AND "
                                   "arquivo_xml LIKE '%<chNFe>%1</chNFe>%'")
                        .arg(chave)),
              QStringLiteral("1"));
}

} // namespace
