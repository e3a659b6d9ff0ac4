// The asset page of the item editor and the asset routines the header's item save calls: the
// intermediate post the asset and CIAP actions store the item with.
#include "itemeditor.h"
#include "itempatrimoniosql.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/parkedevents.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/formats.h>
#include <platform/ui/refusal.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>

namespace items {

namespace {

/// A figure of the CIAP refusal: thousands grouped, two decimals.
QString numeroCiap(double valor)
{
    return ui::formatFloat(QStringLiteral("#,##0.00"), valor);
}

/// A number parameter: an empty column goes as 0.
QVariant numero(db::Field &f)
{
    return f.isNull() ? QVariant(0.0) : QVariant(f.asFloat());
}

/// A text parameter: an empty column goes as NULL.
QVariant texto(db::Field &f)
{
    const QString t = f.asString();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

db::Query &ItemEditor::linhaDoItem()
{
    db::Query *linha =
        MainTable ? MainTable : (DS_Item_Entrada ? DS_Item_Entrada->dataSet() : nullptr);
    if (!linha)
        throw db::UsageError(QStringLiteral("O editor de itens não tem o item"));
    return *linha;
}

bool ItemEditor::controleAquisicaoOuTransferencia() const
{
    return controle_patrimonial == 1 && (vOperacaoControlePatrimonial == QLatin1String("A") ||
                                         vOperacaoControlePatrimonial == QLatin1String("T"));
}

QString ItemEditor::proximoCodigoBem()
{
    return m_header.documento()
        ->database()
        .value(QString::fromUtf8(patrimoniosql::ProximoCodigo))
        .toString();
}

bool ItemEditor::GerarBem()
{
    chamadas.append(QStringLiteral("GerarBem()"));
    db::Query &linha = linhaDoItem();
    if (!controleAquisicaoOuTransferencia())
        return true;
    auto textoDe = [this](const char *nome) {
        auto *w = controle<ui::DBEdit>(nome);
        return w ? w->text() : QString();
    };
    if (textoDe("DBEdit21").isEmpty() && textoDe("DBEdit22").isEmpty() &&
        textoDe("DBEdit25").isEmpty() && textoDe("DBEdit24").isEmpty() &&
        !(DBChkGerarCiap && DBChkGerarCiap->isChecked()))
        return true;
    db::Database &banco = m_header.documento()->database();
    const QVariant chave = linha.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value();
    auto releSeries = [this, &chave] {
        if (Q_SeriePlaca && !Q_SeriePlaca->sql().isEmpty()) {
            Q_SeriePlaca->close();
            Q_SeriePlaca->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).setValue(chave);
            Q_SeriePlaca->open();
        }
    };
    try {
        banco.runBlock(QString::fromUtf8(patrimoniosql::GeraItemEntradaBem),
                       db::Binds{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave},
                                 {QStringLiteral("QUANTIDADE_NEW"),
                                  numero(linha.fieldByName(QStringLiteral("QUANTIDADE_UND")))}});
        banco.runBlock(QString::fromUtf8(patrimoniosql::ExcluirBem),
                       db::Binds{{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave}});
        // The check and the creation under the register's lock: no other save takes the code
        // in between.
        banco.runBlock(QString::fromUtf8(patrimoniosql::BloqueiaRegistro));
        const int usados =
            banco
                .value(QString::fromUtf8(patrimoniosql::CodigoEmOutroItem),
                       {{QStringLiteral("codigo_bem"),
                         codBemNew.isEmpty() ? QVariant() : QVariant(codBemNew.toDouble())},
                        {QStringLiteral("sequencial_item_entrada"), chave}})
                .toInt();
        if (usados > 0) {
            codBemNew = proximoCodigoBem();
            db::Binds p;
            auto n = [&](const char *param, const char *coluna) {
                p.insert(QLatin1String(param), numero(linha.fieldByName(QLatin1String(coluna))));
            };
            auto t = [&](const char *param, const char *coluna) {
                p.insert(QLatin1String(param), texto(linha.fieldByName(QLatin1String(coluna))));
            };
            n("SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA");
            n("QUANTIDADE", "QUANTIDADE_UND");
            p.insert(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), chave);
            t("DESCRICAO_BEM", "DESCRICAO_BEM");
            t("COMPLEMENTO_BEM", "COMPLEMENTO_BEM");
            n("ID_CATEGORIA_BEM", "ID_CATEGORIA_BEM");
            n("ID_MARCA_BEM", "ID_MARCA_BEM");
            n("ID_MODELO_BEM", "ID_MODELO_BEM");
            n("VALOR_TOTAL", "VALOR_UNITARIO_ITEM");
            n("VALOR_BASE_DEPRECIACAO_BEM", "VALOR_BASE_DEPRECIACAO_BEM");
            n("VIDA_UTIL_BEM", "VIDA_UTIL_BEM");
            n("TAXA_DEPRECIACAO_BEM", "TAXA_DEPRECIACAO_BEM");
            n("VALOR_DEPRECIACAO_ACUMULADA", "VALOR_DEPRECIACAO_ACUMULADA");
            t("CODIGO_OBJETO_CUSTO_BEM", "CODIGO_OBJETO_CUSTO_BEM");
            t("ID_LOCAL_BEM", "ID_LOCAL_BEM");
            t("RESPONSAVEL_BEM", "RESPONSAVEL_BEM");
            n("ID_BEM", "ID_BEM");
            t("OBSERVACAO_LOCAL_BEM", "OBSERVACAO_LOCAL_BEM");
            p.insert(QStringLiteral("CODIGO_BEM_INICIAL"),
                     codBemNew.isEmpty() ? QVariant() : QVariant(codBemNew));
            n("VALOR_BASE_CIAP", "VALOR_BASE_CIAP_BEM");
            n("CREDITA_PIS", "CREDITA_PIS");
            n("ALIQUOTA_PIS", "ALIQUOTA_PIS");
            n("CREDITA_COFINS", "CREDITA_COFINS");
            n("ALIQUOTA_COFINS", "ALIQUOTA_COFINS");
            t("ID_AGREGADO", "ID_AGREGADO");
            n("NUMERO_PARCELA_CIAP_BEM", "NUMERO_PARCELA_CIAP_BEM");
            n("VALOR_ORIGINAL_CIAP_BEM", "VALOR_ORIGINAL_CIAP_BEM");
            banco.runBlock(QString::fromUtf8(patrimoniosql::IncluirBem), p);
            if (linha.state() == db::DataSetState::Edit ||
                linha.state() == db::DataSetState::Insert)
                linha.fieldByName(QStringLiteral("CODIGO_BEM_INICIAL"))
                    .setAsFloat(codBemNew.toDouble());
        }
    } catch (...) {
        releSeries();
        throw;
    }
    releSeries();
    return true;
}

