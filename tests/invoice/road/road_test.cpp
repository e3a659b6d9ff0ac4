// The road of one document on the demo database, as its user (the demo login, with a newcomer's
// rights) walks it through the screens of each generation: the browse as the host opens it, "Novo",
// the header typed, two items typed in the item editor, "&Grava", the document found again in the
// list, and its page on the dot-matrix form against its golden file; on the unified header also
// the reopen, a payable title added in the title editor and the close. Controls are found by their
// captions, typed into and clicked; every write is read back from the database on a session of
// its own.
#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/printing/printexports.h>
#include <payables/titulopagarfactory.h>

#include <platform/db/database.h>
#include <platform/dotmatrix/printer.h>
#include <platform/ui/form.h>
#include <platform/ui/toolbar.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace ui::test;

/// A caption as the user reads it: without its mnemonic mark.
QString readable(QString text)
{
    return text.remove(u'&').trimmed();
}

[[noreturn]] void missing(const std::string &what)
{
    ADD_FAILURE() << what;
    throw MissingComponent(what);
}

/// The window the user works in now: the active modal form, else the active window.
QWidget *screen()
{
    QWidget *w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (!w)
        missing("no window is active");
    return w;
}

bool onToolBar(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<ui::ToolBar *>(p))
            return true;
    return false;
}

/// The one visible button under root showing caption (on the window's tool bar only, when
/// toolBar: the same command may be offered beside its list too).
QAbstractButton *button(QWidget *root, const QString &caption, bool toolBar = false)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && readable(b->text()) == caption && (!toolBar || onToolBar(b)))
            found << b;
    if (found.size() != 1)
        missing("button \"" + caption.toStdString() + "\" in " + root->objectName().toStdString() +
                ": " + std::to_string(found.size()));
    return found.first();
}

/// The tool bar's button of that caption.
QAbstractButton *command(QWidget *window, const QString &caption)
{
    return button(window, caption, true);
}

/// Types text over what the field of caption shows and leaves it with Tab.
void typeField(QWidget *root, const QString &caption, const QString &text)
{
    QWidget *w = fieldByCaption(root, caption);
    EXPECT_TRUE(w->isEnabled()) << caption.toStdString();
    retype(w, text);
    pressKey(w, Qt::Key_Tab);
}

/// The one visible button of that caption under root outside the group box of that title (the
/// same caption serves the group's rows and another list beside it).
QAbstractButton *buttonOutside(QWidget *root, const QString &caption, const QString &group)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || readable(b->text()) != caption)
            continue;
        bool inside = false;
        for (QWidget *p = b->parentWidget(); p && p != root; p = p->parentWidget())
            if (auto *g = qobject_cast<QGroupBox *>(p); g && readable(g->title()) == group)
                inside = true;
        if (!inside)
            found << b;
    }
    if (found.size() != 1)
        missing("button \"" + caption.toStdString() + "\" outside \"" + group.toStdString() +
                "\": " + std::to_string(found.size()));
    return found.first();
}

/// A click on the visible tab of that caption under root; its page.
QWidget *clickTab(QWidget *root, const QString &caption)
{
    for (QTabBar *bar : root->findChildren<QTabBar *>()) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i)
            if (readable(bar->tabText(i)) == caption) {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
                EXPECT_EQ(bar->currentIndex(), i) << caption.toStdString();
                if (auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget()))
                    return tabs->currentWidget();
                return bar->parentWidget();
            }
    }
    missing("tab \"" + caption.toStdString() + "\"");
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<no file>");
}

