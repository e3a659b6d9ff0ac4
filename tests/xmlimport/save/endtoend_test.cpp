// The whole save as the user runs it: the sample NF-e shown, the entry date typed, the category
// typed and left (the engine maps every item from what earlier imports learned), "&Importar"
// clicked; the invoice with its items, titles, XML and learned codes in the database, handed to
// the header. Then the mends: a failure at the last title leaves nothing, a failure after the
// commit says the invoice is there and a second click is refused.
#include "savescreen.h"

#include <invoice/header/context/services/subformservices.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <platform/ui/edit.h>

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace savetest {
namespace {

using namespace ui::test;

// gravado() and the invoice queries find the document by this access key, so it has to be the key
// inside nfe400-gravacao.xml. With any other key the before and after snapshots would both read
// "-" on the invoice lines, and a test could pass without having looked at anything.
const char *const kChave = "35260355666777000188550010000078901000078903";

// Each test loads the sample with abre(), works the open form inside naTelaAteFechar() and then
// reads the database. The failure tests take gravado() before the click and again after it, and
// the two must be equal. Texts for the message boxes are registered with expectMessage() ahead of
// the click that raises them.
class EndToEnd : public SaveScreen
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since abreBrowse() builds on the screen it prepares.
        SaveScreen::SetUp();
        abreBrowse();
    }
    /// The date and category as the user types them.
    void mapeia()
    {
        // The refusal of a second import quotes the entry date, so the test for it builds its
        // expected text from the current date as well. Changing the date typed here means changing
        // it there.
        typeDate(f->edt_Data, QDate::currentDate());
        retype(f->edt_CategoriaEntrada, QStringLiteral("31"));
        // Leaving the field is what starts the mapping; the retype alone only changes its text.
        // For this reason the tests that alter item rows, titles or cost shares do it after
        // mapeia(), on rows that are already mapped.
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
    /// norva.teste_falha_sempre(): a trigger's function that fails every row, naming its table.
    static void criaFalhaDeTeste()
    {
        // TG_TABLE_NAME carries no schema, so a failure on norva_mat.nota_entrada reads "Falha de
        // teste em nota_entrada". The function raises before returning anything, which lets it
        // serve a BEFORE row trigger and a deferred constraint trigger alike. OR REPLACE lets more
        // than one test create it.
        tests::adminExec(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_falha_sempre() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'Falha de teste em %', TG_TABLE_NAME;
END
$$;
)SQL"));
    }
    /// Supplier 921, whose entity is inactive (kept by the tests after the first).
    static void criaFornecedorInativo()
    {
        // The entity goes in before the supplier that points at it through id_entidade. Its ativa
        // of '0' is what gets the supplier refused. ON CONFLICT DO NOTHING lets a later test call
        // this again while the rows are still there.
        tests::adminExec(QStringLiteral(R"SQL(
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9921, 9921, 'Armazém Parado', '0', '55666777000269', 'SP') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, id_entidade, uf)
VALUES (921, 'Armazém Parado', 9921, 'SP') ON CONFLICT DO NOTHING;
)SQL"));
    }
    /// The last title of the grid given to supplier 921.
    void ultimoTituloDoFornecedorInativo()
    {
        // The sample has two titles, 7890-1 and 7890-2, and the second is the one changed. The
        // first stays with a supplier the payables accept, so the refusal comes as late in the
        // titles as it can.
        f->RxMTitulos->last();
        f->RxMTitulos->edit();
        f->RxMTitulos->fieldByName(QStringLiteral("Fornecedor")).setValue(921.0);
        f->RxMTitulos->post();
        // Puts the cursor back on the first title, so the save does not start with the grid
        // standing on the edited row.
        f->RxMTitulos->first();
    }
    /// What the document left in the database, one line per kind of row.
    QString gravado()
    {
        // Takes a query of a single text column, which t(l) names l, and joins its rows sorted by
        // their text, so the order the server returns them in cannot change the result. No rows
        // make string_agg null, shown as "-". A row with a null in one of its concatenated columns
        // is null as a whole, and string_agg skips it.
        auto linhas = [this](const QString &sql) {
            const QVariant v = valor(QStringLiteral("SELECT string_agg(l, ';' ORDER BY l) FROM (") +
                                     sql + QStringLiteral(") t(l)"));
            return v.isNull() ? QStringLiteral("-") : v.toString();
        };
        const QString chave = QString::fromLatin1(kChave);
        // The lines do not share one filter. Invoice and items go by the access key, titles and
        // learned codes by supplier 920, ICMS mappings by category 31. The ICMS line may therefore
        // hold rows from before the import, and a title moved to supplier 921 does not appear,
        // which is why the failure tests compare two snapshots instead of expecting blanks.
        // Learned codes numbered 93101 to 93199 are left out.
        return QStringList{
            QStringLiteral("notas: ") +
                linhas(QStringLiteral("SELECT nota_entrada || '/' || situacao || '/' || "
                                      "length(arquivo_xml) FROM norva_mat.nota_entrada WHERE "
                                      "chave_acesso_nfe = '%1'")
                           .arg(chave)),
            QStringLiteral("itens: ") +
                linhas(QStringLiteral("SELECT i.codigo_material || ':' || i.quantidade FROM "
                                      "norva_mat.item_entrada i JOIN norva_mat.nota_entrada n "
                                      "USING (sequencial_nota_entrada) WHERE "
                                      "n.chave_acesso_nfe = '%1'")
                           .arg(chave)),
            QStringLiteral("titulos: ") +
                linhas(QStringLiteral("SELECT numero_titulo || ':' || valor FROM "
                                      "norva_fin.titulo_pagar WHERE codigo_fornecedor = 920")),
            QStringLiteral("aprendidos: ") +
                linhas(QStringLiteral("SELECT codigo_material || ':' || "
                                      "codigo_material_fornecedor FROM "
                                      "norva_mat.material_fornecedor WHERE codigo_fornecedor = 920 "
                                      "AND sequencial_material_fornecedor NOT BETWEEN 93101 AND "
                                      "93199")),
            QStringLiteral("icms: ") +
                linhas(QStringLiteral("SELECT codigo_st_de || '>' || codigo_st_para FROM "
                                      "norva_mat.depara_situacao_tributaria WHERE "
                                      "sequencial_categoria_entrada = 31")),
        }
            .join(u'\n');
    }
};