double ItemEditor::BuscaIdBem(double codigoBem, double codigoEmpresa)
{
    const std::optional<QVariantMap> bem = m_header.documento()->database().optionalRow(
        QString::fromUtf8(patrimoniosql::BuscaIdBem),
        {{QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa},
         {QStringLiteral("CODIGO_BEM"), codigoBem}});
    return bem ? bem->value(QStringLiteral("id_bem")).toDouble() : 0;
}

void ItemEditor::atualizaDadosBemPatrimonio()
{
    chamadas.append(QStringLiteral("atualizaDadosBemPatrimonio()"));
    db::Query &linha = linhaDoItem();
    db::Binds p;
    auto n = [&](const char *param, const char *coluna) {
        p.insert(QLatin1String(param), numero(linha.fieldByName(QLatin1String(coluna))));
    };
    auto t = [&](const char *param, const char *coluna) {
        p.insert(QLatin1String(param), texto(linha.fieldByName(QLatin1String(coluna))));
    };
    p.insert(QStringLiteral("id_bem"),
             BuscaIdBem(linha.fieldByName(QStringLiteral("CODIGO_BEM_INICIAL")).asFloat(),
                        linha.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()));
    t("descricao", "DESCRICAO_BEM");
    t("complemento", "COMPLEMENTO_BEM");
    n("id_categoria", "ID_CATEGORIA_BEM");
    n("id_marca_bem", "ID_MARCA_BEM");
    n("id_modelo_bem", "ID_MODELO_BEM");
    n("valor_aquisicao", "VALOR_UNITARIO_ITEM");
    n("valor_base_depreciacao", "VALOR_BASE_DEPRECIACAO_BEM");
    n("valor_depreciacao_acumulada", "VALOR_DEPRECIACAO_ACUMULADA");
    n("vida_util", "VIDA_UTIL_BEM");
    n("taxa_depreciacao", "TAXA_DEPRECIACAO_BEM");
    t("codigo_objeto_custo", "CODIGO_OBJETO_CUSTO_BEM");
    t("id_local", "ID_LOCAL_BEM");
    t("responsavel", "RESPONSAVEL_BEM");
    t("observacao_local", "OBSERVACAO_LOCAL_BEM");
    n("valor_base_ciap", "VALOR_BASE_CIAP_BEM");
    n("credita_pis", "CREDITA_PIS");
    n("aliquota_pis", "ALIQUOTA_PIS");
    n("credita_cofins", "CREDITA_COFINS");
    n("aliquota_cofins", "ALIQUOTA_COFINS");
    n("numero_parcela_ciap", "NUMERO_PARCELA_CIAP_BEM");
    n("valor_original_ciap", "VALOR_ORIGINAL_CIAP_BEM");
    m_header.documento()->database().exec(QString::fromUtf8(patrimoniosql::AtualizaBem), p);
}