class Road : public tests::OnDemoDatabase<ScreenTest>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        payables::registerTituloPagar();
        // the demo user's own session, as the host hands it over
        m_db = std::make_unique<db::Database>();
        m_db->setDatabaseName(QStringLiteral("Data_Base"));
        m_db->setParams({QStringLiteral("SERVER NAME=") + demoName(),
                         QStringLiteral("USER NAME=maria"), QStringLiteral("DEFAULT COMPANY=1")});
        m_db->afterConnect = tests::enableUserRole;
        m_db->open();
    }
    void TearDown() override
    {
        closeModalForms();
        delete m_browse;
        m_db.reset();
        ScreenTest::TearDown();
    }

    QString value(const QString &sql)
    {
        return tests::valueInOtherSession(sql, demoName()).toString();
    }

    /// The document of the number typed, as stored.
    QString documento(const QString &numero)
    {
        return value(QStringLiteral(
                         "SELECT concat_ws('|', codigo_empresa, sequencial_categoria_entrada, "
                         "codigo_fornecedor, serie, especie, data_emissao, data_entrada, "
                         "total_produtos, valor_total, situacao) FROM norva_mat.nota_entrada WHERE "
                         "codigo_fornecedor = 101 AND nota_entrada = %1")
                         .arg(numero));
    }
    QString chave(const QString &numero)
    {
        return value(QStringLiteral("SELECT sequencial_nota_entrada FROM norva_mat.nota_entrada "
                                    "WHERE codigo_fornecedor = 101 AND nota_entrada = %1")
                         .arg(numero));
    }
    QString itens(const QString &key)
    {
        return value(QStringLiteral("SELECT string_agg(concat_ws('/', codigo_material, "
                                    "codigo_almoxarifado, quantidade_conversao, "
                                    "codigo_natureza_operacao, "
                                    "codigo_unidade_medida, quantidade_und, valor_unitario_item, "
                                    "valor_mercadoria), ';' ORDER BY codigo_material) FROM "
                                    "norva_mat.item_entrada WHERE sequencial_nota_entrada = %1")
                         .arg(key));
    }
    QString titulos(const QString &key)
    {
        return value(QStringLiteral("SELECT string_agg(concat_ws('/', t.numero_titulo, "
                                    "e.codigo_especie, t.valor, t.data_vencimento, "
                                    "t.usuario_criacao), ';' ORDER BY t.sequencial_titulo_pagar) "
                                    "FROM norva_fin.titulo_pagar t JOIN norva_fin.especie_titulo e "
                                    "USING (sequencial_especie_titulo) WHERE "
                                    "t.sequencial_nota_entrada = %1")
                         .arg(key));
    }

    /// The document printed on the Nolvaria form as the host prints it (the export the
    /// configuration names, the job to a file); the page.
    QString imprime(const QString &key)
    {
        const printing::LayoutRoutine imprime =
            printing::findPrintRoutine(QStringLiteral("ex_ImpressaoNotaEntradaNolvaria"));
        if (!imprime)
            return QStringLiteral("<no layout>");
        QTemporaryDir dir;
        dotmatrix::Printer printer;
        printer.setOutputFile(dir.filePath(QStringLiteral("job.txt")));
        printer.setSetupDialog([](dotmatrix::Printer &) { return true; });
        QObject owner;
        imprime(&owner, &printer, key.toDouble());
        return readFile(dir.filePath(QStringLiteral("job.txt")));
    }

    /// The browse of that generation as the host opens it, shown.
    template <typename Browse> QWidget *abreBrowse()
    {
        m_browse = ui::createForm<Browse>(nullptr);
        showAndActivate(m_browse);
        return m_browse;
    }

    std::unique_ptr<db::Database> m_db;
    ui::Form *m_browse = nullptr;
};

/// An item typed in the item editor the header's "Adiciona" opens, and its "&Grava".
void typeItem(QWidget *header, const QString &material, const QString &quantidade,
              const QString &unitario)
{
    QWidget *itens = clickTab(header, QStringLiteral("Itens"));
    bool typed = false;
    duringModal([&] { click(button(itens, QStringLiteral("Adiciona"))); }, {[&] {
                    QWidget *f = screen();
                    ASSERT_NE(f, header->window());
                    typeField(f, QStringLiteral("Código Produto"), material);
                    typeField(f, QStringLiteral("Almoxarifado"), QStringLiteral("1"));
                    typeField(f, QStringLiteral("Quantidade Compra"), quantidade);
                    typeField(f, QStringLiteral("Valor Unitário"), unitario);
                    typeField(f, QStringLiteral("CFOP"), QStringLiteral("1556"));
                    // material for use: no credit of ICMS, IPI or PIS/COFINS
                    typeField(clickTab(f, QStringLiteral("ICMS")),
                              QStringLiteral("Sit. Tributária ICMS"), QStringLiteral("090"));
                    typeField(clickTab(f, QStringLiteral("IPI")), QStringLiteral("Sit. Tributária"),
                              QStringLiteral("49"));
                    typeField(clickTab(f, QStringLiteral("PIS/COFINS")),
                              QStringLiteral("Situação Tributária"), QStringLiteral("98"));
                    typed = true;
                    click(button(f, QStringLiteral("Grava")));
                    EXPECT_FALSE(f->isVisible()) << "the item editor stays open";
                }});
    EXPECT_TRUE(typed);
}

