// What the classic master save reads of the classic header: the NF-e situation of a document, the
// category's emission check and the queries it opens by name.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/classicsubforms.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/ui_driver.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// Fixture that lists company 1 in the classic generation before each test and reaches the header
// through e. Tests move notaEntrada() to a document first, because the header works on that data
// set's current row.
class ClassicHeader : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        listCompany(1, browse::Generation::Classic);
        // classic is read only after listCompany, the call during which the header and its child
        // forms are made. e is a second pointer to the same header, not an owner.
        e = classic;
    }
    TF_Nota_Entrada_Detalhe *e = nullptr;
};

// Both answers are joined so that one comparison covers them: "A" for document 2, then "D" for
// document 1. A failure prints the two letters together.
TEST_F(ClassicHeader, SituationOfTheLinkedNfeOrDWithoutOne)
{
    // Document 2 is linked to an NF-e in situation "A"; document 1 to none.
    EXPECT_EQ(e->retornaSituacaoNfe(2) + e->retornaSituacaoNfe(1), QStringLiteral("AD"));
}

// The flag is changed in the table while the row stays where it was, so each expected answer
// depends on the check seeing the stored flag at the time of the call. A NULL flag counts as not
// checked, like 0.
TEST_F(ClassicHeader, EmissionCheckFollowsTheCategoryOfTheCurrentRow)
{
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    const struct
    {
        // Spliced into the UPDATE without quotes, so "NULL" arrives as SQL NULL and not as text.
        const char *value;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"NULL", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "validar_emissao_ordem_compra = %1 "
                                        "WHERE sequencial_categoria_entrada = 1")
                             .arg(QLatin1String(c.value)));
        EXPECT_EQ(e->validar_emissao_compra(), c.checked);
    }
}

// The queries are looked up by object name, so renaming one breaks the lookup even where the
// member still compiles. EXPECT, not ASSERT, lets one run report each missing name.
TEST_F(ClassicHeader, QueriesTheMasterSaveOpensAreThere)
{
    for (const char *name : {"Q_NumeroNFe", "qryOrdCompAnimais", "Q_ContaContabil"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(e->findChild<db::Query *>(QLatin1String(name)), nullptr);
    }
    // The parameter is set before open(), which runs the query with it. Document 1 has no rows
    // here, so an empty result also shows that the SQL is accepted by the database.
    e->qryOrdCompAnimais->paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(1.0);
    e->qryOrdCompAnimais->open();
    EXPECT_TRUE(e->qryOrdCompAnimais->isEmpty());
}

// The designed place on a screen about 800 pixels wide, the centre on any other.
TEST(ClassicPlacement, ByTheScreensWidth)
{
    const QSize form(800, 600);
    // Widths 780 to 820, both included, give the fixed place (11, 1); at 800 centring would have
    // given (0, 84). Outside that range the form is centred: (768 - 600) / 2 = 84 down, and across
    // a half pixel goes to the larger whole number, so (779 - 800) / 2 = -10.5 gives -10 and (821
    // - 800) / 2 = 10.5 gives 11. A negative place is kept, not raised to 0.
    const struct
    {
        int width;
        QPoint place;
    } cases[] = {{779, {-10, 84}}, {780, {11, 1}}, {800, {11, 1}}, {820, {11, 1}}, {821, {11, 84}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(header::classicPlacement(QRect(0, 0, c.width, 768), form), c.place);
    }
}

// Each showing starts the document's state over and leaves "&Dados" active; what one document
// left in the state fields does not reach the next.
TEST_F(ClassicHeader, TwoDocumentsInTurnEachShowsItsOwnState)
{
    const struct
    {
        double key;
        double fornecedor, numero;
    } documentos[] = {{1, 10, 120}, {4, 11, 400}};
    for (const auto &d : documentos) {
        SCOPED_TRACE(d.key);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), d.key));
        ui::test::duringModal([this] { e->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                                  EXPECT_EQ(e->PageControl1->activePage(), e->TabSheetDados);
                                  // The old supplier and number have to be taken afresh at each
                                  // showing: values kept from document 1 would be 10 and 120 where
                                  // document 4 expects 11 and 400.
                                  EXPECT_EQ(e->v_codigo_fornecedor_old, d.fornecedor);
                                  EXPECT_EQ(e->numero_antigo, d.numero);
                                  EXPECT_EQ(e->v_larguracoluna, 193);
                                  EXPECT_EQ(e->v_credito_icms_ativo_permanente, 0);
                                  EXPECT_FALSE(e->nao_gravou_detalhe);
                                  EXPECT_EQ(e->ErroChaveAcessoSefaz, QStringLiteral("N"));
                                  EXPECT_TRUE(e->V_Carrega_CPF_CNPJ);
                                  EXPECT_EQ(e->B_SelecionarTodos->caption(),
                                            QStringLiteral("Se&leciona\nTudo"));
                                  // what this document leaves behind
                                  e->v_credito_icms_ativo_permanente = 1;
                                  // Each value left here differs from the one checked above (1
                                  // against 0, true against false, 7 against 193, "S" against
                                  // "N"), so a field that is not reset fails in the second pass.
                                  e->nao_gravou_detalhe = true;
                                  e->v_larguracoluna = 7;
                                  e->ErroChaveAcessoSefaz = QStringLiteral("S");
                                  // Discards the pending edit before the header is left, so the
                                  // stored document is not changed by the visit.
                                  e->MainTable->cancel();
                                  ui::test::click(e->B_Sair);
                              }});
    }
}

