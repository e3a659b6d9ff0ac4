// The attachments tab of the unified header driven through its buttons, the attachment editor and
// the "Arquivo" link: the list of the document's own files and its titles', the buttons a title
// file locks, a chosen file written into the row inside the editor's save (the size limit and a
// failing write roll the save back), and a stored file opened from the private folder by its type
// (the desktop is a tests::RecordingDesktop).
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid5.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/anexoeditor.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/os/privatefiles.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/os_recordingdesktop.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1's own files (8701 to 8707, named as users stored them) and the file 8721 of its
// title 8711 (number "8711").
const char *const kAnexos = R"SQL(
DELETE FROM norva_mat.nota_entrada_anexos;
DELETE FROM norva_fin.titulo_pagar_anexos;
DELETE FROM norva_mat.vencimentos_nota;
DELETE FROM norva_pec.acerto_forma_pagamento;
DELETE FROM norva_pec.acerto_nota_fiscal;
DELETE FROM norva_pec.acerto;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 8711 AND 8719;
INSERT INTO norva_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada,
       descricao, nome_arquivo, arquivo)
VALUES (8701, 1, 'Nota fiscal', 'nota.pdf', '%PDF-1.4 nota'),
       (8702, 1, 'Planilha', 'C:\temp\x\planilha.xlsx', 'PK planilha'),
       (8703, 1, 'Relatório', '../../etc/.cache/relatorio.xml', '<relatorio/>'),
       (8704, 1, 'Configuração', '.bashrc', 'alias ll=ls'),
       (8705, 1, 'Programa', 'instalador.exe', 'MZ programa'),
       (8706, 1, 'Texto que é script', 'leia.txt', '#!/bin/sh
rm -rf ~'),
       (8707, 1, 'Compactado', 'dados.zip', 'PK dados');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,
       codigo_empresa, numero_titulo, valor)
VALUES (8711, 1, 1, '8711', 100);
INSERT INTO norva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar,
       descricao, nome_arquivo, arquivo)
VALUES (8721, 8711, 'Boleto', 'boleto.png', 'PNG boleto');
)SQL";

class Anexos : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kAnexos));
    }
    void TearDown() override
    {
        // The titles and settlements stay out of the other suites' document 1.
        tests::adminExec(QString::fromUtf8(kAnexos).section(QStringLiteral("INSERT"), 0, 0));
        HeaderScreen::TearDown();
    }
    TF_DetailGrid5 *editor() { return e->subForms()->anexos()->editor(); }
    header::AnexosServices *anexos() { return e->subForms()->anexos(); }
    /// The header the case opens.
    virtual header::HeaderBase &h() { return *e; }
    /// The list as "type/origin/key" rows.
    QString listed()
    {
        QStringList rows;
        db::Query *q = h().Q_NotaEntradaAnexos;
        for (q->first(); !q->eof(); q->next())
            rows << QStringLiteral("%1/%2/%3")
                        .arg(q->fieldByName(QStringLiteral("TIPO")).asString(),
                             q->fieldByName(QStringLiteral("ORIGEM")).asString(),
                             q->fieldByName(QStringLiteral("ID_ANEXO")).asString());
        return rows.join(QLatin1Char(' '));
    }
    /// The row of key in the grid.
    int rowOf(int key)
    {
        ui::GridTableView *g = h().cxGridAnexosDBTV;
        for (int i = 0; i < g->displayedRecordCount(); ++i)
            if (g->displayedValue(g->displayedRecordIndex(i), QStringLiteral("ID_ANEXO")).toInt() ==
                key)
                return i;
        ADD_FAILURE() << "no row " << key;
        return 0;
    }
    /// Document 1's own files as "key/description/name/bytes".
    QString stored()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', id_nota_entrada_anexos, "
                         "descricao, nome_arquivo, length(arquivo)), ' ' ORDER BY 1), '') FROM "
                         "norva_mat.nota_entrada_anexos WHERE sequencial_nota_entrada = 1 AND "
                         "id_nota_entrada_anexos NOT BETWEEN 8701 AND 8707"))
            .toString();
    }
    /// A file of size bytes in the test's folder.
    QString file(const QString &name, qint64 size)
    {
        const QString path = m_folder.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return path;
    }
    QTemporaryDir m_folder;
};

