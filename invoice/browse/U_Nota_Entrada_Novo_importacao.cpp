// The import of up to ten destined documents through the unified mapping form: each ticked
// authorised row's stored XML loaded into the form, checked, and shown to the user, who saves it.
#include "U_Nota_Entrada_Novo.h"

#include "limitesxml.h"
#include "mapeamentounificado.h"

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/ui/panel.h>
#include <platform/ui/richedit.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/xml/document.h>
#include <shell/Rotinas.h>
#include <shell/error.h>

#include <functional>
#include <optional>

namespace {

// An XML over the import's limit stays on the server: only its size is read.
QString xmlDestinado()
{
    return QStringLiteral("SELECT CASE WHEN octet_length(X.ARQUIVO_XML) <= L.LIMITE "
                          "THEN X.ARQUIVO_XML END AS ARQUIVO_XML,\n"
                          "       octet_length(X.ARQUIVO_XML) AS TAMANHO, L.LIMITE\n"
                          "  FROM NORVA_FIS.MDE_XMLNFE X, (SELECT ") +
           QString::fromLatin1(browse::kTamanhoMaximoXmlSql) +
           QStringLiteral(" AS LIMITE) L\n"
                          " WHERE X.CHAVE = :chave");
}
const char *const kConsultaNota = "SELECT * FROM NORVA_MAT.NOTA_ENTRADA\n"
                                  " WHERE CODIGO_EMPRESA = :codigo_empresa\n"
                                  "   AND CHAVE_ACESSO_NFE = :chave_acesso";
const char *const kNotaExiste = "SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA\n"
                                " WHERE CODIGO_EMPRESA = :codigo_empresa\n"
                                "   AND CHAVE_ACESSO_NFE = :chave_acesso";
const char *const kFornecedor = "SELECT F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, E.UF\n"
                                "  FROM NORVA_MAT.FORNECEDOR F\n"
                                "  JOIN NORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE\n"
                                " WHERE E.CPF_CNPJ = :cpf_cnpj";
const char *const kCNPJDestinatario =
    "SELECT CGC FROM NORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :codigo_empresa";

const QString kVersaoNaoSuportada =
    QStringLiteral("Versão de XML não suportada! Apenas permitida versão 4.00 do layout da NFe!");

/// The stored XML of a key, or only its size when over the limit.
struct LinhaXml
{
    QString arquivo;
    qint64 tamanho = 0, limite = 0;
};

/// The document's lines as one text; a document of one line is that line itself, not a copy (a
/// large XML is held once).
QString unido(const QStringList &xml)
{
    return xml.size() == 1 ? xml.first() : xml.join(u'\n');
}

/// A statement over bound values, opened.
std::unique_ptr<db::Query> abre(db::Database &banco, const char *sql, const db::Binds &binds)
{
    auto q = std::make_unique<db::Query>(banco);
    q->setSql(QString::fromUtf8(sql));
    q->setParamValues(binds);
    q->open();
    return q;
}

} // namespace

void TF_Nota_Entrada_Novo::buildImportacao()
{
    auto *painel =
        tsImportacaoXML->findChild<ui::Panel *>(QStringLiteral("pnFiltrosImportacaoXML"));
    b_importa_nota =
        new ui::Button(painel ? static_cast<QWidget *>(painel) : tsImportacaoXML,
                       QStringLiteral("b_importa_nota"), QStringLiteral("&Gerar Nota Entrada"));
    b_importa_nota->setHint(QStringLiteral("Importar XML e Gerar Documento de Entrada"));
    b_importa_nota->setBounds(860, 5, 140, 24);
    b_importa_nota->onClick = [this] { b_importa_notaClick(); };
}

