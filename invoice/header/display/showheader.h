#pragma once

// The showing of either header form around the framework's show: one sequence for both
// generations, the rooms' steps deciding by the form's policy.

#include <framework/forms/C_DetailGrid2.h>

namespace header {

/// The framework's state (main table, commit hook, first field, the window maximised), the
/// showing's flags and counters, the framework's show, then the rest of the showing.
template <typename Form> void showHeader(Form &form)
{
    form.MainTable = form.documento();
    form.V_Carrega_CPF_CNPJ = false;
    form.setMaximized(true);
    form.OnCommit = Form::enviaWebhookReclassificacao;
    form.FirstTabField = form.DBEdit1;
    form.beginShowing();
    form.TF_DetailGrid2::FormShow();
    form.showDocument();
}

/// The close questions, the framework's close, then the datasets closed and the list read again.
template <typename Form> void closeHeader(Form &form, QObject *Sender, ui::CloseAction &Action)
{
    if (!form.confirmClose(Action))
        return;
    form.TF_DetailGrid2::FormClose(Sender, Action);
    form.endClose(Action);
}

} // namespace header
