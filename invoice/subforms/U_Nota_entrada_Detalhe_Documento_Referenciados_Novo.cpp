#include "U_Nota_entrada_Detalhe_Documento_Referenciados_Novo.h"

#include <invoice/header/context/headercontext.h>
#include <invoice/items/formcontrols.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo
    *F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::
    TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(header::HeaderContext &context,
                                                         QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo")),
      m_context(context)
{
    setCaption(QStringLiteral("Detalhes Documentos Relacionados"));
    resize(520, 360);
    m_source = context.dataSource(QStringLiteral("ds_DocumentosRelacionados"));
    pc_Notas = new ui::PageControl(this, QStringLiteral("pc_Notas"));
    pc_Notas->setAlign(ui::Align::Client);
    ts_nota_entrada = new ui::TabSheet(pc_Notas, QStringLiteral("ts_nota_entrada"),
                                       QStringLiteral("Nota Entrada"));
    ts_nota_saida =
        new ui::TabSheet(pc_Notas, QStringLiteral("ts_nota_saida"), QStringLiteral("Nota Saída"));
    TabNFP =
        new ui::TabSheet(pc_Notas, QStringLiteral("TabNFP"), QStringLiteral("Recebimento de Gado"));
    TabNP =
        new ui::TabSheet(pc_Notas, QStringLiteral("TabNP"), QStringLiteral("Nota Fiscal Produtor"));
    TabCTe = new ui::TabSheet(pc_Notas, QStringLiteral("TabCTe"), QStringLiteral("CT-e"));
    auto edit = [this](QWidget *body, const char *name, const char *caption, const char *field) {
        return items::addBound<ui::DBEdit>(body, QString::fromLatin1(name),
                                           QString::fromUtf8(caption), m_source,
                                           QString::fromLatin1(field));
    };
    QWidget *ne = items::addClientPanel(ts_nota_entrada);
    edt_numero_nota_ne = edit(ne, "edt_numero_nota_ne", "Número", "NUMERO_DOCUMENTO");
    edit(ne, "edt_serie_ne", "Série", "SERIE");
    edit(ne, "edt_especie_ne", "Espécie", "ESPECIE");
    edit(ne, "edt_cnpj_ne", "CNPJ/CPF", "CODIGO_FORNECEDOR");
    edit(ne, "edt_rateio_ne", "Valor Rateio", "VALOR_RATEIO");
    QWidget *ns = items::addClientPanel(ts_nota_saida);
    edt_romaneio_ns = edit(ns, "edt_romaneio_ns", "Romaneio", "SEQUENCIAL_ROMANEIO");
    edt_numero_nota_ns = edit(ns, "edt_numero_nota_ns", "Número", "NUMERO_DOCUMENTO");
    edit(ns, "edt_serie_ns", "Série", "SERIE");
    edit(ns, "edt_especie_ns", "Espécie", "ESPECIE");
    QWidget *nfp = items::addClientPanel(TabNFP);
    edit(nfp, "edt_nota_produtor", "Nota Produtor", "ID_NOTA_FISCAL_PRODUTOR");
    QWidget *np = items::addClientPanel(TabNP);
    edit(np, "edt_modelo_np", "Modelo", "NP_MODELO_DOCUMENTO_FISCAL");
    edit(np, "edt_especie_np", "Espécie", "ESPECIE");
    edit(np, "edt_numero_np", "Número", "NUMERO_DOCUMENTO");
    edit(np, "edt_serie_np", "Série", "SERIE");
    edit(np, "edt_pecuarista_np", "Pecuarista", "CODIGO_ENTIDADE");
    edit(np, "edt_propriedade_np", "Propriedade Rural", "NP_ID_PROPRIEDADE_RURAL");
    AdrockDBDateTimeEdit2 = items::addBound<ui::DBDateEdit>(
        np, QStringLiteral("AdrockDBDateTimeEdit2"), QStringLiteral("Data Emissão"), m_source,
        QStringLiteral("DATA_EMISSAO"));
    edit(np, "edt_chave_np", "Chave de Acesso", "CHAVE_ACESSO");
    edit(np, "edt_rateio_np", "Valor", "VALOR_RATEIO");
    QWidget *cte = items::addClientPanel(TabCTe);
    edit(cte, "edt_cte", "CT-e", "ID_CTE");
    onShow = [this] { FormShow(); };
}

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::
    ~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo()
{
    if (F_Nota_entrada_Detalhe_Documento_Referenciados_Novo == this)
        F_Nota_entrada_Detalhe_Documento_Referenciados_Novo = nullptr;
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::FormShow()
{
    const db::Query *row = m_source->dataSet();
    QString tipo;
    if (row && row->state() != db::DataSetState::Insert)
        tipo = row->fieldByName(QStringLiteral("TIPO")).asString();
    else if (db::Query *nota = m_context.documento())
        tipo = nota->fieldByName(QStringLiteral("TIPO_DOCUMENTOS_RELACIONADOS")).asString();
    ui::TabSheet *ativa = ts_nota_entrada;
    if (tipo == QLatin1String("S") || tipo == QLatin1String("NS"))
        ativa = ts_nota_saida;
    else if (tipo == QLatin1String("R") || tipo == QLatin1String("RG"))
        ativa = TabNFP;
    else if (tipo == QLatin1String("P") || tipo == QLatin1String("NP"))
        ativa = TabNP;
    else if (tipo == QLatin1String("C") || tipo == QLatin1String("CT"))
        ativa = TabCTe;
    pc_Notas->setActivePage(ativa);
    TF_DetailGrid2::FormShow();
}

namespace subforms {

void registerDocumentoReferenciado()
{
    header::registerDocumentoReferenciadoFactory(
        [](header::HeaderContext &context) -> header::DocumentoReferenciadoServices * {
            F_Nota_entrada_Detalhe_Documento_Referenciados_Novo =
                ui::createForm<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(context,
                                                                                     nullptr);
            return F_Nota_entrada_Detalhe_Documento_Referenciados_Novo;
        });
}

} // namespace subforms
