#pragma once

#include <tests/support/ui_driver.h>

#include <platform/ui/form.h>

#include <QApplication>

#include <functional>
#include <vector>

namespace tests {

/// Runs call (which opens a modal dialog of its own) and the steps inside that dialog's modal
/// loop, in order, with the driver's safety net. Steps left when call returns do not run.
inline void duringModal(const std::function<void()> &call, std::vector<ui::test::Step> steps)
{
    ui::Form host(nullptr, QStringLiteral("F_Host"));
    std::vector<ui::test::Step> all;
    all.push_back([&] {
        call();
        host.setModalResult(ui::ModalResult::Ok);
    });
    for (auto &s : steps)
        all.push_back(std::move(s));
    ui::test::runModal(host, std::move(all));
}

/// The active modal dialog as T (nullptr when it is another kind).
template <typename T>
T *activeDialog()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

} // namespace tests