/// The identification fields of the classic header as the user finds them: "on" when they take
/// typing.
QString identification(TF_Nota_Entrada_Detalhe *e)
{
    QStringList s;
    // The order of this list is the order of the text returned, and the expected strings in the
    // test below follow it. A field added or moved here must be added or moved there too.
    for (QWidget *w : std::initializer_list<QWidget *>{
             e->DBEdit4, e->DBEdit25, e->DBEdit30, e->DBEdit1, e->DBEdtCNPJPessoa, e->DBEdit31,
             e->DBEdit2, e->DBEdit3, e->DBDateEdit1, e->DBDateEdit2}) {
        const ui::Control *c = ui::control(w);
        // A field is "on" only when it is both enabled and not read-only; an enabled edit that is
        // read-only gives "off", since the user cannot type in it either.
        s << w->objectName() + QLatin1Char('=') +
                 (w->isEnabled() && !c->isReadOnly() ? QLatin1String("on") : QLatin1String("off"));
    }
    return s.join(QLatin1Char(' '));
}

// A document with an item or a payable keeps its identification locked; once they are gone, the
// next visit to "&Dados" unlocks all but the number (typed only while the document is new).
TEST_F(ClassicHeader, TheIdentificationIsLockedWhileTheDocumentHasItemsOrPayables)
{
    // The item row inserted below refers to material 501 and warehouse 1, so both must exist
    // first. DO NOTHING keeps rows that are already there.
    tests::adminExec(QStringLiteral(
        "UPDATE norva.config_norva SET gerar_item_entrada = 0; INSERT INTO norva_mat.material "
        "(codigo_material, nome) VALUES (501, 'Boi gordo') ON CONFLICT (codigo_material) DO "
        "NOTHING; INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, "
        "descricao) VALUES (1, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO NOTHING"));
    const struct
    {
        const char *name;
        const char *rows;                              // the document's, SQL
        const char *gone;                              // deletes them
        // A pointer to member, so that the table can name a tab without having the header at hand;
        // it is applied to e when the case runs.
        ui::TabSheet *header::HeaderControls::*reread; // the tab that reads them again
    } cases[] = {
        {"neither", "", "", &header::HeaderControls::TabSheetItens},
        {"an item",
         "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
         "codigo_material, codigo_almoxarifado) VALUES (1, 1, 501, 1)",
         "DELETE FROM norva_mat.item_entrada", &header::HeaderControls::TabSheetItens},
        {"a payable",
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, "
         "sequencial_nota_entrada, numero_titulo, valor) VALUES (8101, 1, 1, '1', 100)",
         "DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = 8101",
         &header::HeaderControls::TabSheetCusto},
    };
    // Both texts hold the ten fields in the order of identification(). They differ in nine;
    // DBEdit4, the number, is off in both because document 1 is already stored.
    const QString locked = QStringLiteral(
        "DBEdit4=off DBEdit25=off DBEdit30=off DBEdit1=off DBEdtCNPJPessoa=off DBEdit31=off "
        "DBEdit2=off DBEdit3=off DBDateEdit1=off DBDateEdit2=off");
    const QString unlocked = QStringLiteral(
        "DBEdit4=off DBEdit25=on DBEdit30=on DBEdit1=on DBEdtCNPJPessoa=on DBEdit31=on DBEdit2=on "
        "DBEdit3=on DBDateEdit1=on DBDateEdit2=on");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows go in before the document is opened, since the first check looks at the locks
        // as the opening left them.
        sql(QString::fromUtf8(c.rows));
        const bool withRows = *c.rows != 0;
        alter(1, {[&] {
                  EXPECT_EQ(identification(e), withRows ? locked : unlocked);
                  sql(QString::fromUtf8(c.gone));
                  // The rows were deleted by SQL, behind the screen's data sets. Their own tab is
                  // therefore visited first to read them again, and only then "&Dados", where the
                  // locks are worked out anew; the other way round the locks would follow the old
                  // rows.
                  clickTab(static_cast<header::HeaderControls &>(*e).*c.reread);
                  clickTab(e->TabSheetDados);
                  EXPECT_EQ(identification(e), unlocked);
                  e->MainTable->cancel();
              }});
    }
}