/// The document's balance distributed on the "Financeiro" tab: "Adiciona" of its "Distribuição
/// Financeira" group and the line as proposed saved with "&Grava" (titles wait for a complete
/// distribution while the cost system applies).
void distributeBalance(QWidget *financeiro)
{
    QGroupBox *distribuicao = nullptr;
    for (QGroupBox *g : financeiro->findChildren<QGroupBox *>())
        if (g->isVisible() && readable(g->title()) == QStringLiteral("Distribuição Financeira"))
            distribuicao = g;
    if (!distribuicao)
        return;
    bool saved = false;
    duringModal([&] { click(button(distribuicao, QStringLiteral("Adiciona"))); }, {[&] {
                    QWidget *f = screen();
                    click(button(f, QStringLiteral("Grava")));
                    saved = !f->isVisible();
                }});
    EXPECT_TRUE(saved) << "the cost-line editor stays open";
}

/// A payable title added on the "Financeiro" tab: its value and due date typed in the title
/// editor, then its "&Grava".
void typeTitle(QWidget *header, const QString &valor)
{
    QWidget *financeiro = clickTab(header, QStringLiteral("Financeiro"));
    distributeBalance(financeiro);
    bool typed = false;
    duringModal(
        [&] {
            click(buttonOutside(financeiro, QStringLiteral("Adiciona"),
                                QStringLiteral("Distribuição Financeira")));
        },
        {[&] {
            QWidget *f = screen();
            ASSERT_NE(f, header->window());
            typeField(f, QStringLiteral("Espécie"), QStringLiteral("TIT"));
            typeField(f, QStringLiteral("Vencimento"), QStringLiteral("10012027"));
            typeField(f, QStringLiteral("Valor"), valor);
            typed = true;
            click(button(f, QStringLiteral("Grava")));
            EXPECT_FALSE(f->isVisible()) << "the title editor stays open";
        }});
    EXPECT_TRUE(typed);
}

/// A click on the row of the browse's visible list that shows text in some column.
void clickRowShowing(QWidget *browse, const QString &text)
{
    for (QTableView *t : browse->findChildren<QTableView *>()) {
        if (!t->isVisible())
            continue;
        QAbstractItemModel *m = t->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (!t->isColumnHidden(c) && m->index(r, c).data().toString() == text) {
                    t->scrollTo(m->index(r, c));
                    clickCell(t, r, c);
                    return;
                }
    }
    missing("no row of the list shows \"" + text.toStdString() + "\"");
}

