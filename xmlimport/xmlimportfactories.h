#pragma once

namespace xmlimport {

/// Lets the browses create the import dialog and the mapping forms, which sit above them.
void registerImportForms();

} // namespace xmlimport
