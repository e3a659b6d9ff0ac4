// The report of the import's divergences: the company's rows of today only, their descriptions,
// the frame's texts and the user, as the preview's pages hold them.
#include "unifiedscreen.h"

#include <framework/reports/U_Preview.h>
#include <platform/report/document.h>
#include <platform/report/previewview.h>
#include <platform/ui/speedbutton.h>
#include <shell/U_NORVA.h>

#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>

#include <QPointer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;

// Company 1 has two divergences today (one key, two codes), one yesterday; company 2 one today.
const char *const kDivergencias = R"SQL(
DELETE FROM norva_fis.empresa WHERE codigo_empresa IN (1, 2);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (1, 'FRIGORIFICO MATRIZ', '11222333000181', 'SP'), (2, 'FILIAL PARANA', '11222333000262', 'PR');
DELETE FROM norva_mat.divergencia_xml;
DELETE FROM norva_mat.divergencias_sefaz;
INSERT INTO norva_mat.divergencias_sefaz VALUES (204, 'Duplicidade de NF-e'), (539, 'Duplicidade de NF-e com diferença na chave'),
       (110, 'Uso denegado');
INSERT INTO norva_mat.divergencia_xml (id_divergencia_xml, data_importacao, usuario_importacao, chave_nfe,
       codigo_empresa, codigo_retorno_sefaz)
VALUES (1, CURRENT_DATE, 'ANA', '35240344555666000199550010000012341000012345', 1, 539),
       (2, CURRENT_DATE, 'ANA', '35240344555666000199550010000012341000012345', 1, 204),
       (3, CURRENT_DATE - 1, 'ANA', '35240344555666000199550010000099991000099999', 1, 110),
       (4, CURRENT_DATE, 'BETO', '41240311222333000262550010000000011000000011', 2, 110);
)SQL";

class Divergencia : public UnifiedScreen
{
protected:
    /// Clicks the report's button `vezes` times on the same form and returns the preview's
    /// pages (each print's the same as the first), the date, time and user replaced.
    QString paginas(ContadoraForm &f, int vezes = 1)
    {
        // the date, time and user of a print, which two prints a second apart do not share
        const auto semCarimbo = [](QString d) {
            d.replace(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")),
                      QStringLiteral("<hoje>"));
            d.replace(QRegularExpression(QStringLiteral("<hoje> [0-9]{2}:[0-9]{2}(:[0-9]{2})?")),
                      QStringLiteral("<hoje> <hora>"));
            d.replace(UsuarioAtual(), QStringLiteral("<usuario>"));
            // The emission stamp is as wide as the digits of the hour make it.
            d.replace(QRegularExpression(QStringLiteral("(ppSystemVariableEmissao\\|[0-9]+,[0-9]+,)"
                                                        "[0-9]+(,[0-9]+\\|<hoje> <hora>)")),
                      QStringLiteral("\\1<largura>\\2"));
            return d;
        };
        QString dump;
        runModal(f, {[&] {
                     for (int i = 0; i < vezes; ++i) {
                         duringModal([&] { click(f.B_Novo); }, {[&] {
                                         ASSERT_NE(F_Preview, nullptr);
                                         const QString esta =
                                             semCarimbo(F_Preview->ppViewer1->document().dump());
                                         if (i == 0)
                                             dump = esta;
                                         else
                                             EXPECT_EQ(esta, dump) << "print " << i + 1;
                                         click(F_Preview->B_Sair);
                                     }});
                         EXPECT_EQ(F_Preview, nullptr);
                     }
                     f.setModalResult(ui::ModalResult::Cancel);
                 }});
        return dump;
    }
};

TEST_F(Divergencia, TodaysDivergencesOfTheCompany)
{
    tests::adminExec(QString::fromUtf8(kDivergencias));
    // closing frees the form
    QPointer<ContadoraForm> f = ui::createForm<ContadoraForm>();
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/unified"),
                                     QStringLiteral("divergencias"), paginas(*f)));
    delete f.data();
    // a company without divergences today previews the report's frame
    f = ui::createForm<ContadoraForm>();
    f->CodigoEmpresa = 2;
    tests::adminExec(
        QStringLiteral("DELETE FROM norva_mat.divergencia_xml WHERE codigo_empresa = 2"));
    // printed again from the same form: the same pages
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/unified"),
                                     QStringLiteral("divergencias_vazio"), paginas(*f, 2)));
    delete f.data();
}

} // namespace
} // namespace unifiedtest