/// The rows of the one visible list under root as the user reads them: each row's visible
/// cells that show something, "|" between cells and ";" between rows.
QString listed(QWidget *root)
{
    QList<QTableView *> views;
    for (QTableView *t : root->findChildren<QTableView *>())
        if (t->isVisible())
            views << t;
    if (views.size() != 1)
        missing("lists under " + root->objectName().toStdString() + ": " +
                std::to_string(views.size()));
    QAbstractItemModel *m = views.first()->model();
    QStringList rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            if (!views.first()->isColumnHidden(c) && !m->index(r, c).data().toString().isEmpty())
                cells << m->index(r, c).data().toString();
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

/// The browse's tool-bar command opener clicked and the steps run in the header it opens; false
/// when they did not run to their end.
bool inHeader(QWidget *browse, const QString &opener, const std::function<void(QWidget *)> &steps)
{
    bool walked = false;
    duringModal([&] { click(command(browse, opener)); }, {[&] {
                    steps(screen());
                    walked = !::testing::Test::HasFatalFailure();
                }});
    return walked;
}

/// A new document of supplier 101 typed as its paper shows it: the fields both headers have,
/// then those of these captions in order, items of materials 6001 and 6002, then "&Grava",
/// which closes the header.
bool novoDocumento(QWidget *browse, std::vector<std::pair<const char *, const char *>> campos)
{
    campos.insert(campos.begin(), {{"Entrada", "02122026"},
                                   {"Categoria", "3"},
                                   {"Fornecedor", "101"},
                                   {"Série", "1"},
                                   {"Modelo", "01"},
                                   {"Emissão", "01122026"}});
    return inHeader(browse, QStringLiteral("Novo"), [&](QWidget *h) {
        for (const auto &[caption, text] : campos)
            typeField(h, QString::fromUtf8(caption), QString::fromUtf8(text));
        typeItem(h, QStringLiteral("6001"), QStringLiteral("4"), QStringLiteral("25,00"));
        typeItem(h, QStringLiteral("6002"), QStringLiteral("2"), QStringLiteral("36,00"));
        click(command(h, QStringLiteral("Grava")));
        EXPECT_FALSE(h->isVisible()) << screen()->objectName().toStdString();
    });
}

const QString kItens = QStringLiteral("6001/1/4.0000/1556/UN/4.0000/25.0000000000/100.00;"
                                      "6002/1/2.0000/1556/RL/2.0000/36.0000000000/72.00");

// "&Grava" of the new document runs the close, which its items matching the totals typed let
// through; found again among the closed documents it is reopened, its payable added and closed
// again, then printed.
TEST_F(Road, UnifiedHeader)
{
    const QString numero = QStringLiteral("4501");
    QWidget *browse = abreBrowse<TF_Nota_Entrada_Novo>();
    ASSERT_TRUE(novoDocumento(
        browse, {{"Número", "4501"}, {"Total Produtos", "172,00"}, {"Valor Total", "172,00"}}));
    EXPECT_EQ(dialogs().texts(), QStringList());
    const QString key = chave(numero);
    EXPECT_EQ(documento(numero),
              QStringLiteral("1|3|101|1|NFe|2026-12-01 00:00:00|2026-12-02 00:00:00|172.00|"
                             "172.00|F"));
    EXPECT_EQ(itens(key), kItens);

    click(button(browse, QStringLiteral("* Fechadas")));
    click(command(browse, QStringLiteral("Localiza")));
    clickRowShowing(browse, numero);
    ASSERT_TRUE(inHeader(browse, QStringLiteral("Altera"), [&](QWidget *h) {
        click(command(h, QStringLiteral("Reabrir Nota")));
        EXPECT_TRUE(documento(numero).endsWith(QLatin1String("|A")))
            << documento(numero).toStdString();
        typeTitle(h, QStringLiteral("172,00"));
        EXPECT_EQ(titulos(key), QStringLiteral("4501/TIT/172.00/2027-01-10 00:00:00/MARIA"));
        click(command(h, QStringLiteral("Fechar Nota")));
        EXPECT_TRUE(documento(numero).endsWith(QLatin1String("|F")))
            << documento(numero).toStdString();
        click(command(h, QStringLiteral("Sair")));
        EXPECT_FALSE(h->isVisible()) << screen()->objectName().toStdString();
    }));
    EXPECT_EQ(dialogs().texts(), QStringList());

    // its page on the dot-matrix form, and the print mark
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/road"),
                                     QStringLiteral("nolvaria_unificado"), imprime(key)));
    EXPECT_EQ(value(QStringLiteral("SELECT uso_interno FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = %1")
                        .arg(key)),
              QStringLiteral("I"));
}

// The classic header: the same document typed on its "Dados" tab, its two items in the classic
// item editor, "&Grava" (which closes it, "F"), the document opened again from the list with its
// items, and its page printed. The total follows the typed products total.
TEST_F(Road, ClassicHeader)
{
    const QString numero = QStringLiteral("4502");
    QWidget *browse = abreBrowse<TF_Nota_Entrada>();
    ASSERT_TRUE(novoDocumento(
        browse, {{"Número", "4502"}, {"Total Produtos", "172,00"}, {"Valor Total", "172,00"}}));
    EXPECT_EQ(dialogs().texts(), QStringList());
    const QString key = chave(numero);
    const QString gravado =
        QStringLiteral("1|3|101|1|NFe|2026-12-01 00:00:00|2026-12-02 00:00:00|172.00|172.00|F");
    EXPECT_EQ(documento(numero), gravado);
    EXPECT_EQ(itens(key), kItens);

    clickRowShowing(browse, numero);
    ASSERT_TRUE(inHeader(browse, QStringLiteral("Altera"), [&](QWidget *h) {
        EXPECT_EQ(listed(clickTab(h, QStringLiteral("Itens"))),
                  QStringLiteral("6001|CAIXA DE PAPELÃO 60X40X30|1|4,0000|UN|25,0000000|100,00;"
                                 "6002|FITA ADESIVA 48MMX100M|1|2,0000|RL|36,0000000|72,00"));
        click(command(h, QStringLiteral("Sair")));
        EXPECT_FALSE(h->isVisible()) << screen()->objectName().toStdString();
    }));
    EXPECT_EQ(dialogs().texts(), QStringList());
    EXPECT_EQ(documento(numero), gravado);

    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/road"),
                                     QStringLiteral("nolvaria_classico"), imprime(key)));
}

} // namespace