TEST_F(EndToEnd, AMappedDocumentIsWrittenInOneUnitAndHandedToTheHeader)
{
    abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
    // The form may be destroyed when it closes. QPointer turns null in that case, so the check at
    // the end can tell a deleted form from a hidden one without touching freed memory.
    QPointer<xmlimport::DeParaForm> form = f;
    QVariant noCabecalho;
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Documento 7890 - Dados Importados com sucesso."));
    // The first step runs on the mapping form; its click leads to the header opening as a modal
    // window, and the second step runs on that. The second has to give the header a modal result,
    // because the save's click does not return while the header is still open.
    naTelaAteFechar({[&] {
                         mapeia();
                         click(f->B_Grava);
                     },
                     [&] {
                         // The global is read inside the step because the header it points to is
                         // opened by the save itself. The invoice number is copied out for the
                         // same reason: by the time the checks below run, the header has been
                         // closed.
                         TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                         EXPECT_EQ(QApplication::activeModalWidget(), h);
                         noCabecalho =
                             h->MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).value();
                         h->setModalResult(ui::ModalResult::Cancel);
                     }});
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
    EXPECT_EQ(noCabecalho.toInt(), 7890);
    // Lets a close still waiting in the event queue take effect before the form is looked at.
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the mapping form closes";
    // The stored XML must be as long as the sample file, which shows that the document was kept
    // whole and not cut or rebuilt.
    const QString xml = QString::number(enginetest::arquivo("nfe400-gravacao.xml").size());
    // The status is read back from the same row and put into the expected text, so this comparison
    // does not pin it down. Number, XML length, items, titles and mappings are fixed values.
    EXPECT_EQ(gravado(),
              QStringLiteral("notas: 7890/%1/%2\n"
                             "itens: 3101:8.0000;3102:2.0000\n"
                             "titulos: 7890-1:82.00;7890-2:82.00\n"
                             "aprendidos: -\n"
                             "icms: 000>090;00>051;010>010;020>020;40>040")
                  .arg(valor(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada "
                                            "WHERE chave_acesso_nfe = '%1'")
                                 .arg(QLatin1String(kChave)))
                           .toString(),
                       xml));
    // one unit: every package call of the save in one transaction
    EXPECT_EQ(valor(QStringLiteral("SELECT count(DISTINCT transacao) FROM norva.chamada_pacote "
                                   "WHERE rotina IN ('pkg_ordem_transferencia."
                                   "atualiza_qtde_cx_nota_entrada', 'pkg_nota_entrada_custo."
                                   "gera_custo_titulo_pagar')"))
                  .toInt(),
              1);
}

