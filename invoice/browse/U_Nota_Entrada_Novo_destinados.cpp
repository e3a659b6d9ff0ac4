// The destined list's colours and legend, the selection, the export and the manifest history.
#include "U_HistoricoManifesto.h"
#include "U_Nota_Entrada_Novo.h"

#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcellstyle.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <shell/U_NORVA.h>

#include <memory>

namespace {

/// Which legend colours a destined row: the first rule the row matches, in the legend's order.
enum class Legenda { Nenhuma, Pendente, Manifestado, Confirmado, NaoRealizada, XmlBaixado };

// The texts the legend is chosen from, as the grid displays them. The draw handler fills this by
// position, so the order of the fields must match its initialiser.
struct Destinado
{
    QString mde, cadastrado, xml, evento, ciencia;
};

// The rules exclude one another: the first needs "Não" in mde, the next three differ by evento,
// the fifth needs the XML present, and the last needs ciencia "N" where those four need "S". For
// example, mde "Sim", xml "Não", cadastrado "Não", evento "2" and ciencia "S" give Manifestado,
// while the same row with evento "3" gives NaoRealizada.
Legenda legendaDe(const Destinado &d)
{
    // An exact, case-sensitive match against a list. The entries are read as Latin-1, so they
    // should stay plain ASCII; the comparisons with "Não" use QStringLiteral instead.
    const auto in = [](const QString &v, std::initializer_list<const char *> valores) {
        for (const char *x : valores)
            if (v == QLatin1String(x))
                return true;
        return false;
    };
    // Both texts must be exactly "Não"; a row with either one blank does not count as still
    // lacking its XML.
    const bool aindaSemXml =
        d.xml == QStringLiteral("Não") && d.cadastrado == QStringLiteral("Não");
    const bool ciente = d.ciencia == QLatin1String("S");
    const bool manifestado = in(d.mde, {"Sim", "Sim/Confirmado"});
    if (d.mde == QStringLiteral("Não") && aindaSemXml && d.ciencia == QLatin1String("N"))
        return Legenda::Pendente;
    if (d.mde == QLatin1String("Sim") && aindaSemXml && in(d.evento, {"2", "CC"}) && ciente)
        return Legenda::Manifestado;
    // Events "1" and "CO" count only with "Sim/Confirmado"; the same event on a row showing plain
    // "Sim" matches none of the rules that look at the event.
    if (d.mde == QLatin1String("Sim/Confirmado") && aindaSemXml && in(d.evento, {"1", "CO"}) &&
        ciente)
        return Legenda::Confirmado;
    if (d.mde == QLatin1String("Sim") && aindaSemXml && in(d.evento, {"3", "4", "DO", "OR"}) &&
        ciente)
        return Legenda::NaoRealizada;
    // The event plays no part once the XML is there. A row already registered fails this rule and
    // the three before it, so with ciencia "S" it ends without a legend.
    if (manifestado && d.xml == QLatin1String("Sim") && d.cadastrado == QStringLiteral("Não") &&
        ciente)
        return Legenda::XmlBaixado;
    // A manifested row whose ciencia is still "N" goes back to Pendente whatever its XML,
    // registration or event say.
    if (manifestado && d.ciencia == QLatin1String("N"))
        return Legenda::Pendente;
    return Legenda::Nenhuma;
}

// This function and the next two are the choices handed to marcaDestinados: each takes a row's
// present ticked state and returns the new one. They share one signature so that a plain function
// pointer can carry them.
bool marca(bool)
{
    return true;
}
bool desmarca(bool)
{
    return false;
}
bool inverte(bool marcada)
{
    return !marcada;
}

} // namespace

