/*
 * Supplies a mapping form for the dialog tests that logs what happens to it instead of doing the
 * real work. registerStandIns hands the dialog a factory per layout; the form built from it then
 * appends its creation, key, execution, display and release to one list that tests read through
 * events(). That list and the pointer to the form last shown are shared by all forms, and nothing
 * here clears the list between tests.
 */
#include "standinform.h"

#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QFile>
#include <QPointer>

#include <dirent.h>

namespace dialogtest {

namespace {

// A QPointer turns null when the form is destroyed, so shown() never hands out a dangling pointer.
QPointer<StandInForm> &current()
{
    static QPointer<StandInForm> form;
    return form;
}

QString nome(xmlimport::LayoutMapeamento layout)
{
    switch (layout) {
    case xmlimport::LayoutMapeamento::Primeira:
        return QStringLiteral("V1");
    case xmlimport::LayoutMapeamento::Segunda:
        return QStringLiteral("V2");
    case xmlimport::LayoutMapeamento::Atual:
        return QStringLiteral("V3");
    }
    return {};
}

} // namespace

StandInForm::StandInForm(QWidget *owner, xmlimport::ImportDialogServices &dialog,
                         xmlimport::LayoutMapeamento layout)
    : ui::Form(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_") + nome(layout)),
      m_dialog(dialog), m_layout(nome(layout))
{
    setWindowFlag(Qt::Window);
    events() << QStringLiteral("criado ") + m_layout;
    // Runs on display, not on construction, so the supplier logged is the one m_fornecedor holds
    // by then.
    onShow = [this] {
        current() = this;
        events() << QStringLiteral("exibido fornecedor %1").arg(m_fornecedor);
    };
}

StandInForm::~StandInForm()
{
    events() << QStringLiteral("liberado ") + m_layout;
}

void StandInForm::SetChaveNFe(const QString &key)
{
    events() << QStringLiteral("SetChaveNFe ") + key;
}

// Reads m_xml, which must be set beforehand. The recipient goes straight to the dialog, while the
// issuer stays in the form's own fields. An NF-e returns early and leaves the payer fields
// untouched.
void StandInForm::ExecutaWS()
{
    events() << QStringLiteral("ExecutaWS");
    const xml::Document document = xml::loadText(m_xml);
    if (m_dialog.tipoDocumento() == xmlimport::TipoDocumento::NFe) {
        const xml::Node inf = document.root("nfeProc").at("NFe/infNFe");
        m_dialog.SetCNPJDestinatario(xml::cnpjOrCpf(inf.child("dest")));
        m_emitente = xml::cnpjOrCpf(inf.child("emit"));
        return;
    }
    const xml::Node inf = document.root("cteProc").at("CTe/infCte");
    m_dialog.SetCNPJDestinatario(xml::cnpjOrCpf(inf.child("dest")));
    m_emitente = inf.text("emit/CNPJ");
    // Only what the dialog compares: the other payer's CNPJ, else the recipient.
    const xml::Node outro = inf.at("ide/toma4");
    // With a toma4 element the payer is its CNPJ and the type "4"; without one, the recipient's
    // CNPJ and "3".
    m_tomador = outro ? outro.text("CNPJ") : inf.text("dest/CNPJ");
    m_tipoTomador = outro ? QStringLiteral("4") : QStringLiteral("3");
}

StandInForm *StandInForm::shown()
{
    return current().data();
}

QStringList &StandInForm::events()
{
    static QStringList list;
    return list;
}

// Uses readdir directly to keep the raw, unsorted directory order. The result includes "." and
// "..", and is empty if the folder cannot be opened.
QStringList listedInOrder(const QString &folder)
{
    QStringList names;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    while (dirent *entry = dir ? readdir(dir) : nullptr)
        names << QFile::decodeName(entry->d_name);
    if (dir)
        closedir(dir);
    return names;
}

void registerStandIns(bool olderLayoutsToo)
{
    for (const xmlimport::LayoutMapeamento layout :
         {xmlimport::LayoutMapeamento::Primeira, xmlimport::LayoutMapeamento::Segunda,
          xmlimport::LayoutMapeamento::Atual}) {
        if (layout != xmlimport::LayoutMapeamento::Atual && !olderLayoutsToo) {
            // The older layouts are registered with an empty factory, not skipped.
            xmlimport::registerMappingForm(layout, {});
            continue;
        }
        // The layout is captured by value because the factory outlives the loop variable.
        xmlimport::registerMappingForm(layout, [layout](QWidget *owner,
                                                        xmlimport::ImportDialogServices &dialog) {
            return std::unique_ptr<xmlimport::MappingForm>(new StandInForm(owner, dialog, layout));
        });
    }
}

} // namespace dialogtest
