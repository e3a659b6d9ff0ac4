#pragma once

// The desk's import under test: the save's fixture (company 73, supplier 920 with what earlier
// imports learned, categories 31 and 32), destined documents of company 73 written per case, the
// unified browse on the destined tab as the user opens it, rows ticked in the grid and the log
// read back with each line's colour.

#include <tests/support/ui_richeditlog.h>
#include <tests/xmlimport/save/savescreen.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <shell/Rotinas.h>
#include <xmlimport/xmlimportfactories.h>

#include <platform/ui/button.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <QTabBar>
#include <QTableView>
#include <QTest>

namespace deskimporttest {

/// The key of a destined NF-e of supplier 920 by its number, with its check digit (the sample's
/// key for 7890).
inline QString chave(int numero, const char *modelo = "55")
{
    const QString numero9 = QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'));
    const QString numero8 = QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
    const QString semDigito = QStringLiteral("35260355666777000188") + QLatin1String(modelo) +
                              QStringLiteral("001") + numero9 + u'1' + numero8;
    return semDigito + DigitoModulo11(semDigito, 9, false);
}

/// One destined document of company 73 as the tests write it.
struct Destinado
{
    int numero = 0;
    QString especie = QStringLiteral("NFE");
    QString situacao = QStringLiteral("AUTORIZADA");
    /// "S" when the XML was downloaded.
    QString xmlDownload = QStringLiteral("S");
    /// The latest manifest event; none when empty.
    QString evento;
    /// The stored XML; none when null.
    QString xml;
};

/// The save's sample NF-e 4.00 under another number, its text changed by the pairs given.
inline QString amostra(int numero, const QList<std::pair<QString, QString>> &trocas = {})
{
    QString x = enginetest::arquivo("nfe400-gravacao.xml");
    x.replace(chave(7890), chave(numero));
    x.replace(QStringLiteral("<nNF>7890</nNF>"), QStringLiteral("<nNF>%1</nNF>").arg(numero));
    for (const auto &[de, para] : trocas)
        x.replace(de, para);
    return x;
}

/// On the browse b: the destined tab clicked, the list searched again, and the rows of these
/// numbers ticked in the grid.
inline void marcaNaMesa(TF_Nota_Entrada_Novo *b, const QList<int> &numeros)
{
    using namespace ui::test;
    QTabBar *abas = b->pgPrincipal->findChild<QTabBar *>();
    if (b->pgPrincipal->activePage() != b->tsImportacaoXML)
        QTest::mouseClick(abas, Qt::LeftButton, {},
                          abas->tabRect(b->pgPrincipal->indexOf(b->tsImportacaoXML)).center());
    ASSERT_EQ(b->pgPrincipal->activePage(), b->tsImportacaoXML);
    click(b->btnLocaliza);
    QTableView *t = b->view_ImportacaoXml->tableView();
    const int check = b->view_ImportacaoXml->columnByField(QStringLiteral("check"))->index();
    db::Query *q = b->Q_ImportaXML;
    for (int linha = 0; linha < q->rowCount(); ++linha)
        if (numeros.contains(
                q->valueAt(linha, q->fieldByName(QStringLiteral("NNF")).index()).toInt())) {
            const QModelIndex celula = t->model()->index(linha, check);
            t->scrollTo(celula);
            clickCheckBox(t, linha, check);
        }
    ASSERT_EQ(b->linhasMarcadas().size(), numeros.size());
}

class DeskImportScreen : public savetest::SaveScreen
{
protected:
    void SetUp() override
    {
        SaveScreen::SetUp();
        xmlimport::registerImportForms();
        tests::adminExec(QStringLiteral(
            "TRUNCATE norva_nfe.parametros; "
            "INSERT INTO norva_nfe.parametros (codigo_empresa, xml_usuario, xml_host, xml_porta, "
            "xml_grupo, xml_senha, edoc_delimitador, identificacao_ambiente_nfe) "
            "VALUES (73, 'edoc', '127.0.0.1', 1, 'grupo', 'segredo', '|', 1)"));
        abreBrowse();
    }

    /// The destined documents of company 73, in place of all others.
    void destinados(const QList<Destinado> &linhas)
    {
        tests::adminExec(QStringLiteral("TRUNCATE norva_fis.mde_consultaretorno, "
                                        "norva_fis.mde_xmlnfe, norva_nfe.historico_manifesto"));
        using tests::sqlLiteralOrNull;
        QString sql;
        int id = 0;
        for (const Destinado &d : linhas) {
            ++id;
            const QString k =
                sqlLiteralOrNull(chave(d.numero, d.especie == QLatin1String("CTE") ? "57" : "55"));
            sql += QStringLiteral(
                       "INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, "
                       "codigo_empresa, chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe, "
                       "valor_total, cnpj_emitente, nome_emitente, cienciaoperacao_confirmada, "
                       "xml_download, xml_exportado, arquivo_xml_invalido) VALUES (%1, 73, %2, "
                       "current_date, %3, '1', %4, %5, 164, '55666777000188', "
                       "'CEREALISTA BOA SAFRA LTDA', 'S', %6, %6, 'N');\n")
                       .arg(id)
                       .arg(k, sqlLiteralOrNull(d.especie))
                       .arg(d.numero)
                       .arg(sqlLiteralOrNull(d.situacao), sqlLiteralOrNull(d.xmlDownload));
            if (!d.evento.isEmpty())
                sql += QStringLiteral("INSERT INTO norva_nfe.historico_manifesto (chave_acesso, "
                                      "evento) VALUES (%1, %2);\n")
                           .arg(k, sqlLiteralOrNull(d.evento));
            if (!d.xml.isNull())
                sql += QStringLiteral("INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, "
                                      "chave, arquivo_xml) VALUES (%1, %2, %3);\n")
                           .arg(id)
                           .arg(k, sqlLiteralOrNull(d.xml));
        }
        tests::adminExec(sql);
    }

    /// The destined tab clicked, the list searched again, and the rows of these numbers ticked
    /// in the grid.
    void marca(const QList<int> &numeros) { marcaNaMesa(m_browse, numeros); }

    /// The log as "colour: text" lines.
    QString log() const { return ui::test::coloredLog(*m_browse->redtResultado).join(u'\n'); }
};

} // namespace deskimporttest