void TF_Nota_Entrada_Novo::b_importa_notaClick()
{
    QList<LinhaMarcada> linhas;
    for (const LinhaMarcada &l : linhasMarcadas())
        if (l.situacao == QLatin1String("AUTORIZADA"))
            linhas << l;
    if (linhas.isEmpty()) {
        EscreveResultado(QStringLiteral("Nenhuma nota foi selecionada para gerar a entrada!"),
                         ui::clRed);
        return;
    }
    if (linhas.size() > 10) {
        EscreveResultado(
            QStringLiteral("Não é permitido selecionar mais que 10 notas simultaneamente!"),
            ui::clRed);
        return;
    }
    // The mapping form begins on a clean session: whatever is pending is committed first.
    db::Database &banco = Q_ParametrosEDoc->database();
    if (banco.inTransaction() && banco.saveScopeDepth() == 0)
        banco.commit();

    redtResultado->clearLines();
    const QVariant empresa = empresaSelecionada();
    for (const LinhaMarcada &l : linhas) {
        bool gerada = true;
        if (l.xml == QStringLiteral("Não")) {
            EscreveResultado(QStringLiteral("O XML está sendo baixado. É necessário aguardar o fim "
                                            "do download. Chave de acesso: ") +
                                 l.chave,
                             ui::clBlue);
            b_downloadClick();
            EscreveResultado(QStringLiteral("XML não encontrado! Chave de acesso: ") + l.chave,
                             ui::clRed);
            gerada = false;
        } else if (const QStringList recusados{QStringLiteral("3"), QStringLiteral("4"),
                                               QStringLiteral("DO"), QStringLiteral("OR"),
                                               QStringLiteral("X")};
                   recusados.contains(l.evento)) {
            EscreveResultado(
                QStringLiteral("Não é permitido gerar entrada quando o evento do Manifesto é "
                               "\"Desconhecimento da Operação\", \"Operação não realizada\" ou "
                               "\"Desacordo(CTe)\"! Chave de acesso: ") +
                    l.chave,
                ui::clRed);
            gerada = false;
        } else {
            // A refused document ends the whole command here.
            ImportaXMLDestinado(empresa, l.chave, l.documento, l.especie);
        }
        if (!gerada)
            EscreveResultado(QStringLiteral("Não foi gerado Entrada para a Chave de acesso: ") +
                                 l.chave,
                             ui::clRed);
    }

    // The refresh would clear the log the user reads to see which rows were not imported: its
    // lines are written back after it.
    const QList<ui::RichEdit::Line> log = redtResultado->coloredLines();
    btnLocalizaClick(b_importa_nota);
    if (redtResultado->coloredLines().isEmpty())
        for (const ui::RichEdit::Line &linha : log)
            redtResultado->addLine(linha.text, linha.color, linha.bold);
}

