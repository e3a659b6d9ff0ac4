// The payment protocol of a closed document: one block per payable title, two or three to an A4
// page by the generation, shown in the preview.

#include "protocolroom.h"

#include <framework/reports/reportframe.h>
#include <invoice/browse/headereditor.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/label.h>
#include <platform/report/report.h>
#include <platform/report/shape.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/formats.h>

#include <cmath>

namespace {

/// The title number: through the country's number mask when the title's number is all digits
/// (TITULO), else as typed (TITULO_TEXTO).
class NumeroTitulo : public report::TextPrintable
{
public:
    using TextPrintable::TextPrintable;

    // Set by `ppProtocoloBeforePrint()` before the rows print. While it is empty, `textFor()` uses
    // the typed text even when TITULO has a number.
    QString mask;

    // Looks the two columns up once per run, so `textFor()` can read each row by index.
    void prepare(const report::RenderContext &context) override
    {
        // Indexes from an earlier run are dropped first; -1 marks a column that is not there.
        m_numero = m_texto = -1;
        if (!context.dataSet || !context.dataSet->isActive())
            return;
        if (const db::Field *f = context.dataSet->findField(QStringLiteral("TITULO")))
            m_numero = f->index();
        if (const db::Field *f = context.dataSet->findField(QStringLiteral("TITULO_TEXTO")))
            m_texto = f->index();
    }

    QString textFor(const report::RenderContext &context) const override
    {
        // The index test stands first because -1 is also what `prepare()` leaves when it had no
        // open data set; the row tests after it need one.
        if (m_numero < 0 || context.row < 0 || context.row >= context.dataSet->rowCount())
            return {};
        const QVariant numero = context.dataSet->valueAt(context.row, m_numero);
        // A null TITULO is how the query says that the number is not all digits, and it sends the
        // row to the text column.
        if (!numero.isNull() && !mask.isEmpty())
            return ui::formatFloat(mask, numero.toDouble());
        return m_texto < 0 ? QString() : context.dataSet->displayTextAt(context.row, m_texto);
    }

private:
    int m_numero = -1;
    int m_texto = -1;
};

} // namespace

// The parts of the layout that the before-print events touch again: the masked numbers once per
// run, the line and the two optional groups once per row. The rest of the band is settled in
// `buildProtocolo()`.
struct header::ProtocolRoom::Protocolo
{
    report::Band *ppDetailBand1 = nullptr;
    report::Shape *ppLine1 = nullptr;
    report::DBText *notaEntrada = nullptr;
    NumeroTitulo *titulo = nullptr;
    QList<report::Printable *> vendedor;
    QList<report::Printable *> banco;
    /// The detail row the next block prints (the layout prints the rows in order).
    int linha = 0;
};

namespace {

constexpr double kLinha = 20;

/// Where the rows of one title's block stand, by how many blocks share an A4 page.
struct Geometria
{
    double margem; // of every side, in millimetres
    // In units of 96 to the inch (356 is about 94 mm). A4 less two 10 mm margins leaves 277 mm,
    // about 1047 units, for two blocks of 520. Less two margins of 6.35 mm it leaves about 1074,
    // for three of 356. The slack is only 6 or 7 units, so a slightly higher band costs a block
    // per page.
    double bloco;  // the band's height
    double titulo; // the title's height
    // Offsets from the top of the band, except `linhaFornecedor`, the step between supplier lines,
    // and the two heights `alturaMemo` and `alturaAssinaturas`. `kDuas` and `kTres` fill the
    // struct by position, so a field added or moved here must be added or moved in both.
    double vencimento, cnpj, fornecedor, linhaFornecedor, emissao, numero, nota, categoria, boleto,
        vendedor, banco, observacoes, memo, alturaMemo, assinaturas, alturaAssinaturas, corte;
};

// Two blocks fill the page inside 10 mm margins.
constexpr Geometria kDuas{10,  520, 26,  36,  66,  86,  20, 176, 196, 222,
                          242, 262, 288, 308, 334, 354, 48, 412, 80,  504};
// Three blocks of about 94 mm inside 6.35 mm margins: rows closer, memo and signatures lower.
constexpr Geometria kTres{6.35, 356, 22,  24,  44,  61,  17, 132, 149, 168,
                          185,  202, 220, 237, 256, 271, 30, 304, 40,  346};

report::Label *rotulo(report::Band *band, const char *name, const QString &caption, double left,
                      double top, double width)
{
    auto *l = new report::Label(band, QString::fromLatin1(name), caption);
    l->setBounds(left, top, width, kLinha);
    l->setFontBold(true);
    return l;
}

// The column name also serves as the component's name.
report::DBText *dado(report::Band *band, const char *field, double left, double top, double width,
                     const QString &mask = {})
{
    auto *t = new report::DBText(band, QString::fromLatin1(field));
    t->setDataField(QString::fromLatin1(field));
    t->setBounds(left, top, width, kLinha);
    t->setMask(mask);
    return t;
}

} // namespace