// The mapping form's average-cost refresh on the header the save opened: with a tax credited the
// invoice's items are opened again and each re-posted through its unit cost, a cost spoilt in the
// database meanwhile written again; without, nothing is touched.
TEST_F(EndToEnd, TheAverageCostRefreshRepostsTheHeadersItems)
{
    // Rounding to four places gives every cost the same form, so a spoilt one reads ":999.0000"
    // exactly. Ordering by the item's own sequence keeps the text comparable from one reading to
    // the next.
    const QString custos =
        QStringLiteral(
            "SELECT string_agg(codigo_material || ':' || round(valor_unitario, 4), ';' ORDER BY "
            "sequencial_item_entrada) FROM norva_mat.item_entrada i JOIN norva_mat.nota_entrada n "
            "USING (sequencial_nota_entrada) WHERE n.chave_acesso_nfe = '%1'")
            .arg(QLatin1String(kChave));
    // Both passes do the same save and the same spoiling; only the flag differs, so a difference
    // in the result comes from the flag.
    for (const bool geraCustoMedio : {true, false}) {
        SCOPED_TRACE(geraCustoMedio ? "a tax credited" : "no tax credited");
        // The second pass imports the same access key again, which the save refuses while the
        // first invoice exists. CASCADE takes the item rows along; the titles are deleted by
        // supplier in a statement of their own.
        tests::adminExec(QStringLiteral("TRUNCATE norva_mat.nota_entrada CASCADE; DELETE FROM "
                                        "norva_fin.titulo_pagar WHERE codigo_fornecedor = 920"));
        abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
        auto *u = unificada();
        QString salvos, depois;
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                QStringLiteral("Documento 7890 - Dados Importados com sucesso."));
        naTelaAteFechar(
            {[&] {
                 mapeia();
                 click(f->B_Grava);
             },
             [&] {
                 TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                 ASSERT_EQ(QApplication::activeModalWidget(), h);
                 // Read before the costs are spoilt: these are the values the refresh has to bring
                 // back.
                 salvos = valor(custos).toString();
                 // The update goes straight to the database, behind the header's open datasets.
                 // The 999 can then disappear only if the refresh really writes the rows again; a
                 // refresh of the screen alone would leave it there.
                 tests::adminExec(
                     QStringLiteral("UPDATE norva_mat.item_entrada SET "
                                    "valor_unitario = 999 WHERE "
                                    "sequencial_nota_entrada = %1")
                         .arg(h->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                                  .asString()));
                 // Set by hand, so the outcome does not hang on which taxes the sample happens to
                 // credit.
                 u->geraCustoMedio = geraCustoMedio;
                 // Primed with 1 so that the call's effect shows: the refresh puts it to 0, while
                 // a call that does nothing leaves the 1.
                 h->solicita_boletim_ocorrencia = 1;
                 u->atualizaDadosCustoMedioUnitario(
                     h->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
                         .asFloat());
                 EXPECT_EQ(h->solicita_boletim_ocorrencia, geraCustoMedio ? 0 : 1);
                 depois = valor(custos).toString();
                 // the item editor shows the supplier's code of the row the re-posts end on
                 header::ItemServices *item = h->itemServices();
                 ASSERT_TRUE(item && item->Edit1);
                 if (geraCustoMedio) {
                     EXPECT_EQ(item->Edit1->text(),
                               h->Q_Item_Entrada
                                   ->fieldByName(QStringLiteral("Codigo_Material_Fornecedor"))
                                   .asString());
                 }
                 h->setModalResult(ui::ModalResult::Cancel);
             }});
        dialogs().verifyAllShown();
        EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
        EXPECT_FALSE(salvos.isEmpty());
        // Guards the comparison that follows. Had the save itself written 999, restored and spoilt
        // costs would look the same.
        EXPECT_FALSE(salvos.contains(QStringLiteral(":999.0000")));
        // Without a credited tax each cost must still be the spoilt one. The pattern replaces what
        // follows each colon, so "3101:12.5000" would become "3101:999.0000", codes and order
        // untouched. The replacement works on a copy because QString::replace changes the string
        // it is called on.
        EXPECT_EQ(depois, geraCustoMedio ? salvos
                                         : QString(salvos).replace(
                                               QRegularExpression(QStringLiteral(":[0-9.]+")),
                                               QStringLiteral(":999.0000")));
    }
}

