/*
 * Builds and shows a modal warning that names the tax families lacking an automatic rule, beside
 * the document and item data that concern them. The constructor lays out all three family groups
 * once, over two data sources that follow the caller's queries. ChamaTela then picks the visible
 * groups, turns the document's numeric codes into words and blocks until the dialog closes. Both
 * queries must stay alive as long as the form, and must stand on the wanted rows when ChamaTela is
 * called.
 */
#include "U_MsgRegraNaoLocalizada.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The constructor does not fill this pointer; whoever creates the form assigns it, and the
// destructor resets it.
TF_MsgRegraNaoLocalizada *F_MsgRegraNaoLocalizada = nullptr;

namespace items {

// A code outside the table gives an empty string instead of an error, so the dialog shows a blank
// field: 3 reads "Operador Logístico", 5 reads as nothing.
QString descricaoNatureza(int natureza)
{
    switch (natureza) {
    case 1:
        return QStringLiteral("Distribuidor");
    case 2:
        return QStringLiteral("Fabricante");
    case 3:
        return QStringLiteral("Operador Logístico");
    case 4:
        return QStringLiteral("Importador");
    default:
        return {};
    }
}

// Serves both the ICMS and the PIS/COFINS group, so a new code added here appears in both.
QString descricaoEnquadramento(int enquadramento)
{
    switch (enquadramento) {
    case 1:
        return QStringLiteral("Consumidor");
    case 2:
        return QStringLiteral("Simples Nacional");
    default:
        return {};
    }
}

} // namespace items

namespace {

/// A read-only bound edit of the given width.
ui::DBEdit *ligado(QWidget *parent, const QString &nome, db::DataSource *fonte, const char *campo,
                   int largura)
{
    auto *e = new ui::DBEdit(parent, nome);
    e->setDataSource(fonte);
    // fromLatin1 is enough because the field names passed in are plain ASCII; a name with accents
    // in UTF-8 source would be garbled.
    e->setDataField(QString::fromLatin1(campo));
    e->setReadOnly(true);
    e->setFixedWidth(largura);
    return e;
}

// Unlike ligado, this edit has no data source: it shows words computed from a code, which
// ChamaTela must set before each showing.
ui::Edit *texto(QWidget *parent, const QString &nome)
{
    auto *e = new ui::Edit(parent, nome);
    e->setReadOnly(true);
    e->setFixedWidth(160);
    return e;
}

/// Code and name side by side.
QWidget *par(QWidget *parent, QWidget *codigo, QWidget *nome)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Both widgets were created under the group box; they move to the pair's container so that
    // they are laid out and destroyed with it.
    codigo->setParent(w);
    nome->setParent(w);
    l->addWidget(codigo);
    // Stretch 1 hands spare width to the name's side; the code has no stretch.
    l->addWidget(nome, 1);
    return w;
}

// The layout is installed on the group itself, so call it once per group: a QWidget accepts a
// single layout. The larger top margin leaves room for the group's title.
QFormLayout *grupo(ui::GroupBox *g)
{
    auto *f = new QFormLayout(g);
    f->setContentsMargins(8, 16, 8, 8);
    return f;
}

} // namespace