// The tab sheet and both grid views must exist before this runs, because the panel is placed on
// the first and the handlers are attached to columns of the views. A column that is not found is
// skipped, and its handler with it.
void TF_Nota_Entrada_Novo::buildDestinados()
{
    auto *painel = new ui::Panel(tsImportacaoXML, QStringLiteral("pnSelecaoDestinados"));
    painel->setAlign(ui::Align::Top);
    painel->setHeight(30);
    // The caption goes through UTF-8 because "Inverter Seleção" has accented letters; the
    // component name is plain ASCII.
    auto botao = [painel](const char *nome, const char *legenda, int esquerda, int largura) {
        auto *b = new ui::SpeedButton(painel, QLatin1String(nome), QString::fromUtf8(legenda));
        b->setBounds(esquerda, 3, largura, 24);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", "Selecionar Todos", 8, 110);
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "Desmarcar Todos", 120, 110);
    b_InverterSelecao = botao("b_InverterSelecao", "Inverter Seleção", 232, 110);
    btnExportaExcel = botao("btnExportaExcel", "Excel", 344, 60);
    btnExportaExcel->setHint(QStringLiteral("Exportar para Excel"));
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    btnExportaExcel->onClick = [this] { btnExportaExcelClick(); };

    // The colour given here is also the colour of the matching rows, since the draw handler reads
    // it back from the label. Changing it in this one place keeps legend and list in step.
    auto legenda = [painel](const char *nome, const char *texto, int cor, int esquerda,
                            int largura) {
        auto *l = new ui::Label(painel, QLatin1String(nome), QString::fromUtf8(texto));
        l->setFontColor(cor);
        l->setFontBold(true);
        l->setBounds(esquerda, 8, largura, 16);
        return l;
    };
    lbLegendaPendente = legenda("lbLegendaPendente", "Pendente", ui::clRed, 420, 60);
    lbLegendaManifestado = legenda("lbLegendaManifestado", "Manifestado", ui::clFuchsia, 484, 80);
    lbLegendaManifestadoConfirmado = legenda("lbLegendaManifestadoConfirmado",
                                             "Manifestado e Confirmado", ui::clGreen, 568, 160);
    lbLegendaManifestadoOperacaoNaoRealizada =
        legenda("lbLegendaManifestadoOperacaoNaoRealizada",
                "Manifestado - Desconhecimento ou Operação não realizada", ui::clBlack, 732, 330);
    lbLegendaXmlBaixado = legenda("lbLegendaXmlBaixado", "XML Baixado", ui::clBlue, 1066, 90);

    view_ImportacaoXml->onCustomDrawCell = [this](ui::GridTableView *, int registro,
                                                  ui::GridColumn *, ui::GridCellStyle &estilo) {
        view_ImportacaoXmlCustomDrawCell(registro, estilo);
    };
    if (ui::GridColumn *check = view_ImportacaoXml->columnByField(QStringLiteral("check")))
        check->onEditValueChanged = [this](ui::GridColumn *, int) {
            view_ImportacaoXmlCheckPropertiesEditValueChanged();
        };

    // One button editor serves the columns of both tabs, so its click handler tells the tabs apart
    // by the column clicked: ULTIMO_EVENTO of the invoice view means the invoice tab, and anything
    // else the destined list.
    cxEditRepository1ButtonItem1 = new ui::GridEditProperties(
        this, QStringLiteral("cxEditRepository1ButtonItem1"), ui::GridEditProperties::Kind::Button);
    cxEditRepository1ButtonItem1->setHint(QStringLiteral("Histórico de Manifesto"));
    cxEditRepository1ButtonItem1->onButtonClick = [this](ui::GridColumn *coluna, int) {
        cxEditRepository1ButtonItem1PropertiesButtonClick(
            coluna == view_NotasEntrada->columnByField(QStringLiteral("ULTIMO_EVENTO")));
    };
    if (ui::GridColumn *mde = view_ImportacaoXml->columnByField(QStringLiteral("MDEDESCRICAO"))) {
        mde->onGetCellHint = [this](ui::GridColumn *, int registro, QString &dica) {
            view_ImportacaoXmlMdeDescricaoGetCellHint(registro, dica);
        };
        mde->onGetProperties = [this](ui::GridColumn *, int registro,
                                      ui::GridEditProperties *&editor) {
            view_ImportacaoXmlMdeDescricaoGetProperties(registro, editor);
        };
    }
    if (ui::GridColumn *evento = view_NotasEntrada->columnByField(QStringLiteral("ULTIMO_EVENTO")))
        evento->onGetProperties = [this](ui::GridColumn *, int registro,
                                         ui::GridEditProperties *&editor) {
            view_NotasEntradaULTIMO_EVENTOGetProperties(registro, editor);
        };
}

