// What the import keeps of the document itself, and the documents it must not keep: the ICMS
// totals and the items' ICMS bases as the XML states them; a document that breaks the layout's
// rules, or one the loader could not read, refused with its element or key named and nothing
// written, however "&Importar" is clicked afterwards.
#include "savescreen.h"

#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>

#include <QApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace savetest {
namespace {

using namespace ui::test;

const char *const kChaveAmostra = "35260355666777000188550010000078901000078903";

class Documento : public SaveScreen
{
protected:
    void SetUp() override
    {
        SaveScreen::SetUp();
        // the exempt situation as the firm keeps it, and what the supplier's 40 maps to
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, "
            "codigo_tipo_tributacao) VALUES ('040', 'Isenta', 2) ON CONFLICT "
            "(codigo_situacao_tributaria) DO NOTHING; "
            "INSERT INTO norva_mat.depara_situacao_tributaria (id_depara_st, "
            "sequencial_categoria_entrada, codigo_st_de, codigo_st_para) VALUES (93190, 31, "
            "'040', '040');"));
        abreBrowse();
    }

    /// The sample with its texts replaced (pairs of text and replacement, or of a pattern).
    static QString amostra(const QList<std::pair<QString, QString>> &trocas)
    {
        QString x = enginetest::arquivo("nfe400-gravacao.xml");
        for (const auto &[de, para] : trocas) {
            if (de.startsWith(u'^'))
                x.replace(
                    QRegularExpression(de.mid(1), QRegularExpression::DotMatchesEverythingOption),
                    para);
            else
                x.replace(de, para);
        }
        return x;
    }

    /// The document shown, the date and category typed, "&Importar" clicked, and the header
    /// that then opens closed.
    void importa(const QString &xml)
    {
        abre(xmlimport::Geracao::Unified, "nfe400-gravacao.xml", xml);
        naTelaAteFechar({[&] {
                             typeDate(f->edt_Data, QDate::currentDate());
                             retype(f->edt_CategoriaEntrada, QStringLiteral("31"));
                             pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
                             click(f->B_Grava);
                         },
                         [&] {
                             if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo;
                                 h && QApplication::activeModalWidget() == h)
                                 h->setModalResult(ui::ModalResult::Cancel);
                         }});
    }

    /// What the documents of the sample's issuer left: the invoices, their items, their titles.
    QString gravado()
    {
        return valor(QStringLiteral(
                         "SELECT coalesce(string_agg(l, ';' ORDER BY l), '-') FROM (SELECT "
                         "'nota ' || nota_entrada || ' ' || base_icms || '/' || valor_icms l FROM "
                         "norva_mat.nota_entrada WHERE codigo_fornecedor = 920 UNION ALL SELECT "
                         "'item ' || i.codigo_material || ' ' || i.base_calculo_icms || '/' || "
                         "i.valor_icms_nfe FROM norva_mat.item_entrada i JOIN "
                         "norva_mat.nota_entrada n USING (sequencial_nota_entrada) WHERE "
                         "n.codigo_fornecedor = 920 UNION ALL SELECT 'titulo ' || numero_titulo "
                         "FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = 920) t"))
            .toString();
    }
};

TEST_F(Documento, TheInvoiceAndItsItemsKeepTheIcmsTheDocumentStates)
{
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> trocas;
        const char *gravado;
    } cases[] = {
        // the firm takes no credit of the farelo's ICMS (its 000 is learned as 090)
        {"every item taxed: the document's totals, each item's base",
         {},
         "item 3101 80.00/0.00;item 3102 53.34/6.40;nota 7890 133.34/16.00;titulo 7890-1;"
         "titulo 7890-2"},
        // an exempt item states no base and gets none of its own making
        {"the second item exempt",
         {{QStringLiteral("^<ICMS20>.*</ICMS20>"),
           QStringLiteral("<ICMS40><orig>0</orig><CST>40</CST></ICMS40>")},
          {QStringLiteral("<vBC>133.34</vBC><vICMS>16.00</vICMS>"),
           QStringLiteral("<vBC>80.00</vBC><vICMS>9.60</vICMS>")}},
         "item 3101 80.00/0.00;item 3102 0.00/0.00;nota 7890 80.00/9.60;titulo 7890-1;"
         "titulo 7890-2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("TRUNCATE norva_mat.nota_entrada CASCADE; DELETE FROM "
                                        "norva_fin.titulo_pagar WHERE codigo_fornecedor = 920"));
        dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                QStringLiteral("Documento 7890 - Dados Importados com sucesso."));
        importa(amostra(c.trocas));
        dialogs().verifyAllShown();
        EXPECT_TRUE(erros().isEmpty()) << erros().join(u'\n').toStdString();
        EXPECT_EQ(gravado(), QString::fromLatin1(c.gravado));
    }
}