// The share kept for a material applied directly must equal the sum of its items, here 50.00 +
// 30.00 = 80.00. The two cases stand on either side of that rule: 80.00 is saved, and 79.99, one
// cent short, is refused.
TEST_F(EndToEnd, TheDistributionOfADirectMaterialMustMatchItsItemsToBeSaved)
{
    // the farelo (items 1 and 3: 50.00 + 30.00) goes straight to cost objects
    tests::adminExec(QStringLiteral("UPDATE norva_mat.material SET aplicacao_direta = 1 WHERE "
                                    "codigo_material = 3101"));
    struct Case
    {
        const char *name;
        double distribuido;
        // Empty when the save should go through, otherwise the whole text of the error box. The
        // rest of the loop chooses its expectations by this field alone.
        QString erro;
    } cases[] = {
        {"80.00 saves", 80.00, {}},
        {"79.99 is refused with both sums", 79.99,
         QStringLiteral("Erro ao importar nota 7890 -  - Valor da Distribuição Financeira 79,99 "
                        "não confere com os itens da nota. Item:3101 = 80")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case does save, so its invoice would get the second refused as a duplicate.
        // The cost shares are emptied too, because the last check reads that table with no filter.
        tests::adminExec(QStringLiteral("TRUNCATE norva_mat.nota_entrada CASCADE; TRUNCATE "
                                        "norva_mat.objeto_custo_item_entrada"));
        abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
        // Boxes from the earlier case are still in the list. Keeping its size lets erros(antes)
        // look only at those raised from here on.
        const size_t antes = dialogs().shown().size();
        if (c.erro.isEmpty())
            dialogs().expectMessage(
                ui::MessageKind::Information, ui::ModalResult::Ok,
                QStringLiteral("Documento 7890 - Dados Importados com sucesso."));
        else
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, c.erro);
        naTelaAteFechar(
            {[&] {
                 mapeia();
                 // the share the distribution panel keeps for the material
                 db::Query *d = f->RxMDistribuicaoCusto;
                 // Appended after mapeia(), once the mapping has run. ProdutoPara holds the
                 // material code as text and has to be the code the farelo is mapped to, or the
                 // share would belong to no item of the invoice.
                 d->append();
                 d->fieldByName(QStringLiteral("ProdutoPara")).setValue(QStringLiteral("3101"));
                 d->fieldByName(QStringLiteral("CodigoContaContabil")).setValue(4101.0);
                 d->fieldByName(QStringLiteral("CodigoObjetoCusto")).setValue(QStringLiteral("55"));
                 d->fieldByName(QStringLiteral("Valor")).setValue(c.distribuido);
                 d->post();
                 click(f->B_Grava);
             },
             [&] {
                 // A refused save opens no header, so the pointer may be null. The modal result is
                 // given only when the header is the active window.
                 if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                     h && QApplication::activeModalWidget() == h)
                     h->setModalResult(ui::ModalResult::Cancel);
             }});
        dialogs().verifyAllShown();
        EXPECT_EQ(erros(antes), c.erro.isEmpty() ? QStringList() : QStringList{c.erro});
        // With no rows string_agg is null, which toString() turns into an empty string. The
        // refused case thus proves that no share was written, and the other that exactly one was,
        // for the full 80.00.
        EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(codigo_material || ':' || "
                                       "codigo_almoxarifado || ':' || codigo_objeto_custo || ':' "
                                       "|| valor, ';') FROM norva_mat.objeto_custo_item_entrada"))
                      .toString(),
                  c.erro.isEmpty() ? QStringLiteral("3101:7301:55:80.00") : QString());
    }
}

