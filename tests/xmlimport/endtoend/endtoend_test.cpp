// The classic import as the user goes through it, into the real current-layout mapping form: an
// NF-e fetched by its typed key from the fake fiscal middleware and a CT-e picked from a file,
// "&Importa" clicked, the information answered, the form shown with its data model over the test
// database, its list and memo columns used, the form closed and released.
#include <xmlimport/U_Dados_XML.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>

#include <invoice/browse/importcontext.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridlookupproperties.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>
#include <tests/xmlimport/fixture.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// Digits 7 to 20 of an NF-e key are the emitter's CNPJ (12345678000195) and digits 26 to 34 the
// document number (000001234). They agree with the parties and the header the first test expects,
// so a change here has to go with nfe400.xml and those expectations.
const QString chaveNFe = QStringLiteral("35240112345678000195550010000012341000012340");

// Returns a sample document as raw bytes, with no decoding, so its encoding stays the reader's
// business.
QByteArray amostra(const char *name)
{
    QFile file(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/") + QLatin1String(name));
    // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that returns
    // a value; a missing sample marks the test failed and goes on with empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

/// What the mapping form showed, read while it was on screen.
struct Tela
{
    QString caption;
    bool modal = false, maximizada = false;
    QString cabecalho; // the header labels
    QString tabelas;   // the memory tables and queries: active and rows
    int alturaItens = 0;
    bool titulos = false;
    QString foco;
    // Five parts parted by spaces: emitter, the two CT-e texts, document type and supplier code.
    // The CT-e texts are empty for an NF-e, which leaves three spaces before "NFe".
    QString partes; // what ExecutaWS read
    QString xml;
    // Kept beside the decoded text so that a test can tell a change in the bytes from a change in
    // their decoding.
    QByteArray bytes;
    QString formatos; // the "Formato" list
};

// Each test makes its document available, then calls importa() with the steps for the dialog and
// for the form, and checks the returned Tela afterwards. The dialog lives for the whole test and
// may be run several times, while each run gets its own mapping form.
class ImportacaoClassica : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase();
        // The rows of company 71, supplier 501 and entity 6501 are deleted ahead of the fixture's
        // SQL in the same call, so what an earlier test left can't mix with them. The fake is a
        // member, already built here, so its port is known.
        tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_nfe.parametros WHERE codigo_empresa = 71;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 501;
DELETE FROM norva_ven.entidade WHERE id_entidade = 6501;
DELETE FROM norva_fis.empresa WHERE codigo_empresa = 71;
)SQL") + xmlimporttest::empresaComMiddleware(m_fake.port(), QStringLiteral("G1"),
                                             QStringLiteral("s3nha")));
        xmlimport::registerMappingFormV3();
        m_dialog = ui::createForm<TF_Dados_XML>(nullptr);
    }
    // Takes down in the reverse order of SetUp: the dialog goes while the database is still open,
    // and the database goes last.
    void TearDown() override
    {
        delete m_dialog;
        // The registration is not part of the fixture, so an empty one takes its place for the
        // current layout and the real form does not stay registered for later tests.
        xmlimport::registerMappingForm(xmlimport::LayoutMapeamento::Atual, {});
        ScreenTest::TearDown();
        m_db.reset();
    }

    /// Company 71's dialog: `passos` in it, then `naTela` inside the mapping form, which is then
    /// closed; what the form showed, and whether it was gone once closed.
    Tela importa(const std::function<void()> &passos,
                 const std::function<void(TF_Nota_Entrada_DE_PARA_Produtos_V3 &)> &naTela)
    {
        // Queued before the run because ImportaXML returns only once the dialog has closed;
        // verifyAllShown() below then fails the test if the message never came.
        dialogs().expectMessage(
            ui::MessageKind::Information, ui::ModalResult::Ok,
            QStringLiteral("Por favor, informe a data de entrada e a categoria de entrada da nota "
                           "para que os itens sejam exibidos!"));
        Tela tela;
        QVariant empresa = 71.0;
        // The steps run while the call is blocked: the first in the dialog, the second with the
        // mapping form up, the third back in the dialog once the form has closed.
        duringModal([&] { m_dialog->ImportaXML(nullptr, empresa); },
                    {passos,
                     [&] {
                         m_form = F_Nota_Entrada_DE_PARA_Produtos_V3;
                         // A fatal assertion leaves just this lambda, so the Tela returned would
                         // then hold its default values.
                         ASSERT_NE(m_form, nullptr) << "the real form is shown";
                         // Read before naTela touches the form, so the snapshot shows it as it
                         // opened: the NF-e test appends an item row, yet its snapshot still
                         // counts 0 in RxMemoryData.
                         tela = leTela(*m_form);
                         naTela(*m_form);
                         m_form->close();
                     },
                     [&] {
                         // Release is seen from three sides: the QPointer cleared by the object's
                         // destruction, the form's global variable, and the dialog's own
                         // reference.
                         m_liberada = !m_form && !F_Nota_Entrada_DE_PARA_Produtos_V3 &&
                                      !m_dialog->formularioMapeamento();
                         // Ends the modal run without deleting the dialog, so a test can still
                         // question it or import again.
                         m_dialog->close();
                     }});
        dialogs().verifyAllShown();
        return tela;
    }

    // Copies everything out as values, because the form no longer exists when the tests compare
    // them.
    static Tela leTela(TF_Nota_Entrada_DE_PARA_Produtos_V3 &f)
    {
        Tela t;
        t.caption = f.caption();
        t.modal = QApplication::activeModalWidget() == &f;
        t.maximizada = f.isMaximizedState();
        t.cabecalho =
            QStringLiteral("%1|%2|%3|%4|%5")
                .arg(f.L_Documento->caption(), f.L_Remetente->caption(), f.L_Valor->caption(),
                     f.edt_CategoriaEntrada->text(), f.lblCategoria->caption());
        QStringList tabelas;
        // A closed query is written "fechada" and an open one by its row count, so an open table
        // without rows ("0") is not taken for one never opened. The order of this list is the
        // order of tabelasVazias.
        for (db::Query *q : {f.RxMemoryData, f.RxMDistribuicaoCusto, f.RxMemoryOrdemCompra,
                             f.RxMTitulos, f.RxMemoryDocRelacionados, f.Q_FormatoST,
                             f.Q_ParametrosMateriais, f.q_CategoriaEntrada, f.Q_Almoxarifado})
            tabelas << QStringLiteral("%1 %2").arg(q->objectName(),
                                                   q->isActive() ? QString::number(q->rowCount())
                                                                 : QStringLiteral("fechada"));
        t.tabelas = tabelas.join(QStringLiteral(", "));
        t.alturaItens = f.cxGrid1->height();
        t.titulos = f.pTituloPagar->isVisible();
        t.foco = f.focusWidget() ? f.focusWidget()->objectName() : QString();
        t.partes = QStringLiteral("%1 %2 %3 %4 fornecedor %5")
                       .arg(f.CNPJEmitente, f.CNPJEmitenteCTe, f.CNPJTipoCTe,
                            browse::importContext().TipoDocumentoImportacao)
                       .arg(f.codigo_fornecedor);
        t.xml = f.documentoXML();
        t.bytes = f.XMLBytes;
        // The cast gives null when the column is not edited through a lookup; the list then stays
        // empty and the comparison with formatos fails instead of the test crashing.
        auto *lista = qobject_cast<ui::GridLookupProperties *>(
            f.cxGrid1DBBandedTableView1->columnByField(QStringLiteral("FORMATO_ICMS_ST_RETIDO"))
                ->properties());
        if (lista) {
            QStringList itens;
            for (int r = 0; r < lista->rowCount(); ++r)
                itens << QStringLiteral("[%1] %2").arg(lista->keyAt(r).toString(),
                                                       lista->textAt(r));
            t.formatos = itens.join(QStringLiteral(", "));
        }
        return t;
    }

    // "G1" and the last text are the ones SetUp hands to empresaComMiddleware; change them in both
    // places together.
    tests::FakeMiddleware m_fake{{QStringLiteral("11222333000181"), QStringLiteral("G1"),
                                  QStringLiteral("importador"), QStringLiteral("s3nha")}};
    std::unique_ptr<db::Database> m_db;
    TF_Dados_XML *m_dialog = nullptr;
    // Turns null by itself when the form is destroyed, which is what m_liberada relies on; a plain
    // pointer would be left dangling.
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3> m_form;
    bool m_liberada = false;
};