TEST_F(Documento, ADocumentAgainstTheLayoutIsRefusedAtLoadAndCannotBeImported)
{
    const QString outra = QStringLiteral("35260355666777000188550010000078901000078906");
    struct Case
    {
        const char *name;
        QList<std::pair<QString, QString>> trocas;
        QString mensagem;
    } cases[] = {
        {"no items",
         {{QStringLiteral("^<det nItem.*</det>"), QString()}},
         QStringLiteral("O documento não tem itens: falta o elemento det.")},
        {"no totals and no payables",
         {{QStringLiteral("^<total>.*</total>"), QString()},
          {QStringLiteral("^<cobr>.*</cobr>"), QString()}},
         QStringLiteral("O documento não tem totais: falta o elemento total/ICMSTot.")},
        {"a negative quantity",
         {{QStringLiteral("<qCom>2.0000</qCom>"), QStringLiteral("<qCom>-2.0000</qCom>")}},
         QStringLiteral("O item 2 do documento tem quantidade negativa (qCom -2.0000).")},
        {"a negative value",
         {{QStringLiteral("<vProd>80.00</vProd>"), QStringLiteral("<vProd>-80.00</vProd>")}},
         QStringLiteral("O item 2 do documento tem valor negativo (vProd -80.00).")},
        // the conversion reads the typographic minus sign as a minus too
        {"a negative value with the minus sign U+2212",
         {{QStringLiteral("<vProd>80.00</vProd>"), QStringLiteral("<vProd>\u221280.00</vProd>")}},
         QStringLiteral("O item 2 do documento tem valor negativo (vProd \u221280.00).")},
        {"a negative quantity after blanks",
         {{QStringLiteral("<qCom>2.0000</qCom>"), QStringLiteral("<qCom>  -2.0000</qCom>")}},
         QStringLiteral("O item 2 do documento tem quantidade negativa (qCom   -2.0000).")},
        {"two items of one number",
         {{QStringLiteral("<det nItem=\"3\">"), QStringLiteral("<det nItem=\"2\">")}},
         QStringLiteral("O documento tem dois itens de número 2 (atributo nItem de det).")},
        {"a key whose check digit is wrong",
         {{QString::fromLatin1(kChaveAmostra), outra}},
         QStringLiteral("A chave de acesso ") + outra +
             QStringLiteral(" é inválida: o dígito verificador não confere.")},
        {"the key of another issuer",
         {{QStringLiteral("<CNPJ>55666777000188</CNPJ>"),
           QStringLiteral("<CNPJ>55666777000269</CNPJ>")}},
         QStringLiteral("A chave de acesso ") + QLatin1String(kChaveAmostra) +
             QStringLiteral(" não é do emitente do documento: a chave traz o CNPJ/CPF "
                            "55666777000188 e o emitente é 55666777000269.")},
        // the loader's own failure: its box at load, and the save refuses what it left
        {"a total with a comma",
         {{QStringLiteral("<vNF>164.00</vNF>"), QStringLiteral("<vNF>164,00</vNF>")}},
         QStringLiteral("O valor \"164,00\" do elemento vNF do XML não é um número.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t antes = dialogs().shown().size();
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok, c.mensagem);
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("O documento não foi todo carregado: ") +
                                    c.mensagem +
                                    QStringLiteral(" Feche a importação e abra o documento "
                                                   "novamente."));
        importa(amostra(c.trocas));
        dialogs().verifyAllShown();
        EXPECT_EQ(erros(antes),
                  (QStringList{c.mensagem, QStringLiteral("O documento não foi todo carregado: ") +
                                               c.mensagem +
                                               QStringLiteral(" Feche a importação e abra o "
                                                              "documento novamente.")}));
        EXPECT_EQ(gravado(), QStringLiteral("-"));
    }
}

// The header's close after the commit saves the row several times: each message it meets is shown
// once, a warning it goes on after (the key names another series) and a refusal it stops at (the
// supplier's state is not registered).
TEST_F(Documento, TheClosesMessagesAfterTheCommitAppearOnce)
{
    // the NF-e as the firm registers it: an electronic model, its key checked by the state's code
    tests::adminExec(QStringLiteral(
        "UPDATE norva_fis.modelo_documento_efd SET eletronico = 1 WHERE codigo = '55';"));
    struct Case
    {
        const char *name;
        const char *estado;
        ui::MessageKind tipo;
        QString mensagem, desfecho;
    } cases[] = {
        {"a key divergence",
         "INSERT INTO norva_mat.estado (uf, codigo_orgao_sefaz) VALUES ('SP', 35)",
         ui::MessageKind::Warning,
         QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: \r\n   "
                        "Série inválida\r\nPor Favor Corrija a Informação e Tente Novamente!"),
         QStringLiteral("Information: Documento 7890 - Dados Importados com sucesso.")},
        {"a state not registered", "SELECT 1", ui::MessageKind::Warning,
         QStringLiteral(
             "Estado (SP) Informado no Cadastro do fornecedor, Não Informado no Cadastro "
             "de Estado, Por Favor Verifique o Cadastro!"),
         QStringLiteral("Warning: Documento 7890 - Importado com inconsistências!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("TRUNCATE norva_mat.nota_entrada CASCADE; DELETE FROM "
                                        "norva_fin.titulo_pagar WHERE codigo_fornecedor = 920; "
                                        "DELETE FROM norva_mat.estado WHERE uf = 'SP'; ") +
                         QLatin1String(c.estado));
        const size_t antes = dialogs().shown().size();
        dialogs().expectMessage(c.tipo, ui::ModalResult::Ok, c.mensagem);
        const bool sucesso = c.desfecho.startsWith(u'I');
        dialogs().expectMessage(sucesso ? ui::MessageKind::Information : ui::MessageKind::Warning,
                                ui::ModalResult::Ok,
                                c.desfecho.mid(c.desfecho.indexOf(QLatin1String(": ")) + 2));
        importa(
            amostra({{QStringLiteral("<serie>1</serie>"), QStringLiteral("<serie>2</serie>")}}));
        dialogs().verifyAllShown();
        const QStringList todos = dialogs().texts();
        EXPECT_EQ(todos.mid(int(antes)),
                  (QStringList{(c.tipo == ui::MessageKind::Warning ? QStringLiteral("Warning: ")
                                                                   : QStringLiteral("Error: ")) +
                                   c.mensagem,
                               c.desfecho}));
        EXPECT_EQ(gravado(), QStringLiteral("item 3101 80.00/0.00;item 3102 53.34/6.40;nota 7890 "
                                            "133.34/16.00;titulo 7890-1;titulo 7890-2"));
    }
}

} // namespace
} // namespace savetest