// A new file: the row and the chosen file are one save; a file above the limit, a row without a
// file name or description, or a refused write of the file leave nothing stored and the editor
// open on the row.
TEST_F(Anexos, ANewFileIsOneSave)
{
    const struct
    {
        const char *name;
        const char *descricao;
        const char *nome;
        qint64 bytes;
        const char *more; // SQL of the case
        MessageKind kind;
        const char *message; // the refusal, or none: stored
    } cases[] = {
        {"a file within the limit", "Laudo", "laudo.pdf", 1000, "", MessageKind::Error, nullptr},
        {"a file above the limit", "Laudo", "grande.pdf", 1572864,
         "SET norva.anexo_tamanho_maximo = '1MB'", MessageKind::Error,
         "O arquivo escolhido.pdf tem 1,5 MB, acima do limite de 1,0 MB para anexos."},
        {"no file name", "Laudo", "", 10, "", MessageKind::Error,
         "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique."},
        {"no description", "", "laudo.pdf", 10, "", MessageKind::Error,
         "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor "
         "verifique."},
        {"the file's write refused", "Laudo", "laudo.pdf", 10, "", MessageKind::Error,
         "Arquivo recusado"},
    };
    const QString falhaArquivo = QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_falha_arquivo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'Arquivo recusado';
END
$$;
CREATE TRIGGER teste_falha_arquivo BEFORE UPDATE OF arquivo ON norva_mat.nota_entrada_anexos
    FOR EACH ROW EXECUTE FUNCTION norva.teste_falha_arquivo();
)SQL");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const bool falha = QLatin1String(c.name) == QLatin1String("the file's write refused");
        tests::adminExec(QString::fromUtf8(kAnexos) +
                         QStringLiteral("DROP TRIGGER IF EXISTS teste_falha_arquivo ON "
                                        "norva_mat.nota_entrada_anexos;") +
                         (falha ? falhaArquivo : QString()));
        listCompany(1);
        const QString caminho = file(QStringLiteral("escolhido.pdf"), c.bytes);
        alter(1, {[this] { clickTab(e->tabAnexos); }},
              {[this] { click(e->B_AdicionaAnexos); },
               [&] {
                   ASSERT_TRUE(editor()->isShowingModal());
                   if (*c.more)
                       e->Q_NotaEntradaAnexos->database().exec(QString::fromUtf8(c.more));
                   e->Q_NotaEntradaAnexos->fieldByName(QStringLiteral("DESCRICAO"))
                       .setValue(QString::fromUtf8(c.descricao));
                   e->Q_NotaEntradaAnexos->fieldByName(QStringLiteral("NOME_ARQUIVO"))
                       .setValue(QString::fromUtf8(c.nome));
                   anexos()->arquivoAnexado = caminho;
                   if (c.message)
                       dialogs().expectMessage(c.kind, ModalResult::Ok,
                                               QString::fromUtf8(c.message));
                   click(editor()->B_Grava);
                   dialogs().verifyAllShown();
                   if (!c.message) {
                       EXPECT_TRUE(anexos()->arquivoAnexado.isEmpty());
                       return;
                   }
                   EXPECT_TRUE(editor()->isShowingModal());
                   EXPECT_EQ(stored(), QString());
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor()->B_Sair);
               },
               [&] {
                   EXPECT_FALSE(editor()->isShowingModal());
                   if (*c.more)
                       e->Q_NotaEntradaAnexos->database().exec(
                           QStringLiteral("RESET norva.anexo_tamanho_maximo"));
               }});
        EXPECT_EQ(stored().section(QLatin1Char('/'), 1, -1),
                  c.message ? QString() : QStringLiteral("Laudo/laudo.pdf/1000"));
    }
    tests::adminExec(QStringLiteral(
        "DROP TRIGGER IF EXISTS teste_falha_arquivo ON norva_mat.nota_entrada_anexos"));
}

