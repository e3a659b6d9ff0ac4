// After the commit: the unified browse re-opened on the new invoice, the header's close run under
// the import's flag, the report, and the header editor opened on the invoice; a failing close is
// an invoice imported with inconsistencies, in the batch an error to its log.
#include "savescreen.h"

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <shell/U_Library.h>
#include <shell/error.h>

#include <platform/db/savescope.h>
#include <platform/ui/panel.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace savetest {
namespace {

using namespace ui::test;

// These tests skip the mapping form's save button. gravada() brings the database to the point just
// after the commit, and each test then calls entregaAoCabecalho() itself, which isolates what
// happens between the commit and the open header.
class Handover : public SaveScreen
{
protected:
    void SetUp() override
    {
        SaveScreen::SetUp();
        abreBrowse();
    }
    /// The sample's invoice written and committed as the save's unit leaves it.
    xmlimport::Gravacao gravada(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u)
    {
        u->edt_DataEmi->setDate(QDate(2026, 3, 9));
        confirmaCategoria(u);
        xmlimport::Gravacao g = gravacao(u);
        // The scope holds the transaction: the entity check and the header row are written inside
        // it and become permanent at commit(). The handover has to find a committed invoice, as it
        // would after a real save.
        db::SaveScope unidade(database());
        u->verificaEntidade(g);
        u->gravaCabecalho(g);
        // Raised before the commit, since the close that the handover runs later reads it to know
        // that it works for an import.
        browse::importContext().FechamentoViaImportacao = true;
        unidade.commit();
        return g;
    }
};

// A close that fails does not take the invoice back. It stays with status "A", the user gets a
// warning in place of the success message, and the header still opens so that the invoice can be
// finished by hand.
TEST_F(Handover, AFailingCloseLeavesTheInvoiceImportedWithInconsistenciesAndTheHeaderOpenOnIt)
{
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml");
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form = u;
    const xmlimport::Gravacao g = gravada(u);
    // the close regenerates the imported invoice's taxes first: that fails
    tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                                    "('pkg_tributacao_entrada.gera_tributacao_item', "
                                    "'tributação indisponível')"));
    dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                            QStringLiteral("Documento 4567 - Importado com inconsistências!"));
    QVariant chaveNoCabecalho;
    bool painelOculto = false;
    // entregaAoCabecalho() does not return while the header is open, so what concerns the open
    // header is checked in the step that runs meanwhile. Values needed later are copied out before
    // the modal result closes it.
    duringModal(
        [&] { u->entregaAoCabecalho(const_cast<xmlimport::Gravacao &>(g)); }, {[&] {
            TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
            ASSERT_TRUE(h);
            EXPECT_EQ(QApplication::activeModalWidget(), h);
            chaveNoCabecalho =
                h->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
            EXPECT_EQ(h->SequenceNotaEntradaImportacao, g.nota.toDouble());
            // Read while the header is still open: the progress panel has to be gone by then, not
            // merely after the header closes.
            painelOculto = !u->pnlGerandoNota->isVisible();
            h->setModalResult(ui::ModalResult::Cancel);
        }});
    EXPECT_EQ(chaveNoCabecalho.toDouble(), g.nota.toDouble());
    EXPECT_TRUE(painelOculto);
    EXPECT_TRUE(browse::importContext().ImportadoComInconsistencias);
    // the browse lists the new invoice alone
    EXPECT_EQ(m_browse->Q_Nota_Entrada->recordCount(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = %1")
                        .arg(g.nota.toLongLong()))
                  .toString(),
              QStringLiteral("A"));
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull() || !form->isVisible()) << "the mapping form closes";
}

// Same start as the failing close but with no failure planted in norva.falha_pacote, so the close
// goes through and the box is an Information one.
TEST_F(Handover, AClosedInvoiceIsReportedImportedAndTheHeaderOpensOnIt)
{
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml");
    xmlimport::Gravacao g = gravada(u);
    dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                            QStringLiteral("Documento 4567 - Dados Importados com sucesso."));
    QString situacao;
    duringModal([&] { u->entregaAoCabecalho(g); }, {[&] {
                    TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                    // The status the header shows must be the one in the database after the close.
                    // A header loaded before the close would still show "A".
                    situacao = h->MainTable->fieldByName(QStringLiteral("SITUACAO")).asString();
                    h->setModalResult(ui::ModalResult::Cancel);
                }});
    EXPECT_FALSE(browse::importContext().ImportadoComInconsistencias);
    EXPECT_EQ(situacao, valor(QStringLiteral("SELECT situacao FROM norva_mat.nota_entrada WHERE "
                                             "sequencial_nota_entrada = %1")
                                  .arg(g.nota.toLongLong()))
                            .toString());
    EXPECT_NE(situacao, QStringLiteral("A")) << "the close ran";
    EXPECT_EQ(dialogs().shown().front().title, QStringLiteral("Informação"));
}

TEST_F(Handover, TheBatchGetsTheInconsistentCloseAsItsError)
{
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *u = carrega("nfe400-mapeamento.xml");
    xmlimport::Gravacao g = gravada(u);
    // Marks the handover as run by the batch, with nobody to answer a box. The inconsistent close
    // then arrives as a thrown shell::Error, and the caller can write it to its log.
    g.semUsuario = true;
    tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
                                    "('pkg_tributacao_entrada.gera_tributacao_item', "
                                    "'tributação indisponível')"));
    QString erro;
    // No duringModal() here, as no window is expected to open. If nothing is thrown, erro stays
    // empty and the comparison below fails, so a silent handover is caught too.
    try {
        u->entregaAoCabecalho(g);
    } catch (const shell::Error &e) {
        erro = e.message();
    }
    EXPECT_EQ(erro, QStringLiteral("Multi CTe importado com inconsistências"));
    EXPECT_TRUE(dialogs().shown().empty()) << "no box without a user";
}

} // namespace
} // namespace savetest