// Runs once, and the layout is then reused by later prints. The policy's choices are therefore
// fixed at the first print, and whatever depends on the company or the row belongs in the
// before-print events.
void header::ProtocolRoom::buildProtocolo()
{
    m_protocolo = std::make_shared<Protocolo>();
    Protocolo &p = *m_protocolo;
    // Only a policy value of 3 selects the tight layout; any other value prints two blocks.
    const Geometria &g = policy().protocolBlocksPerPage() == 3 ? kTres : kDuas;
    // code and name in one text, or apart
    const bool texto = policy().protocolPartyAsText();
    ppProtocolo = new report::Report(headerForm(), QStringLiteral("ppProtocolo"));
    ppProtocolo->setOrientation(report::Orientation::Portrait);
    report::PageFrame &frame = ppProtocolo->frame();
    frame.leftMargin = frame.topMargin = frame.rightMargin = frame.bottomMargin = g.margem;
    ppProtocolo->setDataSet(Q_Protocolo);
    ppProtocolo->setPrintIfEmpty(false);
    ppProtocolo->setReportTitle(QStringLiteral("Protocolo de Pagamento"));
    ppProtocolo->beforePrint = [this](report::Report &, bool &) { ppProtocoloBeforePrint(); };

    auto *b =
        new report::Band(ppProtocolo, report::BandKind::Detail, QStringLiteral("ppDetailBand1"));
    p.ppDetailBand1 = b;
    b->setHeight(g.bloco);
    b->beforePrint = [this](report::Band &, bool &print) { ppDetailBand1BeforePrint(print); };
    const QString data = QStringLiteral("dd/mm/yyyy");
    const QString valor = QStringLiteral("#,##0.00");

    auto *titulo = new report::Label(b, QStringLiteral("ppLabelTitulo"),
                                     QStringLiteral("Protocolo de Pagamento"));
    titulo->setBounds(0, 0, b->width(), g.titulo);
    titulo->setAlignment(Qt::AlignHCenter);
    titulo->setFontSize(14);
    titulo->setFontBold(true);

    rotulo(b, "ppLabelVencimento", QStringLiteral("Vencimento:"), 0, g.vencimento, 90);
    dado(b, "DATA_VENCIMENTO", 92, g.vencimento, 100, data);
    rotulo(b, "ppLabelChave", QStringLiteral("Chave:"), 240, g.vencimento, 50);
    dado(b, "CHAVE", 292, g.vencimento, 120);
    auto *v = dado(b, "VALOR", 520, g.vencimento, b->width() - 520, valor);
    v->setAlignment(Qt::AlignRight);
    v->setFontBold(true);

    rotulo(b, "ppLabelCNPJ", QStringLiteral("CNPJ:"), 0, g.cnpj, 90);
    dado(b, "CNPJ", 92, g.cnpj, 200);
    rotulo(b, "ppLabelFornecedor", QStringLiteral("Fornecedor:"), 0, g.fornecedor, 90);
    // The two forms read different columns, so `Q_Protocolo` must deliver the set that matches the
    // policy: RAZAO_SOCIAL_FORNECEDOR, ENDERECO_FORNECEDOR1/2 and CATEGORIA_NOTA, or the separate
    // codes, names and ENDERECO1/2.
    if (texto) {
        dado(b, "RAZAO_SOCIAL_FORNECEDOR", 92, g.fornecedor, b->width() - 92);
    } else {
        dado(b, "CODIGO_FORNECEDOR", 92, g.fornecedor, 60);
        dado(b, "RAZAO_SOCIAL", 156, g.fornecedor, b->width() - 156);
    }
    // Aligns the lines below with the supplier's name, which starts at 156 when a code box stands
    // before it (92 + 60 wide + 4 gap).
    const double nomes = texto ? 92 : 156;
    const char *const linhas[] = {"NOME_FANTASIA", texto ? "ENDERECO_FORNECEDOR1" : "ENDERECO1",
                                  texto ? "ENDERECO_FORNECEDOR2" : "ENDERECO2"};
    // Three lines, one step apart, under the supplier's row. With two blocks they stand at 106,
    // 126 and 146, and the last ends at 166, above the emission row at 176.
    for (int i = 0; i < 3; ++i)
        dado(b, linhas[i], nomes, g.fornecedor + (i + 1) * g.linhaFornecedor, b->width() - nomes);

    rotulo(b, "ppLabelEmissao", QStringLiteral("Emissão:"), 0, g.emissao, 90);
    dado(b, "DATA_EMISSAO", 92, g.emissao, 100, data);
    rotulo(b, "ppLabelEmpresa", QStringLiteral("Empresa:"), 200, g.emissao, 70);
    dado(b, "CODIGO_EMPRESA", 272, g.emissao, 50);
    rotulo(b, "ppLabelEmpresaLocal", QStringLiteral("Empresa Local"), 330, g.emissao, 110);
    dado(b, "CODIGO_EMPRESA_LOCAL", 442, g.emissao, 50);
    rotulo(b, "ppLabelBanco", QStringLiteral("Banco:"), 520, g.emissao, 50);
    dado(b, "CODIGO_BANCO", 572, g.emissao, 60);

    // Not made with `dado()`, because the number comes from one of two columns depending on the
    // row.
    p.titulo = new NumeroTitulo(b, QStringLiteral("ppDBTextTitulo"));
    p.titulo->setBounds(92, g.numero, 200, kLinha);
    p.titulo->setFontBold(true);
    dado(b, "ESPECIE_TITULO", 300, g.numero, 250);
    dado(b, "CODIGO_ESPECIE", 560, g.numero, 60);

    rotulo(b, "ppLabelNotaEntrada", QStringLiteral("Nota Entrada:"), 0, g.nota, 90);
    dado(b, "ESPECIE", 92, g.nota, 50);
    p.notaEntrada = dado(b, "NOTA_ENTRADA", 146, g.nota, 150);
    rotulo(b, "ppLabelDataEntrada", QStringLiteral("Data Entrada:"), 330, g.nota, 100);
    dado(b, "DATA_ENTRADA", 432, g.nota, 100, data);
    rotulo(b, "ppLabelCategoria", QStringLiteral("Categoria:"), 0, g.categoria, 90);
    if (texto) {
        dado(b, "CATEGORIA_NOTA", 92, g.categoria, 234);
    } else {
        dado(b, "SEQUENCIAL_CATEGORIA_ENTRADA", 92, g.categoria, 50);
        dado(b, "CATEGORIA", 146, g.categoria, 180);
    }
    rotulo(b, "ppLabelValorNota", QStringLiteral("Valor Nota:"), 330, g.categoria, 100);
    dado(b, "VALOR_TOTAL", 432, g.categoria, 100, valor);
    rotulo(b, "ppLabelBoleto", QStringLiteral("Número Boleto:"), 0, g.boleto, 110);
    dado(b, "NUMERO_TITULO_BANCO", 112, g.boleto, 250);

    // Captions are kept in the list along with the values, so that an empty group leaves no lone
    // caption on the paper.
    p.vendedor << rotulo(b, "ppLabelVendedor", QStringLiteral("Vendedor:"), 0, g.vendedor, 90)
               << dado(b, "NOME_VENDEDOR_FAV", 92, g.vendedor, b->width() - 92);
    p.banco << rotulo(b, "ppLabelBancoFav", QStringLiteral("Banco:"), 0, g.banco, 50)
            << dado(b, "BANCO_FAV", 52, g.banco, 250)
            << rotulo(b, "ppLabelAgencia", QStringLiteral("Agência:"), 310, g.banco, 60)
            << dado(b, "AGENCIA_FAV", 372, g.banco, 60)
            << rotulo(b, "ppLabelDigitoAgencia", QStringLiteral("Dígito:"), 436, g.banco, 50)
            << dado(b, "DIGITO_AGENCIA_FAV", 488, g.banco, 20)
            << rotulo(b, "ppLabelConta", QStringLiteral("Conta:"), 512, g.banco, 50)
            << dado(b, "CONTA_FAV", 564, g.banco, 80)
            << rotulo(b, "ppLabelDigitoConta", QStringLiteral("Dígito:"), 648, g.banco, 50)
            << dado(b, "DIGITO_CONTA_FAV", 700, g.banco, b->width() - 700);

    rotulo(b, "ppLabelObservacoes", QStringLiteral("Observações"), 0, g.observacoes, 120);
    auto *obs = dado(b, "OBSERVACAO", 0, g.memo, b->width());
    obs->setHeight(g.alturaMemo); // fixed: the blocks keep their number to a page
    obs->setWordWrap(true);

    // Three boxes with two gaps of 14 between them. A band 700 wide gives boxes of 224 at 0, 238
    // and 476, the last ending exactly at 700.
    const double caixa = (b->width() - 2 * 14) / 3;
    const char *const assinaturas[][2] = {
        {"ppShapeAutorizacao", "Autorização"},
        {"ppShapeConferencia", "Conferência"},
        {"ppShapeRecepcao", "Recepção"},
    };
    for (int i = 0; i < 3; ++i) {
        const double left = i * (caixa + 14);
        auto *r = new report::Shape(b, QString::fromLatin1(assinaturas[i][0]),
                                    report::ShapeKind::Rectangle);
        r->setBounds(left, g.assinaturas, caixa, g.alturaAssinaturas);
        auto *l = new report::Label(b, QStringLiteral("ppLabel%1").arg(i + 1),
                                    QString::fromUtf8(assinaturas[i][1]));
        // The caption sits inside the foot of the box, 2 units above its lower edge, and leaves
        // the space over it for the signature.
        l->setBounds(left, g.assinaturas + g.alturaAssinaturas - 22, caixa, kLinha);
        l->setAlignment(Qt::AlignHCenter);
    }
    p.ppLine1 = new report::Shape(b, QStringLiteral("ppLine1"), report::ShapeKind::HorizontalLine);
    p.ppLine1->setBounds(0, g.corte, b->width(), 8);
}