void ItemEditor::wirePatrimonio()
{
    if (auto *codigo = controle<ui::DBEdit>("DBEdit34")) {
        codigo->onEnter = [this, codigo] { DBEdit34Enter(codigo); };
        header::aoSair(codigo, [this, codigo] { DBEdit34Exit(codigo); });
    }
}

void ItemEditor::DBEdit34Enter(QObject *Sender)
{
    auto *codigo = static_cast<ui::DBEdit *>(Sender);
    if (codigo->text().isEmpty()) {
        const QString proximo = proximoCodigoBem();
        if (itemAlterado())
            item("CODIGO_BEM_INICIAL").setAsFloat(proximo.toDouble());
    }
    codBemNew = codigo->text();
}

void ItemEditor::DBEdit34Exit(QObject *Sender)
{
    auto *codigo = static_cast<ui::DBEdit *>(Sender);
    codBemNew = codigo->text();
    if (!codBemNew.isEmpty()) {
        const int usados =
            m_header.documento()
                ->database()
                .value(QString::fromUtf8(patrimoniosql::CodigoEmOutroItemDaEmpresa),
                       {{QStringLiteral("codigo_bem"), codBemNew.toDouble()},
                        {QStringLiteral("sequencial_item_entrada"),
                         item("SEQUENCIAL_ITEM_ENTRADA").asFloat()},
                        {QStringLiteral("codigo_empresa"), item("CODIGO_EMPRESA").value()}})
                .toInt();
        if (usados > 0)
            ui::refuse(ui::MessageKind::Information,
                       QStringLiteral("O Código do Bem informado já existe! Por favor verifique"),
                       [codigo] { codigo->setFocus(); });
    }
    if (codBemOld != codBemNew && MainTable->state() == db::DataSetState::Edit) {
        gravaItemSemEventos(false);
        if (Q_SeriePlaca && !Q_SeriePlaca->sql().isEmpty())
            reabrePorItem(Q_SeriePlaca);
    }
}

void ItemEditor::gravaItemSemEventos(bool)
{
    db::Query &q = *MainTable;
    const double unitario = item("VALOR_UNITARIO_ITEM").asFloat();
    const double ciap = item("VALOR_BASE_CIAP_BEM").asFloat();
    if (ciap >= unitario)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("ATENÇÃO! O valor ICMS unitário do CIAP ") + numeroCiap(ciap) +
                       QStringLiteral(" (Aba Patrimônio) deve ser menor que o valor unitário do "
                                      "item ") +
                       numeroCiap(unitario));
    try {
        db::ParkedPostEvents semEventos(q);
        eventoBefore = semEventos.eventoBefore();
        eventoAfter = semEventos.eventoAfter();
        db::SaveScope unidade(q.database());
        m_header.BeforePostItemEntrada();
        if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
            q.post();
        q.applyUpdates();
        unidade.commit();
        q.commitUpdates();
    } catch (...) {
        eventoBefore = {};
        eventoAfter = {};
        voltaParaEdicao();
        throw;
    }
    eventoBefore = {};
    eventoAfter = {};
    voltaParaEdicao();
}

} // namespace items