// The ten forms of the header, created once with it, the item editor the classic one.
TEST_F(ClassicHeader, CreatesItsTenFormsOnce)
{
    header::SubFormSet *forms = e->subForms();
    ASSERT_NE(forms, nullptr);
    EXPECT_NE(forms->frete(), nullptr);
    EXPECT_NE(forms->ordem(), nullptr);
    EXPECT_NE(forms->outraTributacao(), nullptr);
    EXPECT_NE(forms->divergencia(), nullptr);
    EXPECT_NE(forms->custo(), nullptr);
    EXPECT_NE(forms->historicoEquipamento(), nullptr);
    EXPECT_NE(forms->tributacao(), nullptr);
    EXPECT_NE(forms->documentos(), nullptr);
    EXPECT_NE(forms->anexos(), nullptr);
    // ASSERT, because the pointer is dereferenced below. The set and itemEditor() must give the
    // same object, and its form's name shows that it is the classic editor.
    ASSERT_NE(forms->item(), nullptr);
    EXPECT_EQ(forms->item(), e->itemEditor());
    EXPECT_EQ(forms->item()->form()->objectName(), QStringLiteral("F_Nota_Entrada_Detalhe_Item"));
    // showing a document creates none again
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    ui::test::duringModal([this] { e->AlteraRegistro(&m_data->notaEntrada()); }, {[this] {
                              e->MainTable->cancel();
                              ui::test::click(e->B_Sair);
                          }});
    EXPECT_EQ(e->subForms(), forms);
    EXPECT_EQ(forms->item(), e->itemEditor());
}

// Has no SetUp of its own: the child forms are made inside listCompany, so the test must register
// its watching factories before it makes that call itself.
class ClassicSubForms : public headertest::HeaderScreen
{
};