// The attachment editor of either header, as the user works it: the file chosen through its
// button (the name shown, the bytes stored with the row), "&Novo" storing the first file and
// starting the next without one, and a change without a new file keeping the stored bytes.
class AnexosOf : public Anexos, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    header::HeaderBase &h() override
    {
        if (GetParam() == browse::Generation::Classic)
            return *classic;
        return *e;
    }
    subforms::AnexoEditor *anexoEditor()
    {
        return dynamic_cast<subforms::AnexoEditor *>(h().subForms()->anexos());
    }
    /// Document 1's attachments but the fixture's, as "description/name/bytes".
    QString mine()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(concat_ws('/', descricao, nome_arquivo, "
                         "length(arquivo)), ' ' ORDER BY descricao), '') FROM "
                         "norva_mat.nota_entrada_anexos WHERE sequencial_nota_entrada = 1 AND "
                         "id_nota_entrada_anexos NOT BETWEEN 8702 AND 8707"))
            .toString();
    }
    void chooseAndDescribe(const QString &path, const QString &descricao)
    {
        subforms::AnexoEditor *a = anexoEditor();
        dialogs().expectOpenFile(path);
        click(a->B_Anexo);
        dialogs().verifyAllShown();
        EXPECT_EQ(a->edtArquivo->text(), QFileInfo(path).fileName());
        typeInto(a->edtDescricao, descricao);
    }
};

TEST_P(AnexosOf, TheEditorsFileChoiceStoredWithTheRow)
{
    const QString primeiro = file(QStringLiteral("primeiro.pdf"), 300);
    const QString segundo = file(QStringLiteral("segundo.pdf"), 40);
    listCompany(1, GetParam());
    alter(
        1, {[this] { clickTab(h().tabAnexos); }},
        {[this] { click(h().B_AdicionaAnexos); },
         [&] {
             subforms::AnexoEditor *a = anexoEditor();
             ASSERT_TRUE(a->isShowingModal());
             ui::test::expectLaidOut(a, a->objectName());
             EXPECT_TRUE(a->edtArquivo->isReadOnly());
             chooseAndDescribe(primeiro, QStringLiteral("Primeiro"));
             click(a->B_Novo);
             EXPECT_TRUE(a->arquivoAnexado.isEmpty()) << "the next row starts without a file";
             EXPECT_EQ(mine(), QStringLiteral("Nota fiscal/nota.pdf/13 Primeiro/primeiro.pdf/300"));
             chooseAndDescribe(segundo, QStringLiteral("Segundo"));
             click(a->B_Grava);
         },
         [&] {
             EXPECT_EQ(mine(), QStringLiteral("Nota fiscal/nota.pdf/13 Primeiro/primeiro.pdf/300 "
                                              "Segundo/segundo.pdf/40"));
             ASSERT_TRUE(h().Q_NotaEntradaAnexos->locate(QStringLiteral("ID_ANEXO"), 8701.0));
             click(h().B_ModificaAnexos);
         },
         [&] {
             subforms::AnexoEditor *a = anexoEditor();
             ASSERT_TRUE(a->isShowingModal());
             retype(a->edtDescricao, QStringLiteral("Nota fiscal do frete"));
             click(a->B_Grava);
         },
         [&] {
             EXPECT_EQ(mine(), QStringLiteral("Nota fiscal do frete/nota.pdf/13 "
                                              "Primeiro/primeiro.pdf/300 Segundo/segundo.pdf/40"));
         }});
}

// A file chosen in an edit the user leaves without saving is forgotten: the next save of another
// row through the editor keeps that row's stored bytes.
TEST_P(AnexosOf, ACancelledEditForgetsTheChosenFile)
{
    const QString escolhido = file(QStringLiteral("esquecido.pdf"), 300);
    listCompany(1, GetParam());
    alter(1, {[this] { clickTab(h().tabAnexos); }},
          {[this] { click(h().B_AdicionaAnexos); },
           [&] {
               ASSERT_TRUE(anexoEditor()->isShowingModal());
               chooseAndDescribe(escolhido, QStringLiteral("Esquecido"));
               dialogs().expectMessage(
                   MessageKind::Confirmation, ModalResult::No,
                   QStringLiteral("Dados alterados. Deseja gravar o registro?"));
               click(anexoEditor()->B_Sair);
           },
           [&] {
               EXPECT_FALSE(anexoEditor()->isShowingModal());
               EXPECT_EQ(mine(), QStringLiteral("Nota fiscal/nota.pdf/13"));
               ASSERT_TRUE(h().Q_NotaEntradaAnexos->locate(QStringLiteral("ID_ANEXO"), 8701.0));
               click(h().B_ModificaAnexos);
           },
           [&] {
               subforms::AnexoEditor *a = anexoEditor();
               ASSERT_TRUE(a->isShowingModal());
               retype(a->edtDescricao, QStringLiteral("Nota fiscal revista"));
               click(a->B_Grava);
           },
           [&] { EXPECT_EQ(mine(), QStringLiteral("Nota fiscal revista/nota.pdf/13")); }});
}

