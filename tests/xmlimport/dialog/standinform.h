#pragma once

// A mapping form standing in for the layouts' forms: reads the parties as the dialog needs them
// and records what the dialog did with it.

#include <xmlimport/mappingform.h>

#include <platform/ui/form.h>

#include <QStringList>

namespace dialogtest {

class StandInForm : public ui::Form, public xmlimport::MappingForm
{
    Q_OBJECT

public:
    StandInForm(QWidget *owner, xmlimport::ImportDialogServices &dialog,
                xmlimport::LayoutMapeamento layout);
    ~StandInForm() override;

    ui::Form *form() override { return this; }
    void setXMLDocument1(const QString &text) override { m_xml = text; }
    QString XMLDocument1() const override { return m_xml; }
    void SetChaveNFe(const QString &key) override;
    void ExecutaWS() override;
    QString CNPJEmitente() const override { return m_emitente; }
    QString CNPJEmitenteCTe() const override { return m_tomador; }
    QString CNPJTipoCTe() const override { return m_tipoTomador; }
    void setCodigoFornecedor(double codigo) override { m_fornecedor = codigo; }
    double codigoFornecedor() const override { return m_fornecedor; }

    xmlimport::ImportDialogServices &dialog() { return m_dialog; }

    /// The form being shown (nullptr when none).
    static StandInForm *shown();
    /// What the forms went through: "criado V3", "ExecutaWS", "exibido", "liberado"...
    static QStringList &events();

private:
    xmlimport::ImportDialogServices &m_dialog;
    QString m_layout;
    QString m_xml;
    QString m_emitente;
    QString m_tomador;
    QString m_tipoTomador;
    double m_fornecedor = 0;
};

/// The names of a folder in the order the file system lists them (readdir).
QStringList listedInOrder(const QString &folder);

/// Registers the stand-in for the three layouts (or only for the current one).
void registerStandIns(bool olderLayoutsToo);

} // namespace dialogtest