// The tables while no category has been accepted: the category and warehouse queries are still
// closed, and the 3 rows of Q_FormatoST are the three entries of formatos.
const QString tabelasVazias =
    QStringLiteral("RxMemoryData 0, RxMDistribuicaoCusto 0, RxMemoryOrdemCompra 0, RxMTitulos 0, "
                   "RxMemoryDocRelacionados 0, Q_FormatoST 3, Q_ParametrosMateriais 0, "
                   "q_CategoriaEntrada fechada, Q_Almoxarifado fechada");
const QString formatos =
    QStringLiteral("[] , [1] ICMS Retido por ST, [2] ICMS/ST Apurado no Momento da Entrada no "
                   "Estabelecimento");

// The key typed, "&Importa": the form shows the document's parties, header and payable; an
// item row shows its retained-ICMS kind by name and takes another typed; its description shows
// what the field holds (40 characters) and takes nothing.
TEST_F(ImportacaoClassica, AnNfeFetchedByItsKeyShowsTheCurrentFormWithItsDataModel)
{
    m_fake.publish(chaveNFe, amostra("nfe400.xml"));
    QString formato, descricao, depois;
    QVariant gravado;
    const Tela tela = importa(
        [&] {
            typeInto(m_dialog->edt_ChaveAcesso, chaveNFe);
            click(m_dialog->B_Importa);
        },
        [&](TF_Nota_Entrada_DE_PARA_Produtos_V3 &f) {
            db::Query *itens = f.RxMemoryData;
            // No category is typed in this test, so the grid has no rows of its own and one is
            // added by hand.
            itens->append();
            itens->fieldByName(QStringLiteral("ProdutoDe")).setAsString(QStringLiteral("BOV-001"));
            // 59 characters go in and 40 stay, ending at "pe" of "peça"; the limit counts
            // characters, so "ç" takes one place.
            itens->fieldByName(QStringLiteral("ProdutoDescricao"))
                .setAsString(QStringLiteral("Carcaça bovina resfriada de primeira, "
                                            "peça inteira com osso"));
            itens->fieldByName(QStringLiteral("FORMATO_ICMS_ST_RETIDO")).setAsFloat(1);
            itens->post();
            ui::GridBandedTableView *grade = f.cxGrid1DBBandedTableView1;
            QTableView *t = grade->tableView();
            const int colFormato =
                grade->columnByField(QStringLiteral("FORMATO_ICMS_ST_RETIDO"))->index();
            const int colDescricao =
                grade->columnByField(QStringLiteral("ProdutoDescricao"))->index();
            formato = t->model()->index(0, colFormato).data().toString();
            descricao = t->model()->index(0, colDescricao).data().toString();
            showAndActivate(&f);
            t->scrollTo(t->model()->index(0, colFormato));
            // Both named entries begin with "ICMS"; the slash is what singles out the second,
            // "ICMS/ST Apurado...".
            typeIntoCell(t, 0, colFormato, QStringLiteral("ICMS/"));
            auto *box = qobject_cast<QComboBox *>(t->indexWidget(t->model()->index(0, colFormato)));
            ASSERT_NE(box, nullptr) << "the Formato cell is edited in a list";
            QTest::keyClick(box, Qt::Key_Return);
            // Lets pending events run, so the chosen entry has reached the field before it is
            // read.
            QApplication::processEvents();
            // The field keeps the entry's key, 2, while the cell read next shows its text.
            gravado = itens->fieldByName(QStringLiteral("FORMATO_ICMS_ST_RETIDO")).value();
            depois = t->model()->index(0, colFormato).data().toString();
            t->scrollTo(t->model()->index(0, colDescricao));
            typeIntoCell(t, 0, colDescricao, QStringLiteral("X"));
            EXPECT_EQ(itens->fieldByName(QStringLiteral("ProdutoDescricao")).asString().size(), 40)
                << "the description takes nothing typed";
        });
    EXPECT_EQ(tela.caption, QStringLiteral("Importação de XML CTe 3.00 e NFe 4.00"));
    EXPECT_TRUE(tela.modal);
    EXPECT_TRUE(tela.maximizada);
    EXPECT_EQ(tela.partes, QStringLiteral("12345678000195   NFe fornecedor 501"));
    EXPECT_EQ(m_dialog->CNPJDestinatario(), QStringLiteral("11222333000181"));
    EXPECT_EQ(tela.xml, QString::fromUtf8(amostra("nfe400.xml")));
    EXPECT_EQ(tela.bytes, amostra("nfe400.xml")) << "the form holds the document as it came";
    // the loader's header values (the total as the user reads it) and the document's one duplicate;
    // the emission date came with the document, so the box is closed and the entry date takes the
    // focus
    EXPECT_EQ(tela.cabecalho, QStringLiteral("1234|Frigorífico São João Ltda|4.989,45||"));
    // The sample's one duplicate makes one payable row; the other tables are as in an import
    // without any.
    EXPECT_EQ(tela.tabelas,
              QString(tabelasVazias)
                  .replace(QStringLiteral("RxMTitulos 0"), QStringLiteral("RxMTitulos 1")));
    EXPECT_EQ(tela.alturaItens, 262);
    EXPECT_FALSE(tela.titulos);
    EXPECT_EQ(tela.foco, QStringLiteral("edt_Data"));
    EXPECT_EQ(tela.formatos, formatos);
    EXPECT_EQ(formato, QStringLiteral("ICMS Retido por ST"));
    EXPECT_EQ(descricao, QStringLiteral("Carcaça bovina resfriada de primeira, pe"));
    EXPECT_EQ(gravado.toDouble(), 2.0);
    EXPECT_EQ(depois, QStringLiteral("ICMS/ST Apurado no Momento da Entrada no Estabelecimento"));
    EXPECT_TRUE(m_liberada) << "the form is released when it closes";
    EXPECT_EQ(m_dialog->focusWidget(), m_dialog->edt_ChaveAcesso);
}

