#pragma once

// What a benchmark of the import's whole road stands on: the screens it opens registered, every
// question answered OK, the layer's session, the global lookup form, and the save's fixture (the
// browse's rows, the learned mappings of company 73 and supplier 920, what the save reads).

#include <bench/support/answeringdialogs.h>

#include <tests/support/db_environment.h>
#include <tests/xmlimport/save/savescreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/header/headereditors.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>
#include <platform/db/database.h>
#include <platform/ui/dialogs.h>
#include <xmlimport/xmlimportfactories.h>

#include <memory>

namespace bench {

/// Opens db and the save's fixture on it; the global lookup form made (the caller deletes it
/// and clears F_PesquisaGlobal5 at the end).
inline TF_PesquisaGlobal5 *openOnTheSaveFixture(std::unique_ptr<db::Database> &db)
{
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    xmlimport::registerImportForms();
    ui::setDialogs(std::make_shared<AnsweringDialogs>(ui::ModalResult::Ok));
    db = tests::openDatabase();
    TF_PesquisaGlobal5 *pesquisa = ui::createForm<TF_PesquisaGlobal5>(nullptr);
    F_PesquisaGlobal5 = pesquisa;
    browsetest::loadFixture();
    tests::adminExec(enginetest::arquivo("aprendidos.sql"));
    tests::adminExec(savetest::kGravacao());
    return pesquisa;
}

} // namespace bench
