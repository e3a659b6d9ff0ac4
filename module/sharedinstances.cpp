#include "sharedinstances.h"

#include <framework/U_Erro.h>

#include <platform/ui/form.h>

QObject *F_PesquisaGlobal = nullptr;
QObject *F_PesquisaGlobal2 = nullptr;
QObject *F_PesquisaGlobal5 = nullptr;
QObject *F_PesquisaGlobal5Report = nullptr;
QObject *F_Erro = nullptr;

namespace notaentrada {

namespace {

QObject *placeholder(QWidget *owner)
{
    return new ui::Form(owner);
}

ui::Form *browsePlaceholder(QWidget *owner, const QString &name)
{
    auto *form = ui::createForm<ui::Form>(owner, name);
    form->setCaption(QStringLiteral("Notas Entrada"));
    form->resize(800, 500);
    return form;
}

} // namespace

shell::LibraryParts libraryParts()
{
    shell::LibraryParts parts;
    // Created in this order; LibExit frees by releaseOrder, F_PesquisaGlobal5Report stays with
    // the application object until the library unloads.
    parts.sharedInstances = {
        {"F_PesquisaGlobal", placeholder, &F_PesquisaGlobal, true, 1},
        {"F_PesquisaGlobal2", placeholder, &F_PesquisaGlobal2, true, 2},
        {"F_PesquisaGlobal5", placeholder, &F_PesquisaGlobal5, true, 3},
        {"F_PesquisaGlobal5Report", placeholder, &F_PesquisaGlobal5Report, false, 0},
        {"F_Erro", [](QWidget *owner) -> QObject * { return ui::createForm<TF_Erro>(owner); }, &F_Erro, true, 4},
    };
    parts.createClassicBrowse = [](QWidget *owner) { return browsePlaceholder(owner, QStringLiteral("F_Nota_Entrada")); };
    parts.createUnifiedBrowse = [](QWidget *owner) { return browsePlaceholder(owner, QStringLiteral("F_Nota_Entrada_Novo")); };
    parts.installExceptionHandler = [] { installErrorDialog(&F_Erro); };
    return parts;
}

} // namespace notaentrada
