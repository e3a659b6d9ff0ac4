// A destined NF-e 4.00 whose items earlier imports learned becomes an invoice the way the user
// does it: the row ticked, "&Gerar Nota Entrada" clicked, the entry date and category typed in the
// shown mapping form, "&Importar" pressed; the header opens on the new invoice, the browse lists
// it and the desk no longer does.
#include "deskimportscreen.h"

#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridtableview.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace deskimporttest {
namespace {

using namespace ui::test;

using EndToEnd = DeskImportScreen;

TEST_F(EndToEnd, ADestinedNfeBecomesAnInvoiceThroughTheShownForm)
{
    const QString k = chave(7890);
    destinados({{7890, QStringLiteral("NFE"), QStringLiteral("AUTORIZADA"), QStringLiteral("S"),
                 QStringLiteral("2"), enginetest::arquivo("nfe400-gravacao.xml")}});
    // something left pending on the session is committed before the form begins
    database().startTransaction();
    database().exec(QStringLiteral("UPDATE norva_fis.mde_consultaretorno SET handle = 'pendente' "
                                   "WHERE codigo_empresa = 73"));
    marca({7890});
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Documento 7890 - Dados Importados com sucesso."));
    QString noFormulario;
    QVariant noCabecalho;
    duringModal([&] { click(m_browse->b_importa_nota); },
                {[&] {
                     auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                         QApplication::activeModalWidget());
                     ASSERT_TRUE(u);
                     noFormulario = u->nChaveAcesso;
                     // an NF-e shows its payables, edited in their grid, and no referenced
                     // documents, whose grid is not made
                     EXPECT_TRUE(u->pTituloPagar->isVisible());
                     EXPECT_TRUE(u->cxGrid2()->isVisible());
                     EXPECT_FALSE(u->gbDocumentosRelacionados->isVisible());
                     EXPECT_TRUE(u->gbDocumentosRelacionados->findChildren<ui::GridTableView *>()
                                     .isEmpty());
                     typeDate(u->edt_Data, QDate::currentDate());
                     retype(u->edt_CategoriaEntrada, QStringLiteral("31"));
                     pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
                     click(u->B_Grava);
                 },
                 [&] {
                     TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                     ASSERT_TRUE(h);
                     EXPECT_EQ(QApplication::activeModalWidget(), h);
                     noCabecalho =
                         h->MainTable->fieldByName(QStringLiteral("NOTA_ENTRADA")).value();
                     h->setModalResult(ui::ModalResult::Cancel);
                 }});
    dialogs().verifyAllShown();
    EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
    EXPECT_EQ(noFormulario, k);
    EXPECT_EQ(noCabecalho.toInt(), 7890);
    EXPECT_FALSE(database().inTransaction());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM norva_fis.mde_consultaretorno WHERE "
                                   "handle = 'pendente'"))
                  .toInt(),
              1)
        << "the pending change was committed";

    // written with its items, listed by the browse
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(i.codigo_material || ':' || i.quantidade, "
                                   "';' ORDER BY i.codigo_material) FROM norva_mat.item_entrada i "
                                   "JOIN norva_mat.nota_entrada n USING (sequencial_nota_entrada) "
                                   "WHERE n.chave_acesso_nfe = '%1' AND n.codigo_empresa = 73")
                        .arg(k))
                  .toString(),
              QStringLiteral("3101:8.0000;3102:2.0000"));
    db::Query *notas = m_browse->Q_Nota_Entrada;
    QStringList listadas;
    for (int r = 0; r < notas->rowCount(); ++r)
        listadas << notas->valueAt(r, notas->fieldByName(QStringLiteral("NOTA_ENTRADA")).index())
                        .toString();
    EXPECT_TRUE(listadas.contains(QStringLiteral("7890"))) << listadas.join(u',').toStdString();
    QApplication::processEvents();
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_FALSE(qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(w))
            << "the mapping form is released";

    // the desk leaves an entered document out
    marca({});
    EXPECT_EQ(m_browse->Q_ImportaXML->rowCount(), 0);
}

} // namespace
} // namespace deskimporttest
