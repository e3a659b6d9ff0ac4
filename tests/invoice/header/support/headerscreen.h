#pragma once

// The header of either generation on the browse's documents, as the browse opens it: the browse
// fixture's rows, the browse's dataset for one company with every situation listed, and the header
// made by the registered factory. Every header test's fixture stands on it; its helpers click tabs
// as the user does, read what is stored and make the database refuse what a case needs refused.

#include <tests/invoice/browse/fixture.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace header {
class ItemServices;
}
namespace ui {
class TabSheet;
}

namespace headertest {

class HeaderScreen : public ui::test::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// In place of SetUp, for a suite on a demo database (tests::OnDemoDatabase): the screen
    /// test's set-up and the connection to database as user, without the browse fixture's rows.
    void setUpOnDemo(const QString &database, const QString &user);

    /// Lists company's documents in the browse of generation (the header of that generation is
    /// made once, on the first call).
    void listCompany(double company, browse::Generation generation = browse::Generation::Unified);
    /// Opens the document with "&Altera"'s call, runs the steps inside the header and closes it
    /// with "&Sair" when a step left it open.
    void alter(double key, std::vector<ui::test::Step> steps);
    /// Opens the current document of the list in the classic header with "&Altera"'s call, clicks
    /// its items tab, "Modifica" on item, runs inEditor inside the item editor and closes the
    /// header with "&Sair" when it is still open.
    void modifyClassicItem(double item, const std::function<void()> &inEditor);
    /// A click on the tab of sheet, as the user selects it.
    static void clickTab(ui::TabSheet *sheet);
    /// Opens document key as alter does, running first before the steps (a tab or a button the
    /// steps start from).
    void alter(double key, std::vector<ui::test::Step> first, std::vector<ui::test::Step> steps);
    /// Rows of the package call log for routine, as "routine(arguments)" lines.
    QString calls(const QString &routine);
    /// How many times the close ran the server's validation of the document.
    int validations();
    QVariant value(const QString &sql);
    /// The listed document's field name as text, "<null>" when it is null.
    QString text(const char *name);
    /// Runs SQL as the schema owner; an empty text runs nothing.
    static void sql(const QString &text);
    /// Situation and the three discharge columns of document key as stored ("|" between them).
    QString stored(double key = 1);
    /// Leaving a divergent document asks first: expects that question, answered Yes, when the
    /// stored situation of key is "D".
    void expectLeavingQuestionOfDivergent(double key);
    /// Every insert and update of table (schema.table, in lower case) fails with message until
    /// stopFailingWrites or the next test, as the database refusing the row would.
    static void failWrites(const QString &table, const QString &message);
    static void stopFailingWrites();
    /// The package routine (schema.routine) raises message until the next test.
    static void failRoutine(const char *routine, const QString &message);
    /// The header's category fields as reading a purchase category that moves stock and asks
    /// nothing else of an item's save leaves them.
    static void neutralItemCategory(header::HeaderFields &h);
    /// What the user types for a complete new item in the item editor: material 501 in
    /// warehouse 7, a stock quantity of 4 at 3 (12).
    static void typeNewItem(header::ItemServices &editor, db::Query &q);
    /// The fiscal rows under which the header's tax validations accept such an item (run after
    /// a fixture that writes its CFOPs): CFOP 1102 and every other an entry CFOP allowing credit
    /// base and type 0 (none typed), the taxed ICMS situation "000" when there is none, IPI
    /// situation "49" and the PIS/COFINS situations "72" (not taxed) and "50" (taxed) of entry
    /// operations.
    static void acceptItemTaxes();
    /// The IPI situations "49" and "003" (a Paraguayan company's new item) and the PIS/COFINS
    /// situations "72", "70" (the headers' new items) and "50" of entry operations, which the item
    /// editor's show checks (acceptItemTaxes runs it too).
    static void registerItemSituations();
    /// What the user types besides typeNewItem for those validations: CFOP 1102 and ICMS
    /// situation "000" when the row has none, IPI situation "49", and a taxed ICMS (taxation
    /// type 1) at 12 % with its value.
    static void typeItemTaxes(db::Query &q);

    /// Document 9000 of company 1, a return of customer 9000 without a supplier that the master
    /// save accepts: return category 9000 (title species 10, no freight), situation "A", entered
    /// and issued yesterday, number 9000, total 1000. Customer 9000 is entity 9000 (tax id
    /// 90000000000191); when isSupplier the entity is also a supplier (entity type 3, supplier
    /// 9000 of the same entity and tax id).
    static void customerDocument(bool isSupplier);

    /// The header of the generation listed, as its rooms.
    header::HeaderRooms &rooms()
    {
        return classic ? static_cast<header::HeaderRooms &>(*classic) : *e;
    }

    /// The global lookup (F_PesquisaGlobal5) the header's lookups open, made for this test when
    /// there is none; released at TearDown.
    void useGlobalLookup();
    /// The generation-1 global lookup (F_PesquisaGlobal), made for this test when there is none;
    /// released at TearDown.
    void useGeneration1Lookup();
    /// The word-search lookup (F_PesquisaGlobal2) the item editor's lookups open, made for this
    /// test when there is none; released at TearDown.
    void useWordSearchLookup();

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<browse::NotaEntradaDataSet> m_data;
    bool m_aprovacaoTituloPagar = false;
    QVariant m_numeroTitulo;
    QString m_fluxoEntrada;
    int m_utilizaNfe = 0;
    int m_tipoAmbiente = 0;
    std::unique_ptr<browse::NotaEntradaBrowseContext> m_context;
    std::unique_ptr<browse::HeaderEditor> m_header;
    TF_Nota_Entrada_Detalhe_Novo *e = nullptr;
    /// The classic header, when the list is the classic browse's.
    TF_Nota_Entrada_Detalhe *classic = nullptr;
    std::unique_ptr<TF_PesquisaGlobal5> m_globalLookup;
    std::unique_ptr<TF_PesquisaGlobal> m_generation1Lookup;
    std::unique_ptr<TF_PesquisaGlobal2> m_wordSearchLookup;
};

/// The name of a case parameterized by the generation ("Unified", "Classic").
inline std::string generationName(const ::testing::TestParamInfo<browse::Generation> &info)
{
    return info.param == browse::Generation::Classic ? "Classic" : "Unified";
}

} // namespace headertest