// A chosen file above the deployment's limit is refused by its size with the editor's whole
// save: a new row is not stored, a stored row keeps its description and bytes, and the editor
// stays open on the row.
TEST_P(AnexosOf, AFileAboveTheLimitRollsTheSaveBack)
{
    const QString grande = file(QStringLiteral("grande.pdf"), 1572864);
    const struct
    {
        const char *name;
        bool novo; // "Adiciona", else "Modifica" on 8701
    } cases[] = {{"a new row", true}, {"the stored row", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kAnexos));
        listCompany(1, GetParam());
        alter(1, {[this] { clickTab(h().tabAnexos); }},
              {[&] {
                   if (c.novo) {
                       click(h().B_AdicionaAnexos);
                       return;
                   }
                   ASSERT_TRUE(h().Q_NotaEntradaAnexos->locate(QStringLiteral("ID_ANEXO"), 8701.0));
                   click(h().B_ModificaAnexos);
               },
               [&] {
                   subforms::AnexoEditor *a = anexoEditor();
                   ASSERT_TRUE(a->isShowingModal());
                   db::Database &base = h().Q_NotaEntradaAnexos->database();
                   base.exec(QStringLiteral("SET norva.anexo_tamanho_maximo = '1MB'"));
                   dialogs().expectOpenFile(grande);
                   click(a->B_Anexo);
                   retype(a->edtDescricao, QStringLiteral("Grande demais"));
                   dialogs().expectMessage(
                       MessageKind::Error, ModalResult::Ok,
                       QStringLiteral("O arquivo grande.pdf tem 1,5 MB, acima do limite de 1,0 "
                                      "MB para anexos."));
                   click(a->B_Grava);
                   dialogs().verifyAllShown();
                   base.exec(QStringLiteral("RESET norva.anexo_tamanho_maximo"));
                   EXPECT_TRUE(a->isShowingModal());
                   EXPECT_EQ(mine(), QStringLiteral("Nota fiscal/nota.pdf/13"));
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(a->B_Sair);
               },
               [&] { EXPECT_FALSE(anexoEditor()->isShowingModal()); }});
        EXPECT_EQ(mine(), QStringLiteral("Nota fiscal/nota.pdf/13"));
    }
}

// The document's own files first, then the files of the titles it is paid by: its own titles
// while it has no instalment links (unless a title pays a livestock settlement), the titles of
// its instalment links, and the titles paying a settlement of the document.
TEST_P(AnexosOf, OwnAndTitleFiles)
{
    const char *const acerto =
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, "
        "codigo_empresa, numero_titulo, valor) VALUES (8712, 1, 1, '8712', 50), (8713, 4, 1, "
        "'8713', 50);"
        "INSERT INTO norva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, "
        "sequencial_titulo_pagar, descricao, nome_arquivo) VALUES (8722, 8712, 'A', 'a.pdf'), "
        "(8723, 8713, 'B', 'b.pdf');"
        "INSERT INTO norva_pec.acerto (id_acerto, data) VALUES (8731, current_date), (8732, "
        "current_date);"
        "INSERT INTO norva_pec.acerto_nota_fiscal VALUES (8741, 8731, 4), (8742, 8732, 1);"
        "INSERT INTO norva_pec.acerto_forma_pagamento VALUES (8751, 8731, 8712), (8752, 8732, "
        "8713);";
    const struct
    {
        const char *name;
        const char *more;
        const char *titles;
    } cases[] = {
        {"its own title", "", "T/Título - 8711/8721"},
        {"a title paying another document's settlement, one paying the document's", acerto,
         "T/Título - 8711/8721 T/Título - 8713/8723"},
        {"instalment links",
         "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, "
         "codigo_empresa, numero_titulo, valor) VALUES (8714, 4, 1, '8714', 50);"
         "INSERT INTO norva_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, "
         "sequencial_titulo_pagar, descricao, nome_arquivo) VALUES (8724, 8714, 'C', 'c.pdf');"
         "INSERT INTO norva_mat.vencimentos_nota VALUES (1, 8714, 50);",
         "T/Título - 8714/8724"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kAnexos) + QString::fromUtf8(c.more));
        listCompany(1, GetParam());
        alter(1, {[&] {
                  clickTab(h().tabAnexos);
                  EXPECT_EQ(listed(),
                            QStringLiteral("N/Nota Entrada/8701 N/Nota Entrada/8702 N/Nota "
                                           "Entrada/8703 N/Nota Entrada/8704 N/Nota Entrada/8705 "
                                           "N/Nota Entrada/8706 N/Nota Entrada/8707 ") +
                                QString::fromUtf8(c.titles));
              }});
    }
}