void TF_Nota_Entrada_Novo::ImportaXMLDestinado(const QVariant &empresa, const QString &chave,
                                               const QString &, const QString &especie)
{
    reabreParametrosEDoc(empresa);
    codEmpresa = empresa;
    db::Database &banco = Q_ParametrosEDoc->database();
    const bool nfe = especie == QLatin1String("NFE");
    // A refused or failed document leaves no form behind; a shown one was moved out before.
    struct Libera
    {
        std::shared_ptr<browse::MapeamentoUnificado> &mapeamento;
        ~Libera() { mapeamento.reset(); }
    } libera{m_mapeamento};

    auto recusa = [this](const QString &texto) {
        EscreveResultado(texto, ui::clRed);
        throw db::Abort();
    };
    // Any failure of a guarded step is logged with the key and ends the import of the
    // document; a refusal has written its own line.
    auto protegido = [&](const std::function<void()> &passo) {
        try {
            passo();
        } catch (const db::Abort &) {
            throw;
        } catch (...) {
            EscreveResultado(QStringLiteral("Erro ao importar XML: ") +
                                 ui::exceptionMessage(std::current_exception()) +
                                 QStringLiteral(" - Chave de Acesso: ") + chave,
                             ui::clRed);
            throw db::Abort();
        }
    };

    // Only documents addressed to the company are entered where the firm issues NF-e in
    // production.
    const auto producao = [this] {
        return !Q_ParametrosEDoc->isEmpty() &&
               Q_ParametrosEDoc->fieldByName(QStringLiteral("IDENTIFICACAO_AMBIENTE_NFE"))
                       .asInteger() == 1;
    };
    const db::Binds porChave{{QStringLiteral("codigo_empresa"), empresa},
                             {QStringLiteral("chave_acesso"), chave}};
    // An NF-e's XML, the company's tax id and whether the key's invoice exists are asked in one
    // round trip: reads without effects, each answer used where it was read alone. Should the
    // batch fail, each is read alone at its place, and fails there as it would have.
    std::optional<std::optional<LinhaXml>> xmlLido;
    std::optional<QString> cgcLido;
    std::optional<bool> notaLida;
    if (nfe && banco.saveScopeDepth() == 0) {
        try {
            db::Batch lidas(banco);
            const int lidaXml =
                lidas.add(xmlDestinado(), {{QStringLiteral("chave"), chave.trimmed()}});
            const int lidoCgc = producao()
                                    ? lidas.add(QString::fromUtf8(kCNPJDestinatario),
                                                {{QStringLiteral("codigo_empresa"), empresa}})
                                    : -1;
            const int lidaNota = lidas.add(QString::fromUtf8(kNotaExiste), porChave);
            lidas.run();
            const std::vector<QVariantMap> r = lidas.rows(lidaXml);
            xmlLido.emplace();
            if (!r.empty())
                *xmlLido = LinhaXml{r.front().value(QStringLiteral("arquivo_xml")).toString(),
                                    r.front().value(QStringLiteral("tamanho")).toLongLong(),
                                    r.front().value(QStringLiteral("limite")).toLongLong()};
            if (lidoCgc >= 0) {
                const QVariantList c = lidas.column(lidoCgc);
                cgcLido = c.isEmpty() ? QString() : c.front().toString();
            }
            notaLida = !lidas.rows(lidaNota).empty();
        } catch (const std::exception &) {
            xmlLido.reset();
            cgcLido.reset();
            notaLida.reset();
        }
    }

    QStringList xml;
    qint64 limite = 0;
    protegido([&] {
        std::optional<LinhaXml> linha;
        if (xmlLido)
            linha = std::move(*xmlLido);
        else if (const auto q = abre(banco, xmlDestinado().toUtf8().constData(),
                                     {{QStringLiteral("chave"), chave.trimmed()}});
                 !q->isEmpty())
            linha = LinhaXml{q->fieldByName(QStringLiteral("ARQUIVO_XML")).asString(),
                             q->fieldByName(QStringLiteral("TAMANHO")).asLargeInt(),
                             q->fieldByName(QStringLiteral("LIMITE")).asLargeInt()};
        if (!linha)
            recusa((nfe ? QStringLiteral("Erro ao importar XML da NF-e: Chave de Acesso: ")
                        : QStringLiteral("Erro ao importar XML do CTe: Chave de Acesso: ")) +
                   chave + QStringLiteral(" não encontrada!"));
        limite = linha->limite;
        browse::confereTamanhoXml(linha->tamanho, limite);
        xml = QStringList{std::move(linha->arquivo)};
        if (especie == QLatin1String("CTE")) {
            try {
                CarregaXMLCTe(xml, especie, chave, limite);
            } catch (const VersaoRecusada &v) {
                recusa(v.message());
            }
        }
    });

    if (nfe) {
        protegido([&] {
            if (VersaoXML(xml, especie) != QLatin1String("4.00"))
                recusa(kVersaoNaoSuportada + QStringLiteral(" Chave de Acesso: ") + chave);
            abreMapeamento(xml, especie, limite);
        });

        if (producao()) {
            QString cgc;
            if (cgcLido)
                cgc = SomenteNumeros(*cgcLido);
            else if (const auto q = abre(banco, kCNPJDestinatario,
                                         {{QStringLiteral("codigo_empresa"), empresa}});
                     !q->isEmpty())
                cgc = SomenteNumeros(q->fieldByName(QStringLiteral("CGC")).asString());
            if (SomenteNumeros(m_mapeamento->CNPJDestinatario()) != cgc || cgc.isEmpty())
                recusa(QStringLiteral("CNPJ do Destinatário da Nota não confere com a "
                                      "Empresa selecionada. Chave de Acesso: ") +
                       chave);
        }
        // Read whole again only to be shown: its date as the field gives it.
        if (notaLida.value_or(true))
            if (const auto nota = abre(banco, kConsultaNota, porChave); !nota->isEmpty())
                recusa(QStringLiteral(
                           "Uma nota de entrada com esta chave de acesso já existe cadastrada "
                           "no sistema\r\rDocumento: ") +
                       nota->fieldByName(QStringLiteral("NOTA_ENTRADA")).asString() + u'\r' +
                       QStringLiteral("Data de Entrada: ") +
                       nota->fieldByName(QStringLiteral("DATA_ENTRADA")).asString() + u'\r' +
                       QStringLiteral("Chave de Acesso: ") + chave);
        const auto fornecedor =
            abre(banco, kFornecedor, {{QStringLiteral("cpf_cnpj"), m_mapeamento->CNPJEmitente()}});
        if (fornecedor->isEmpty())
            recusa(QStringLiteral("Fornecedor não cadastrado! Chave de Acesso: ") + chave);
        m_mapeamento->setCodigoFornecedor(
            fornecedor->fieldByName(QStringLiteral("CODIGO_FORNECEDOR")).asFloat());
    }

    // Both kinds refused every other version before the form was made; a document of another
    // kind made none.
    if (!m_mapeamento)
        recusa(kVersaoNaoSuportada + QStringLiteral(" Chave de Acesso: ") + chave);

    m_mapeamento->setChaveAcesso(chave);
    m_mapeamento->setEspecie(especie);
    if (IdHTTP1)
        m_mapeamento->setMiddleware(IdHTTP1);
    const std::shared_ptr<browse::MapeamentoUnificado> mapeamento = std::move(m_mapeamento);
    mapeamento->form()->showModal();
}

