#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h"

#include <shell/U_NORVA.h>

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 *F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 =
    nullptr;

namespace {

QString campo(const char *nome)
{
    return QString::fromLatin1(nome);
}

} // namespace

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3(
    const subforms::AdiantamentosDaNota &advances, QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3")),
      m_adiantamentos(advances)
{
    setCaption(QStringLiteral("Titulo Adiantamento"));
    resize(760, 340);
    btnAdicionaVencimento = new ui::SpeedButton(this, QStringLiteral("btnAdicionaVencimento"),
                                                QStringLiteral("Adiciona no Vencimento"));
    btnAdicionaVencimento->setBounds(8, 4, 150, 22);
    btnAdicionaVencimento->onClick = [this] { btnAdicionaVencimentoClick(); };
    cxGrid1DBTableView1 = new ui::GridTableView(this, QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setGeometry(8, 32, 744, 300);
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(m_adiantamentos.fonte);
    const struct
    {
        const char *campo;
        const char *titulo;
        int largura;
    } colunas[] = {{"NUMERO_TITULO", "Título", 90},
                   {"RAZAO_SOCIAL", "Fornecedor", 200},
                   {"DATA_EMISSAO", "Emissão", 80},
                   {"DATA_VENCIMENTO", "Vencimento", 80},
                   {"VALOR", "Valor", 80},
                   {"VALOR_ABERTO", "Valor Aberto", 90},
                   {"RESSARCIMENTO_ABERTO", "Ressarcimento Aberto", 110},
                   {"DATA_BAIXA", "Liquidação", 80},
                   {"ORIGEM_DESCRICAO", "Origem", 90}};
    for (const auto &c : colunas)
        cxGrid1DBTableView1->createColumn(QStringLiteral("cxGrid1DBTableView1") + campo(c.campo),
                                          campo(c.campo), QString::fromUtf8(c.titulo), c.largura);
    QTableView *tabela = cxGrid1DBTableView1->tableView();
    tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabela->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3()
{
    if (F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 == this)
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = nullptr;
}

QList<int> TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::selecionados() const
{
    QList<int> linhas;
    for (const QModelIndex &i : cxGrid1DBTableView1->tableView()->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    QList<int> registros;
    for (int posicao : linhas) {
        const int registro = cxGrid1DBTableView1->displayedRecordIndex(posicao);
        if (registro >= 0)
            registros << registro;
    }
    return registros;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3::btnAdicionaVencimentoClick()
{
    db::Query &q = *m_adiantamentos.titulos;
    db::Query &titulos = *m_adiantamentos.RxMTitulos;
    const double totalNota = m_adiantamentos.valorTotalNota;
    const QList<int> linhas = selecionados();
    if (linhas.isEmpty()) {
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
    }
    auto valorEm = [&q](int linha, const char *nome) {
        return q.valueAt(linha, q.fieldByName(campo(nome)).index());
    };
    if (linhas.size() > 1) {
        double selecionado = 0;
        for (int linha : linhas)
            selecionado += valorEm(linha, "VALOR_ABERTO").toDouble();
        if (selecionado == 0 && totalNota == 0) {
            ui::refuse(ui::MessageKind::Information,
                       QStringLiteral("Atenção! Não é possível adicionar título, pois o "
                                      "valor total da nota é igual a zero!"));
        }
        if (selecionado > totalNota) {
            ui::refuse(ui::MessageKind::Information,
                       QStringLiteral("Atenção! Não é possível adicionar título, pois a "
                                      "somatória dos títulos é superior ao valor total da "
                                      "nota!"));
        }
    }
    LimpaClausulaIn(1);
    for (int linha : linhas) {
        const QVariant chave = valorEm(linha, "SEQUENCIAL_TITULO_PAGAR");
        if (titulos.locate(QStringLiteral("SequencialTitulo"), chave))
            continue;
        if (valorEm(linha, "DATA_BAIXA").isNull()) {
            ui::refuse(
                ui::MessageKind::Information,
                QStringLiteral("O adiantamento não está liquidado! Efetue a liquidação deste "
                               "título (%1) para poder inclui-lo nos Vencimentos desta Nota!")
                    .arg(valorEm(linha, "NUMERO_TITULO").toString()),
                [&] {
                    q.close();
                    q.open();
                });
        }
        titulos.append();
        auto poe = [&titulos](const char *nome, const QVariant &v) {
            titulos.fieldByName(campo(nome)).setValue(v);
        };
        poe("Valor", std::min(valorEm(linha, "VALOR_ABERTO").toDouble(), totalNota));
        poe("NumeroDuplicata", valorEm(linha, "NUMERO_TITULO"));
        poe("DataVencimento", valorEm(linha, "DATA_VENCIMENTO"));
        poe("Fornecedor", valorEm(linha, "CODIGO_FORNECEDOR"));
        poe("RazaoSocial", valorEm(linha, "RAZAO_SOCIAL"));
        poe("Sequencial", chave);
        poe("SequencialTitulo", chave);
        poe("Aprovado", valorEm(linha, "SITUACAO_APROVACAO").toInt() == 1 ? 1 : 0);
        poe("Adiantamento", 1);
        titulos.post();
        InsereClausulaIn(1, chave.toDouble());
    }
    q.close();
    q.open();
}

namespace subforms {

void registerTituloAdiantamentoV3()
{
    registerTituloAdiantamentoV3Factory(
        [](QWidget *owner, const AdiantamentosDaNota &advances) -> std::unique_ptr<ui::Form> {
            auto *form =
                ui::createForm<TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3>(advances, owner);
            F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3 = form;
            return std::unique_ptr<ui::Form>(form);
        });
}

} // namespace subforms