// The style is reset to plain black first, then each condition changes only what it needs. The
// result depends on the row alone, so every cell of a row is drawn alike.
void TF_Nota_Entrada_Novo::view_ImportacaoXmlCustomDrawCell(int registro, ui::GridCellStyle &estilo)
{
    auto texto = [&](const char *campo) {
        return view_ImportacaoXml->displayedValue(registro, QLatin1String(campo)).toString();
    };
    estilo.textColor = ui::colorFromVcl(ui::clBlack);
    estilo.bold = false;
    estilo.strikeOut = false;
    // The situation is compared in upper case, so "Autorizada" passes too. Any other text, an
    // empty one included, strikes the row out and skips the legend, leaving it black.
    if (texto("SITUACAO").toUpper() != QLatin1String("AUTORIZADA")) {
        estilo.strikeOut = true;
    } else {
        const Destinado d{texto("MDe"), texto("CADASTRADO"), texto("XML"), texto("EVENTO"),
                          texto("CIENCIAOPERACAO_CONFIRMADA")};
        ui::Label *rotulo = nullptr;
        switch (legendaDe(d)) {
        case Legenda::Pendente:
            rotulo = lbLegendaPendente;
            break;
        case Legenda::Manifestado:
            rotulo = lbLegendaManifestado;
            break;
        case Legenda::Confirmado:
            rotulo = lbLegendaManifestadoConfirmado;
            break;
        case Legenda::NaoRealizada:
            rotulo = lbLegendaManifestadoOperacaoNaoRealizada;
            break;
        case Legenda::XmlBaixado:
            rotulo = lbLegendaXmlBaixado;
            break;
        case Legenda::Nenhuma:
            break;
        }
        // Without a legend the text stays black, which is also the colour of the NaoRealizada
        // label.
        if (rotulo)
            estilo.textColor = ui::colorFromVcl(rotulo->fontColor());
    }
    // This comes last so that the selection's white on navy replaces the legend colour. The
    // strike-out is kept, so an unauthorised row can still be told apart while selected.
    if (estilo.selected) {
        estilo.textColor = Qt::white;
        estilo.background = ui::colorFromVcl(ui::clNavy);
    }
}

void TF_Nota_Entrada_Novo::view_ImportacaoXmlMdeDescricaoGetCellHint(int, QString &dica)
{
    dica = QStringLiteral("Clique aqui para visualizar os Detalhes da Manifestação");
}

// The button appears on the MDEDESCRICAO column, but the decision is read from the MDe field of
// the same row. For any other value the editor is left as the grid passed it in.
void TF_Nota_Entrada_Novo::view_ImportacaoXmlMdeDescricaoGetProperties(
    int registro, ui::GridEditProperties *&editor)
{
    const QString mde =
        view_ImportacaoXml->displayedValue(registro, QStringLiteral("MDe")).toString();
    if (mde == QLatin1String("Sim") || mde == QLatin1String("Sim/Confirmado"))
        editor = cxEditRepository1ButtonItem1;
}

void TF_Nota_Entrada_Novo::view_NotasEntradaULTIMO_EVENTOGetProperties(
    int registro, ui::GridEditProperties *&editor)
{
    auto texto = [&](const char *campo) {
        return view_NotasEntrada->displayedValue(registro, QLatin1String(campo)).toString();
    };
    // Here a plain "Sim" in MDE is not enough, unlike in the destined list: the row must show
    // IMPORTADA_D as "Sim" or its MDE as "Sim/Confirmado".
    if (texto("IMPORTADA_D") == QLatin1String("Sim") ||
        texto("MDE") == QLatin1String("Sim/Confirmado"))
        editor = cxEditRepository1ButtonItem1;
}