QString TF_Nota_Entrada_Novo::VersaoXML(const QStringList &xml, const QString &especie)
{
    const QString texto = unido(xml);
    return especie == QLatin1String("NFE") ? xml::versaoNFe(texto.toUtf8()) : xml::versaoCTe(texto);
}

void TF_Nota_Entrada_Novo::CarregaXMLCTe(const QStringList &xml, const QString &especie,
                                         const QString &chave, qint64 limiteXml)
{
    const QString versao = VersaoXML(xml, especie);
    if (versao != QLatin1String("4.00") && versao != QLatin1String("3.00"))
        throw VersaoRecusada(kVersaoNaoSuportada + QStringLiteral(" Chave de Acesso: ") + chave);
    abreMapeamento(xml, especie, limiteXml);
}

void TF_Nota_Entrada_Novo::abreMapeamento(const QStringList &xml, const QString &especie,
                                          qint64 limiteXml)
{
    m_mapeamento = browse::createMapeamentoUnificado(this);
    if (!m_mapeamento)
        throw shell::Error(
            QStringLiteral("Formulário de mapeamento não disponível nesta versão do módulo."));
    m_mapeamento->setCodigoEmpresa(codEmpresa.toDouble());
    m_mapeamento->setUfEmpresa(
        Q_ParametrosEDoc->isEmpty()
            ? QString()
            : Q_ParametrosEDoc->fieldByName(QStringLiteral("UF")).asString());
    m_mapeamento->setXML(unido(xml));
    // The batch reads no limit: the form reads its own.
    if (limiteXml > 0)
        m_mapeamento->setLimiteXml(limiteXml);
    m_mapeamento->ExecutaWS(especie);
}