// The document reaches the form as it came, whatever its encoding: its "|" removed (here inside
// the emitter's CNPJ, which the form then reads whole), an ISO-8859-1 one decoded as it
// declares, a UTF-16 one read as its text.
TEST_F(ImportacaoClassica, TheFormReadsTheDocumentAsItCameWithoutItsBars)
{
    // The bar inside the CNPJ matters most: supplier 501 is expected below, and the number has to
    // be whole again for the emitter to read as 12345678000195.
    const QString utf8 =
        QString::fromUtf8(amostra("nfe400.xml"))
            .replace(QStringLiteral("<CNPJ>12345678000195"),
                     QStringLiteral("<CNPJ>1234|5678000195"))
            .replace(QStringLiteral("Frigorífico São"), QStringLiteral("Frigorífico| São"));
    QString latin = utf8;
    latin.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"ISO-8859-1\""));
    QString utf16 = utf8;
    utf16.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    // FF FE is the little-endian byte order mark. The units are then copied in the machine's own
    // order, two bytes each, so mark and text agree on a little-endian machine.
    QByteArray utf16Bytes("\xFF\xFE");
    utf16Bytes.append(reinterpret_cast<const char *>(utf16.utf16()), utf16.size() * 2);
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"UTF-8", utf8.toUtf8(), utf8},
        {"ISO-8859-1", latin.toLatin1(), latin},
        {"UTF-16", utf16Bytes, utf16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_fake.publish(chaveNFe, c.bytes);
        const Tela tela = importa(
            [&] {
                // The dialog is the same in every pass, and the key box may still hold the key of
                // the pass before.
                m_dialog->edt_ChaveAcesso->clear();
                typeInto(m_dialog->edt_ChaveAcesso, chaveNFe);
                click(m_dialog->B_Importa);
            },
            [](TF_Nota_Entrada_DE_PARA_Produtos_V3 &) {});
        EXPECT_EQ(tela.partes, QStringLiteral("12345678000195   NFe fornecedor 501"));
        // Only the bars go: the expected text keeps its own encoding declaration, so a document
        // rewritten as UTF-8 on the way would fail.
        QString semBarras = c.text;
        semBarras.remove(u'|');
        EXPECT_EQ(tela.xml, semBarras);
        EXPECT_TRUE(m_liberada);
    }
}

