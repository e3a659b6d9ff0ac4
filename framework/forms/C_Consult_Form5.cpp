/*
 * Builds the consultation window on top of the single form: extra tool bar buttons, a named print
 * dialog object and a title sort for derived screens to bind. Clicks reach the code through
 * handlers assigned in the constructor.
 */
#include <framework/forms/C_Consult_Form5.h>

#include <framework/filters/titlesort.h>
#include <framework/forms/formframe.h>

#include <platform/ui/speedbutton.h>
#include <platform/ui/vclclass.h>

// The base constructor runs first, since B_Sair and ToolBar1 are used here without being created.
TF_Consult_Form5::TF_Consult_Form5(QWidget *owner, const QString &name)
    : TF_Single_Form5(owner, name)
{
    framework::setBorder(this, framework::Border::SizeableMaximize);
    B_Sair->setHint(QStringLiteral("Fechar a janela"));
    ToolButton1 = framework::addToolBarDivider(ToolBar1, QStringLiteral("ToolButton1"));
    B_Localiza = framework::addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"),
                                             QStringLiteral("&Localizar"),
                                             QStringLiteral("Localiza um registro"));
    b_detalhe = framework::addToolBarButton(ToolBar1, QStringLiteral("b_detalhe"),
                                            QStringLiteral("&Detalhes"),
                                            QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = framework::addToolBarButton(ToolBar1, QStringLiteral("b_imprime"),
                                            QStringLiteral("&Imprime"),
                                            QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = framework::addToolBarButton(ToolBar1, QStringLiteral("b_grafico"),
                                            QStringLiteral("&Gráfico"),
                                            QStringLiteral("Exibir o gráfico da consulta"));
    // Hidden from the start; a screen that offers a chart has to show the button itself.
    b_grafico->hide();
    PrintDialog1 = new QObject(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    ui::setVclClass(PrintDialog1, "TPrintDialog");

    // The lambda calls the virtual method, so an override in a derived screen runs without binding
    // the button again.
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
}

void TF_Consult_Form5::B_LocalizaClick()
{
    setActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(ui::GridColumn *Column)
{
    // Does nothing when no query is found behind the column.
    framework::sortDetailByTitle(Column);
}