// Walks the query's own rows, whereas linhasMarcadas goes by the records the grid displays. The
// function passed in decides each row's new state from its old one: with rows ticked, unticked,
// ticked, inverte leaves them unticked, ticked, unticked. A closed or empty query is left alone.
void TF_Nota_Entrada_Novo::marcaDestinados(bool (*marcada)(bool))
{
    if (!Q_ImportaXML->isActive() || Q_ImportaXML->isEmpty())
        return;
    const ui::GridColumn *coluna = view_ImportacaoXml->columnByField(QStringLiteral("check"));
    db::Field &check = Q_ImportaXML->fieldByName(QStringLiteral("check"));
    // The loop moves the dataset's current row, so the starting one is remembered here and put
    // back at the end, while both guards below are still in force.
    const int atual = Q_ImportaXML->currentRow();
    ui::GridUpdateScope retido(*view_ImportacaoXml);
    db::ControlsDisabled controles(*Q_ImportaXML);
    for (int linha = 0; linha < Q_ImportaXML->rowCount(); ++linha) {
        Q_ImportaXML->setCurrentRow(linha);
        const bool estava = check.displayText() == coluna->valueChecked();
        Q_ImportaXML->edit();
        // The values written are the column's own. linhasMarcadas looks for the displayed text
        // "1", so the column's checked value has to show as "1" for these ticks to be picked up by
        // the commands.
        check.setAsString(marcada(estava) ? coluna->valueChecked() : coluna->valueUnchecked());
        Q_ImportaXML->post();
    }
    Q_ImportaXML->setCurrentRow(atual);
}

void TF_Nota_Entrada_Novo::b_SelecionarTodosClick()
{
    marcaDestinados(marca);
}

void TF_Nota_Entrada_Novo::b_DesmarcarTodosClick()
{
    marcaDestinados(desmarca);
}

void TF_Nota_Entrada_Novo::b_InverterSelecaoClick()
{
    marcaDestinados(inverte);
}

// Keeps the ticked rows to one species by comparing each of them with the current row, the one
// just edited. With two NF-e rows ticked, ticking a CT-e meets the first NF-e, logs the refusal
// and clears the CT-e again; the earlier ticks stay.
void TF_Nota_Entrada_Novo::view_ImportacaoXmlCheckPropertiesEditValueChanged()
{
    const QString especie = Q_ImportaXML->fieldByName(QStringLiteral("ESPECIE")).asString();
    for (const LinhaMarcada &l : linhasMarcadas()) {
        if (l.especie == especie)
            continue;
        EscreveResultado(textoMisturaEspecies(), ui::clRed);
        Q_ImportaXML->edit();
        Q_ImportaXML->fieldByName(QStringLiteral("check")).setAsString(QStringLiteral("0"));
        Q_ImportaXML->post();
        // The abort is thrown after the post, so the cleared check is already stored. It also ends
        // the loop, so the refusal is logged once however many rows differ.
        throw db::Abort();
    }
}

void TF_Nota_Entrada_Novo::btnExportaExcelClick()
{
    // With the query closed or without rows the click does nothing and gives no message.
    if (Q_ImportaXML->isActive() && !Q_ImportaXML->isEmpty())
        ExportaGridExcel(view_ImportacaoXml);
}

// Shows the history for the document on the current row of the tab the click came from. The key
// parameter has to be set before Q_Historico is opened. showModal returns only when the dialog is
// closed, so the form lives until then and is released on return.
void TF_Nota_Entrada_Novo::cxEditRepository1ButtonItem1PropertiesButtonClick(bool abaNotas)
{
    // The form and its global go in every case.
    const std::unique_ptr<TF_HistoricoManifesto> historico(
        ui::createForm<TF_HistoricoManifesto>(this));
    F_HistoricoManifesto = historico.get();
    TF_HistoricoManifesto &h = *historico;
    if (abaNotas) {
        h.B_Grava->setVisible(true);
        h.Q_Historico->paramByName(QStringLiteral("chave"))
            .setValue(Q_Nota_Entrada->fieldByName(QStringLiteral("CHAVE_ACESSO_NFE")).asString());
        h.sEspecie = Q_Nota_Entrada->fieldByName(QStringLiteral("ESPECIE")).asString();
        // The cast makes the company a whole number before it becomes text; QString::number would
        // write a double of 1234567 as "1.23457e+06".
        h.empresa = QString::number(qint64(dataSet().selectedCompany()));
    } else {
        // From the destined list the form gets only the key: the B_Grava button is hidden, and the
        // species and company are not set.
        h.B_Grava->setVisible(false);
        h.Q_Historico->paramByName(QStringLiteral("chave"))
            .setValue(Q_ImportaXML->fieldByName(QStringLiteral("CHAVE")).asString());
    }
    h.Q_Historico->open();
    h.showModal();
}