// The classic header makes the classic form of each of its ten child editors once, in their
// order, and releases them in that order when it goes.
TEST_F(ClassicSubForms, CreatedOnceInTheirOrderAndReleasedInThatOrder)
{
    QStringList made, released;
    // Notes a form's name and caption when its factory returns, and its name again when it is
    // destroyed. The name is copied into the handler because destroyed comes from the QObject
    // destructor, when the form's own part is already gone.
    const auto recorded = [&](header::SubFormServices *s) {
        const QString name = s->form()->objectName();
        made << name + QLatin1String(": ") + s->form()->caption();
        QObject::connect(s->form(), &QObject::destroyed, [&released, name] { released << name; });
        return s;
    };
    // the real factories, each watched
    std::vector<std::pair<header::SubForm, header::SubFormFactory>> kept;
    for (int i = 0; i < header::subFormCount; ++i) {
        const auto which = static_cast<header::SubForm>(i);
        kept.emplace_back(which, header::subFormFactory(which));
        // The wrapper holds its own copy of the real factory, so growth of kept does not disturb
        // it, but it refers to recorded, a local. It must not stay registered after the test.
        header::registerSubFormFactory(
            which, [&recorded, real = kept.back().second](header::HeaderContext &h) {
                return recorded(real(h));
            });
    }
    const header::ItemEditorFactory classicItem = header::classicItemEditorFactory();
    header::registerClassicItemEditorFactory(
        [&](header::HeaderContext &h) -> header::ItemServices * {
            // recorded returns the general SubFormServices pointer; the cast back is valid because
            // classicItem made the object as an ItemServices.
            return static_cast<header::ItemServices *>(recorded(classicItem(h)));
        });
    // Puts the real factories back on every way out, including the early return of a failed
    // ASSERT. It is declared after kept and classicItem, which it refers to, so it is destroyed
    // before them.
    struct Restore
    {
        std::vector<std::pair<header::SubForm, header::SubFormFactory>> &kept;
        const header::ItemEditorFactory &item;
        ~Restore()
        {
            for (auto &[which, factory] : kept)
                header::registerSubFormFactory(which, factory);
            header::registerClassicItemEditorFactory(item);
        }
    } restore{kept, classicItem};

    listCompany(1, browse::Generation::Classic);
    // Each entry is object name, colon, space and caption, as recorded writes it; the space at the
    // end of the Tributacao caption counts in the comparison.
    const QStringList order = {
        QStringLiteral("F_Nota_Entrada_Frete: Rateio de Frete"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Ordem: Detalhes Ordem Compra"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Item: Detalhes Item Entrada"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Outra_Tributacao: Detalhes Imposto"),
        QStringLiteral("F_Consulta_Divergencia_Detalhe: Detalhes Divergências"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Custo: Detalhes Distribuição Financeira"),
        QStringLiteral(
            "F_Nota_Entrada_Detalhe_Historico_Equipamento: Detalhes Histórico do Equipamento"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Tributacao: Nota Entrada Tributação Detalhe "),
        QStringLiteral("F_Nota_Entrada_Detalhe_Documentos: Detalhes Documentos Relacionados"),
        QStringLiteral("F_Nota_Entrada_Detalhe_Anexos: Detalhes Anexos"),
    };
    EXPECT_EQ(made, order);
    // each kept in its global instance
    EXPECT_EQ(F_Nota_Entrada_Frete, classic->subForms()->frete());
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Anexos, classic->subForms()->anexos());
    // two documents shown, none made again
    for (const double key : {1.0, 4.0}) {
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
        ui::test::duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[this] {
                                  // the fixture's totals do not add up to its total, which
                                  // leaving the data panel computes again
                                  classic->MainTable->cancel();
                                  ui::test::click(classic->B_Sair);
                              }});
    }
    // made keeps growing if a showing calls a factory again, so an unchanged size means that
    // neither document made another form.
    EXPECT_EQ(made.size(), order.size());

    m_data->hooks = {};
    m_header.reset();
    delete classic;
    // The header is deleted by hand so that its release can be watched within the test; the null
    // keeps the fixture from holding a pointer to a deleted object.
    classic = nullptr;
    // Objects given to deleteLater() are destroyed only when their DeferredDelete event is
    // delivered. No event loop runs at this point, so the events are sent here, before released is
    // compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList names;
    // Keeps what stands before the colon: "F_Nota_Entrada_Frete: Rateio de Frete" becomes
    // "F_Nota_Entrada_Frete", the form in which released holds the names.
    for (const QString &line : order)
        names << line.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(released, names);
    // The global instances must be cleared along with the forms, or they would point to destroyed
    // objects; the first and the last of the order are checked.
    EXPECT_EQ(F_Nota_Entrada_Frete, nullptr);
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Anexos, nullptr);
}

} // namespace