// By the time the last title is refused, the header, the items and the first title have been
// through the save, so this shows that they are undone along with it.
TEST_F(EndToEnd, AFailureAtTheLastTitleLeavesNothing)
{
    // the second title's supplier is inactive: the payables refuse it, after all else was written
    criaFornecedorInativo();
    abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
    // Taken after the form is open, so anything opening it may write is already in the snapshot
    // and only the save can make a difference.
    const QString antes = gravado();
    const int objetos = conta("norva_mat.objeto_custo_item_entrada");
    naTelaAteFechar({[&] {
        mapeia();
        // the user maps the farelo's ICMS otherwise: the save would learn it
        for (f->RxMemoryData->first(); !f->RxMemoryData->eof(); f->RxMemoryData->next())
            if (f->RxMemoryData->fieldByName(QStringLiteral("IcmsPara")).asString() ==
                QLatin1String("090")) {
                // This gives the rollback something to undo. The mapping stored for these rows is
                // 000>090; a save that kept what it learned would leave 000>020 in the "icms" line
                // and the snapshots would differ.
                f->RxMemoryData->edit();
                f->RxMemoryData->fieldByName(QStringLiteral("IcmsPara"))
                    .setValue(QStringLiteral("020"));
                f->RxMemoryData->post();
            }
        ultimoTituloDoFornecedorInativo();
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Erro ao importar nota 7890 -  - Atenção! Esse Fornecedor encontra-se "
                           "inativado no Sistema. Verificar o Cadastro de Entidades! "));
        click(f->B_Grava);
        dialogs().verifyAllShown();
    }});
    // An ASSERT, because erros().first() on an empty list is not allowed.
    ASSERT_EQ(erros().size(), 1);
    EXPECT_TRUE(erros().first().startsWith(QStringLiteral("Erro ao importar nota 7890 - ")))
        << erros().first().toStdString();
    EXPECT_EQ(gravado(), antes);
    EXPECT_EQ(conta("norva_mat.objeto_custo_item_entrada"), objetos);
    EXPECT_EQ(conta("norva_mat.ordem_compra_entregue"), 0);
}