// A title's file is opened but neither changed nor removed from the header; the document's own
// are.
TEST_P(AnexosOf, TitleFilesLockChangeAndRemoval)
{
    listCompany(1, GetParam());
    alter(1, {[this] {
              clickTab(h().tabAnexos);
              QTableView *t = h().cxGridAnexosDBTV->tableView();
              for (const auto &[key, own] : {std::pair{8721, false}, std::pair{8701, true}}) {
                  clickCell(t, rowOf(key), 0);
                  EXPECT_EQ(h().B_ModificaAnexos->isEnabled(), own) << key;
                  EXPECT_EQ(h().B_ExcluiAnexos->isEnabled(), own) << key;
              }
          }});
}

// A stored file is written into the private folder under a unique name made from the last
// component of its stored name (leading dots dropped), readable by the user alone, and handed to
// the desktop by its type: documents at once, an unknown type after the question, programs,
// scripts and desktop entries never (nothing written).
TEST_P(AnexosOf, OpeningAStoredFile)
{
    const struct
    {
        int key;
        const char *question; // asked, answered answer, or none
        ModalResult answer;
        const char *written; // name prefix and suffix of the file handed over, or none
        const char *suffix;
        QByteArray content;
    } cases[] = {
        {8701, nullptr, ModalResult::Yes, "nota-", ".pdf", "%PDF-1.4 nota"},
        {8721, nullptr, ModalResult::Yes, "boleto-", ".png", "PNG boleto"},
        {8702, nullptr, ModalResult::Yes, "planilha-", ".xlsx", "PK planilha"},
        {8703, nullptr, ModalResult::Yes, "relatorio-", ".xml", "<relatorio/>"},
        {8704,
         "O arquivo \"bashrc\" não é de um tipo de documento conhecido. Deseja abri-lo "
         "mesmo assim?",
         ModalResult::Yes, "bashrc-", "", "alias ll=ls"},
        {8707,
         "O arquivo \"dados.zip\" não é de um tipo de documento conhecido. Deseja abri-lo "
         "mesmo assim?",
         ModalResult::No,
         nullptr,
         nullptr,
         {}},
        {8705, nullptr, ModalResult::Ok, nullptr, nullptr, {}},
        {8706, nullptr, ModalResult::Ok, nullptr, nullptr, {}},
    };
    tests::RecordingDesktopScope desktop;
    listCompany(1, GetParam());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        desktop.desktop->calls.clear();
        alter(1, {[&] {
                  clickTab(h().tabAnexos);
                  if (c.question)
                      dialogs().expectMessage(MessageKind::Confirmation, c.answer,
                                              QString::fromUtf8(c.question));
                  else if (!c.written)
                      dialogs().expectMessage(
                          MessageKind::Warning, ModalResult::Ok,
                          QStringLiteral("Este tipo de arquivo não pode ser aberto pelo sistema."));
                  clickCell(h().cxGridAnexosDBTV->tableView(), rowOf(c.key), 2);
                  dialogs().verifyAllShown();
              }});
        if (!c.written) {
            EXPECT_TRUE(desktop.desktop->calls.isEmpty());
            continue;
        }
        ASSERT_EQ(desktop.desktop->calls.size(), 1);
        const QString path = desktop.desktop->calls.first().mid(5);
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QDir(os::privateFolder()).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String(c.written)))
            << qPrintable(info.fileName());
        EXPECT_TRUE(info.fileName().endsWith(QLatin1String(c.suffix)))
            << qPrintable(info.fileName());
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                        QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  QFileDevice::Permissions());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.content);
    }
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, AnexosOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