// Runs at the start of each print, because the layout outlives the document it was built for.
void header::ProtocolRoom::ppProtocoloBeforePrint()
{
    // Without the reset, the counter would carry on from the previous print and blocks would take
    // the wrong row's state.
    m_protocolo->linha = 0;
    db::Query *config = configNorva();
    if (!config->isActive())
        config->open();
    if (config->isEmpty())
        return;
    const db::Field *pais = config->findField(QStringLiteral("CODIGO_PAIS_EMPRESA"));
    // Both branches set both masks, since values from an earlier print would otherwise remain. A
    // missing country column takes the plain branch.
    if (pais && pais->asInteger() == 5860) {
        m_protocolo->notaEntrada->setMask(QStringLiteral("000-###-#######;0;_"));
        m_protocolo->titulo->mask = QStringLiteral("000-###-#######-#;0;");
    } else {
        m_protocolo->notaEntrada->setMask({});
        m_protocolo->titulo->mask = QStringLiteral("#;0;");
    }
}

// The print flag is left alone, so no title's block is suppressed; only parts inside it are
// switched on or off.
void header::ProtocolRoom::ppDetailBand1BeforePrint(bool &)
{
    Protocolo &p = *m_protocolo;
    // modulo: a layout that counts pages first runs the rows twice
    const int linha = p.linha++ % std::max(1, Q_Protocolo->rowCount());
    // The band is fixed in height, so the blocks of a page are known from the row: the last of
    // a page goes without the line.
    const int porPagina = std::max(1, int(std::floor(ppProtocolo->frame().contentRect().height() /
                                                     p.ppDetailBand1->height())));
    // With three blocks to a page, rows 0 and 1 get the line, row 2 does not, and row 3 starts
    // over. The document's last block keeps its line unless it is also the last of a page.
    p.ppLine1->setEnabled(linha % porPagina + 1 != porPagina);
    // Reads the cell by row number instead of relying on the query's current record. A column the
    // query lacks counts as empty.
    const auto preenchido = [&](const char *field) {
        const db::Field *f = Q_Protocolo->findField(QString::fromLatin1(field));
        return f && !Q_Protocolo->valueAt(linha, f->index()).toString().isEmpty();
    };
    const bool vendedor = preenchido("NOME_VENDEDOR_FAV");
    // Set in both directions, because the same components print the next row, which may have a
    // seller again.
    for (report::Printable *x : p.vendedor)
        x->setEnabled(vendedor);
    // The bank name alone decides for the whole group: agency and account are hidden with it even
    // if they hold values.
    const bool banco = preenchido("BANCO_FAV");
    for (report::Printable *x : p.banco)
        x->setEnabled(banco);
}

// Loads the titles of the current document, builds the layout if this is the first print, and
// previews it.
void header::ProtocolRoom::btnProtocoloClick()
{
    // Closed first so that the new key takes effect: the open below then reads this document's
    // titles, not rows left from another.
    Q_Protocolo->close();
    Q_Protocolo->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(campo("SEQUENCIAL_NOTA_ENTRADA").value());
    Q_Protocolo->open();
    if (Q_Protocolo->isEmpty()) {
        Q_Protocolo->close();
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Não existe Protocolo a ser impresso!"),
                              ui::Buttons::Ok);
        return;
    }
    // Reached only when there is something to print, so an empty document never causes the layout
    // to be built.
    if (!ppProtocolo)
        buildProtocolo();
    // The report reads its rows from `Q_Protocolo`, so the query stays open until the preview
    // returns. On a failure it is closed here and the exception goes on to the caller.
    try {
        framework::showPreview(ppProtocolo);
    } catch (...) {
        Q_Protocolo->close();
        throw;
    }
    Q_Protocolo->close();
}
