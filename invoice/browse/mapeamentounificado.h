#pragma once

// The unified flow's mapping form as its openers (the destined-document desk, the Multi-CTe
// batch) drive it: created with the browse as owner, handed the company, the key, the kind and
// the XML, bound by ExecutaWS, then shown, or loaded and saved without a user. The form sits
// above the browse, so the module registers its factory.

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace net {
class MiddlewareClient;
}
namespace ui {
class Form;
}

namespace browse {

class MapeamentoUnificado
{
public:
    virtual ~MapeamentoUnificado() = default;

    /// The form's window (kept in its global); deleted with this object unless it freed itself.
    virtual ui::Form *form() = 0;

    // The values handed over.
    virtual void setCodigoEmpresa(double codigo) = 0;
    virtual void setUfEmpresa(const QString &uf) = 0;
    virtual void setChaveAcesso(const QString &chave) = 0;
    /// "NFE" or "CTE".
    virtual void setEspecie(const QString &especie) = 0;
    virtual void setCodigoFornecedor(double codigo) = 0;
    virtual void setMultiCte(double conta, double objetoCusto, const QString &descricaoConta,
                             const QString &descricaoObjeto) = 0;
    /// The browse's middleware client, when it has one set up.
    virtual void setMiddleware(std::shared_ptr<net::MiddlewareClient> cliente) = 0;

    /// The document text (`XMLDocument1`).
    virtual void setXML(const QString &texto) = 0;
    /// The import's XML size limit in bytes as the opener read it; unset, ExecutaWS reads it.
    virtual void setLimiteXml(qint64 bytes) = 0;
    /// Binds the document of kind ("NFE", else CT-e): the emitter's and recipient's tax ids.
    /// @throw xml::Error when the text is no well-formed document of that kind.
    virtual void ExecutaWS(const QString &especie) = 0;
    virtual QString CNPJEmitente() const = 0;
    virtual QString CNPJDestinatario() const = 0;

    // The steps without a user.
    virtual void HabilitaDesabilitaImpostoEntradaAutomatico() = 0;
    virtual void CarregaDadosNotaFiscal() = 0;
    /// The issue and entry dates (`edt_DataEmi`, `edt_Data`).
    virtual void setDatas(const QDate &emissao, const QDate &entrada) = 0;
    /// Writes the category into `edt_CategoriaEntrada` and runs its exit.
    virtual void confirmaCategoria(int categoria) = 0;
    virtual void B_GravaClick() = 0;
    /// While the returned object lives, every mapping form's refusal is raised instead of shown.
    virtual std::shared_ptr<void> semUsuario() = 0;
};

using MapeamentoUnificadoFactory =
    std::function<std::unique_ptr<MapeamentoUnificado>(QWidget *owner)>;

namespace detail {
inline MapeamentoUnificadoFactory &mapeamentoUnificadoFactory()
{
    static MapeamentoUnificadoFactory factory;
    return factory;
}
} // namespace detail

/// Registers (or, empty, withdraws) the unified mapping form.
inline void registerMapeamentoUnificado(MapeamentoUnificadoFactory factory)
{
    detail::mapeamentoUnificadoFactory() = std::move(factory);
}

/// A new unified mapping form owned by owner; none when no form is registered.
inline std::unique_ptr<MapeamentoUnificado> createMapeamentoUnificado(QWidget *owner)
{
    const MapeamentoUnificadoFactory &f = detail::mapeamentoUnificadoFactory();
    return f ? f(owner) : nullptr;
}

} // namespace browse