// The save sends statements that need no answer in between together: one of them failing in the
// middle (a test trigger) leaves nothing of the document and its own text is the error shown.
TEST_F(EndToEnd, AStatementFailingAmongThoseSentTogetherLeavesNothingAndIsNamed)
{
    // The title number is tested in an inner IF because PL/pgSQL cannot evaluate NEW.numero_titulo
    // for a table that lacks the column, even beside a false condition. On titulo_pagar 7890-1
    // goes through, since RETURN NEW lets the row be written, and 7890-2 raises. On the mapping
    // table the first row already raises.
    tests::adminExec(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_falha() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_TABLE_NAME = 'titulo_pagar' THEN
        IF NEW.numero_titulo <> '7890-2' THEN
            RETURN NEW;
        END IF;
    END IF;
    RAISE EXCEPTION 'Falha de teste em %', TG_TABLE_NAME;
END
$$;
)SQL"));
    const struct
    {
        const char *name, *tabela;
    } cases[] = {
        {"an ICMS mapping, among the learned codes, factors and mappings",
         "norva_mat.depara_situacao_tributaria"},
        {"the second title, among the payables, box quantities and XML", "norva_fin.titulo_pagar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tabela = QString::fromLatin1(c.tabela);
        // UPDATE is covered as well as INSERT, so a mapping that already exists and is written
        // over meets the trigger too.
        tests::adminExec(QStringLiteral("CREATE TRIGGER teste_falha BEFORE INSERT OR UPDATE ON %1 "
                                        "FOR EACH ROW EXECUTE FUNCTION norva.teste_falha()")
                             .arg(tabela));
        abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
        const QString antes = gravado();
        const int objetos = conta("norva_mat.objeto_custo_item_entrada");
        naTelaAteFechar({[&] {
            mapeia();
            // The function names the bare table while the case holds schema and table: section()
            // takes the part after the dot, "titulo_pagar" out of "norva_fin.titulo_pagar".
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("Erro ao importar nota 7890 - Falha de teste "
                                                   "em ") +
                                        tabela.section(u'.', 1));
            click(f->B_Grava);
            dialogs().verifyAllShown();
        }});
        // Dropped before the next case. The mappings are written ahead of the titles, so a trigger
        // left on them would fail the second case too early.
        tests::adminExec(QStringLiteral("DROP TRIGGER teste_falha ON %1").arg(tabela));
        EXPECT_EQ(gravado(), antes);
        EXPECT_EQ(conta("norva_mat.objeto_custo_item_entrada"), objetos);
        // The calls recorded by the package routines must have gone with the rolled back unit too.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")).toInt(), 0);
    }
}