// Keeps a reference to the document query because ChamaTela reads codes from it directly; the item
// query is reached through its data source alone. Both data sources are children of the form and
// are destroyed with it.
TF_MsgRegraNaoLocalizada::TF_MsgRegraNaoLocalizada(QWidget *owner, db::Query &documento,
                                                   db::Query &item)
    : ui::Form(owner, QStringLiteral("F_MsgRegraNaoLocalizada")), m_documento(documento),
      m_dsDocumento(new db::DataSource(this)), m_dsItem(new db::DataSource(this))
{
    setCaption(QStringLiteral("ATENÇÃO"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Connecting the sources before the edits are made lets every bound edit below attach to a
    // source that already has its data set.
    m_dsDocumento->setDataSet(&documento);
    m_dsItem->setDataSet(&item);

    auto *raiz = new QVBoxLayout(this);
    auto *aviso =
        new ui::Label(this, QStringLiteral("Label1"),
                      QStringLiteral("Não foram localizadas todas as Regras de Impostos "
                                     "necessárias para realizar a entrada desse produto."));
    aviso->setWordWrap(true);
    aviso->setFontColor(ui::clRed);
    raiz->addWidget(aviso);

    auto *gbItem =
        new ui::GroupBox(this, QStringLiteral("gbItem"), QStringLiteral(" Ítem da Nota Entrada "));
    QFormLayout *fi = grupo(gbItem);
    auto *data = new ui::DBDateEdit(gbItem, QStringLiteral("DBDateEdit1"));
    data->setDataSource(m_dsDocumento);
    data->setDataField(QStringLiteral("DATA_ENTRADA"));
    data->setReadOnly(true);
    data->setFixedWidth(100);
    fi->addRow(QStringLiteral("Data Entrada"), data);
    fi->addRow(
        QStringLiteral("Categoria"),
        par(gbItem,
            ligado(gbItem, QStringLiteral("DBEdit1"), m_dsDocumento, "SEQUENCIAL_CATEGORIA_ENTRADA",
                   60),
            ligado(gbItem, QStringLiteral("DBEdit2"), m_dsDocumento, "NOME_CATEGORIA", 300)));
    fi->addRow(QStringLiteral("Produto"),
               par(gbItem,
                   ligado(gbItem, QStringLiteral("DBEdit3"), m_dsItem, "CODIGO_MATERIAL", 60),
                   ligado(gbItem, QStringLiteral("DBEdit4"), m_dsItem, "NOME_MATERIAL", 300)));
    raiz->addWidget(gbItem);

    gbICMS = new ui::GroupBox(this, QStringLiteral("gbICMS"),
                              QStringLiteral(" Regra de ICMS não localizada "));
    QFormLayout *fc = grupo(gbICMS);
    fc->addRow(QStringLiteral("UF Origem"), ligado(gbICMS, QStringLiteral("DBEdit5"), m_dsDocumento,
                                                   "UF_CLIENTE_FORNECEDOR", 40));
    fc->addRow(QStringLiteral("UF Destino"),
               ligado(gbICMS, QStringLiteral("DBEdit8"), m_dsDocumento, "UF_EMPRESA", 40));
    fc->addRow(QStringLiteral("NCM"),
               ligado(gbICMS, QStringLiteral("DBEdit9"), m_dsItem, "CODIGO_NCM", 100));
    // Natureza and Enquadramento are kept as members, unlike the bound edits around them, because
    // ChamaTela has to write their text.
    DBEdit6 = texto(gbICMS, QStringLiteral("DBEdit6"));
    fc->addRow(QStringLiteral("Natureza"), DBEdit6);
    DBEdit7 = texto(gbICMS, QStringLiteral("DBEdit7"));
    fc->addRow(QStringLiteral("Enquadramento"), DBEdit7);
    raiz->addWidget(gbICMS);

    gbIPI = new ui::GroupBox(this, QStringLiteral("gbIPI"),
                             QStringLiteral(" Regra de IPI não localizada "));
    QFormLayout *fp = grupo(gbIPI);
    fp->addRow(QStringLiteral("NCM"),
               ligado(gbIPI, QStringLiteral("DBEdit10"), m_dsItem, "CODIGO_NCM", 100));
    fp->addRow(
        QStringLiteral("Fornecedor"),
        par(gbIPI,
            ligado(gbIPI, QStringLiteral("DBEdit11"), m_dsDocumento, "CODIGO_FORNECEDOR", 60),
            ligado(gbIPI, QStringLiteral("DBEdit12"), m_dsDocumento, "RAZAO_SOCIAL_FORNECEDOR",
                   300)));
    raiz->addWidget(gbIPI);

    gbPISCOFINS = new ui::GroupBox(this, QStringLiteral("gbPISCOFINS"),
                                   QStringLiteral(" Regra de PIS/COFINS não localizada "));
    QFormLayout *fs = grupo(gbPISCOFINS);
    fs->addRow(QStringLiteral("NCM"),
               ligado(gbPISCOFINS, QStringLiteral("DBEdit13"), m_dsItem, "CODIGO_NCM", 100));
    fs->addRow(
        QStringLiteral("Fornecedor"),
        par(gbPISCOFINS,
            ligado(gbPISCOFINS, QStringLiteral("DBEdit14"), m_dsDocumento, "CODIGO_FORNECEDOR", 60),
            ligado(gbPISCOFINS, QStringLiteral("DBEdit16"), m_dsDocumento,
                   "RAZAO_SOCIAL_FORNECEDOR", 300)));
    DBEdit15 = texto(gbPISCOFINS, QStringLiteral("DBEdit15"));
    fs->addRow(QStringLiteral("Enquadramento"), DBEdit15);
    raiz->addWidget(gbPISCOFINS);

    cxButton1 = new ui::Button(this, QStringLiteral("cxButton1"), QStringLiteral("OK"));
    // The modal result is what lets OK end the showModal call in ChamaTela; no click handler is
    // needed.
    cxButton1->setModalResult(ui::ModalResult::Ok);
    raiz->addWidget(cxButton1, 0, Qt::AlignRight);
    // the design size, whatever the groups shown: no resize
    setFixedSize(520, 560);
}

// Clears the global only when it points to this instance, so destroying a second form does not
// drop the pointer to a first one still in use.
TF_MsgRegraNaoLocalizada::~TF_MsgRegraNaoLocalizada()
{
    if (F_MsgRegraNaoLocalizada == this)
        F_MsgRegraNaoLocalizada = nullptr;
}

// Can be called repeatedly on one form. All three groups are set on each call, so nothing stays
// visible from an earlier warning: (true, false, true) shows ICMS and PIS/COFINS and hides IPI.
void TF_MsgRegraNaoLocalizada::ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS)
{
    gbICMS->setVisible(FaltaICMS);
    gbIPI->setVisible(FaltaIPI);
    gbPISCOFINS->setVisible(FaltaPISCOFINS);
    // Reads the document's current row at call time, so the words match the row that the bound
    // edits show.
    auto codigo = [this](const char *nome) {
        return m_documento.fieldByName(QString::fromLatin1(nome)).asInteger();
    };
    DBEdit6->setText(items::descricaoNatureza(codigo("NATUREZA_ESTABELECIMENTO")));
    // One framing code feeds both groups: code 2 puts "Simples Nacional" in DBEdit7 and in
    // DBEdit15, even when one of those groups is hidden.
    const QString enquadramento = items::descricaoEnquadramento(codigo("ENQUADRAMENTO"));
    DBEdit7->setText(enquadramento);
    DBEdit15->setText(enquadramento);
    // Everything above must be done first, since this call returns after the user has closed the
    // dialog.
    showModal();
}