// A CT-e picked as a file: the form shows the payables panel and the shorter item grid, and the
// payer the dialog checked.
TEST_F(ImportacaoClassica, ACteFromAFileShowsTheCurrentFormForACte)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("frete.xml"));
    {
        // The inner block closes the file, and so writes it out, before the dialog opens it.
        QFile file(arquivo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(amostra("cte300.xml"));
    }
    dialogs().expectOpenFile(arquivo);
    const Tela tela = importa(
        [&] {
            for (QRadioButton *b : m_dialog->RGPTIPO->findChildren<QRadioButton *>())
                if (b->text() == QLatin1String("CTe"))
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            // Stops the step here if the click did not select CTe, before a file is picked under
            // the wrong type.
            ASSERT_EQ(m_dialog->RGPTIPO->itemIndex(), 1);
            click(m_dialog->b_arquivo);
            click(m_dialog->B_Importa);
        },
        [](TF_Nota_Entrada_DE_PARA_Produtos_V3 &) {});
    // All five parts are filled for a CT-e: the second is the payer's CNPJ, here the company's
    // own, and the third the role in which it pays.
    EXPECT_EQ(tela.partes,
              QStringLiteral("99888777000166 11222333000181 Destinatario CTe fornecedor 502"));
    EXPECT_EQ(tela.xml, QString::fromUtf8(amostra("cte300.xml")));
    // The payables panel is visible, yet RxMTitulos has no row: showing the panel does not depend
    // on there being a payable.
    EXPECT_EQ(tela.tabelas, tabelasVazias);
    EXPECT_EQ(tela.alturaItens, 210);
    EXPECT_TRUE(tela.titulos);
    EXPECT_EQ(tela.formatos, formatos);
    EXPECT_TRUE(m_liberada);
}

} // namespace