// The header row waits to be sent with what is learned, the item rows with the payables, but each
// reaches the server before whatever comes after it: with a test failure on such rows and on a
// kind of row after them, the first rows' failure is the one shown, also before a refusal of the
// merge or of a title's supplier, and nothing is left.
TEST_F(EndToEnd, TheRowsWrittenFirstFailFirstWhateverTheyAreSentWith)
{
    criaFalhaDeTeste();
    criaFornecedorInativo();
    // What a case changes on the mapped form before saving: nothing, a cost share added, the last
    // title given to the inactive supplier, or the first item's converted quantity set to zero.
    // The last two produce the later refusal themselves, without a trigger.
    enum Mudanca { Nada, Partilha, FornecedorInativo, SemQuantidade };
    const struct
    {
        // primeira is a bare table name, since it serves both to place the trigger, with
        // norva_mat. put before it, and to build the expected message. depois carries its schema,
        // and is null where the later failure comes from the form's data.
        const char *name, *primeira, *depois;
        Mudanca mudanca;
    } cases[] = {
        {"the header row, with the learned mappings", "nota_entrada",
         "norva_mat.depara_situacao_tributaria", Nada},
        {"the header row, before the merge's refusal", "nota_entrada", nullptr, SemQuantidade},
        {"the item rows, with the titles, box quantities and XML", "item_entrada",
         "norva_fin.titulo_pagar", Nada},
        {"the item rows, before a cost share sent on its own", "item_entrada",
         "norva_mat.objeto_custo_item_entrada", Partilha},
        {"the item rows, before the last title's supplier refused", "item_entrada", nullptr,
         FornecedorInativo},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList tabelas{QStringLiteral("norva_mat.") + QString::fromLatin1(c.primeira)};
        if (c.depois)
            tabelas << QString::fromLatin1(c.depois);
        // Trigger names are unique per table in PostgreSQL, so both tables can carry a teste_falha
        // at once. With the two armed together, the message tells which rows reached the server
        // first.
        for (const QString &tabela : tabelas)
            tests::adminExec(QStringLiteral("CREATE TRIGGER teste_falha BEFORE INSERT ON %1 FOR "
                                            "EACH ROW EXECUTE FUNCTION norva.teste_falha_sempre()")
                                 .arg(tabela));
        abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
        const QString antes = gravado();
        naTelaAteFechar({[&] {
            mapeia();
            if (c.mudanca == Partilha) {
                db::Query *d = f->RxMDistribuicaoCusto;
                d->append();
                d->fieldByName(QStringLiteral("ProdutoPara")).setValue(QStringLiteral("3101"));
                d->fieldByName(QStringLiteral("CodigoContaContabil")).setValue(4101.0);
                d->fieldByName(QStringLiteral("CodigoObjetoCusto")).setValue(QStringLiteral("55"));
                d->fieldByName(QStringLiteral("Valor")).setValue(10.0);
                d->post();
            } else if (c.mudanca == FornecedorInativo) {
                ultimoTituloDoFornecedorInativo();
            } else if (c.mudanca == SemQuantidade) {
                // A converted quantity of zero is what the merge refuses. That refusal is raised
                // by the program and not by the server, so it would be the one shown if the header
                // row were still waiting unsent.
                f->RxMemoryData->first();
                f->RxMemoryData->edit();
                f->RxMemoryData->fieldByName(QStringLiteral("QuantidadeConvertida")).setValue(0.0);
                f->RxMemoryData->post();
            }
            // Whatever else is set to fail, the table named is the first one. Rows sent out of
            // order would bring up the other table's name or the text of a refusal.
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("Erro ao importar nota 7890 - Falha de teste "
                                                   "em ") +
                                        QString::fromLatin1(c.primeira));
            click(f->B_Grava);
            dialogs().verifyAllShown();
        }});
        for (const QString &tabela : tabelas)
            tests::adminExec(QStringLiteral("DROP TRIGGER teste_falha ON %1").arg(tabela));
        EXPECT_EQ(gravado(), antes);
        EXPECT_EQ(conta("norva_mat.objeto_custo_item_entrada"), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")).toInt(), 0);
    }
}

// The unit's COMMIT goes out with its last statements: refused by the server at the commit (a
// deferred check of the invoice), it is the error shown and nothing of the document is left.
TEST_F(EndToEnd, ACommitRefusedWithTheLastStatementsIsTheErrorShownAndLeavesNothing)
{
    criaFalhaDeTeste();
    // Being deferred, the check lets the INSERT succeed and runs only at COMMIT. All the
    // statements before it have then been accepted, and the commit itself is what fails.
    tests::adminExec(QStringLiteral(
        "CREATE CONSTRAINT TRIGGER teste_recusa AFTER INSERT ON norva_mat.nota_entrada DEFERRABLE "
        "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION norva.teste_falha_sempre()"));
    abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
    const QString antes = gravado();
    naTelaAteFechar({[&] {
        mapeia();
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Erro ao importar nota 7890 - Falha de teste em nota_entrada"));
        click(f->B_Grava);
        dialogs().verifyAllShown();
    }});
    tests::adminExec(QStringLiteral("DROP TRIGGER teste_recusa ON norva_mat.nota_entrada"));
    EXPECT_EQ(gravado(), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")).toInt(), 0);
    // The server ends the transaction when it refuses the commit, and the connection object has to
    // agree; otherwise the next save would take itself to be inside a unit that no longer exists.
    EXPECT_FALSE(database().inTransaction());
}

// The items' reads (stock rows, keys, units, situations) go out together before the rows: one of
// them failing, the last kind of them here, leaves nothing of the document and is the error shown.
TEST_F(EndToEnd, AReadFailingAmongTheItemsReadsLeavesNothingAndIsNamed)
{
    abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
    const QString antes = gravado();
    const int objetos = conta("norva_mat.objeto_custo_item_entrada");
    naTelaAteFechar({[&] {
        mapeia();
        // Revoked only after the mapping, so that opening the form and mapping its items do not
        // stumble on the missing right and the click is the first to meet it.
        tests::adminExec(QStringLiteral("REVOKE SELECT ON norva_fis.situacao_tributaria_pis_cofins "
                                        "FROM norva_user, norva_consulta"));
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("Erro ao importar nota 7890 - permission denied for "
                                               "table situacao_tributaria_pis_cofins"));
        click(f->B_Grava);
        // Given back as soon as the click returns, because grants are not part of the save's unit
        // and would stay revoked for the tests that follow.
        tests::adminExec(QStringLiteral("GRANT SELECT ON norva_fis.situacao_tributaria_pis_cofins "
                                        "TO norva_user, norva_consulta"));
        dialogs().verifyAllShown();
    }});
    EXPECT_EQ(gravado(), antes);
    EXPECT_EQ(conta("norva_mat.objeto_custo_item_entrada"), objetos);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")).toInt(), 0);
}

// Once committed, the invoice cannot be undone by a later failure, so the message must add that it
// was recorded. The second click shows why that matters: the user who tries again is told of the
// existing invoice and gets no duplicate.
TEST_F(EndToEnd, AFailureAfterTheCommitSaysTheInvoiceIsThereAndASecondImportIsRefused)
{
    abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml");
    // the browse cannot list the new invoice: the failure comes after the commit
    tests::adminExec(
        QStringLiteral("REVOKE SELECT ON norva_nfe.historico_manifesto FROM norva_user, "
                       "norva_consulta"));
    naTelaAteFechar({[&] {
        mapeia();
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Erro ao importar nota 7890 - permission denied for table "
                           "historico_manifesto\rA nota de entrada foi gravada no sistema; "
                           "consulte-a na lista de notas de entrada."));
        click(f->B_Grava);
        // The right is restored before the second click, so that the access key already recorded
        // is the only thing left to refuse it.
        tests::adminExec(
            QStringLiteral("GRANT SELECT ON norva_nfe.historico_manifesto TO norva_user, "
                           "norva_consulta"));
        // the form stays open; the same document again
        EXPECT_TRUE(f->isVisible());
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral(
                "Erro ao importar nota 7890 - Uma nota de entrada com esta chave de acesso já "
                "existe cadastrada no sistema\r\rDocumento: 7890\rData de Entrada: ") +
                QDate::currentDate().toString(u"dd/MM/yyyy"));
        click(f->B_Grava);
        dialogs().verifyAllShown();
    }});
    ASSERT_EQ(erros().size(), 2);
    EXPECT_TRUE(erros().at(0).startsWith(QStringLiteral("Erro ao importar nota 7890 - ")));
    EXPECT_TRUE(erros().at(0).endsWith(QStringLiteral(
        "\rA nota de entrada foi gravada no sistema; consulte-a na lista de notas de entrada.")))
        << erros().at(0).toStdString();
    EXPECT_EQ(erros().at(1),
              QStringLiteral("Erro ao importar nota 7890 - Uma nota de entrada com esta chave de "
                             "acesso já existe cadastrada no sistema\r\rDocumento: 7890\rData de "
                             "Entrada: ") +
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                   "chave_acesso_nfe = '%1'")
                        .arg(QLatin1String(kChave)))
                  .toInt(),
              1);
    // Still the two titles of the first save; a second import let through would have made four.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva_fin.titulo_pagar WHERE "
                                   "codigo_fornecedor = 920"))
                  .toInt(),
              2);
}

} // namespace
} // namespace savetest
