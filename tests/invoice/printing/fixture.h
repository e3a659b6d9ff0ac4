#pragma once

// Documents for the layouts: one company and category, three suppliers (a CNPJ, a CPF with a rural
// property, a 12-digit tax id), a customer, a carrier, fifteen materials and the title species.
// Each test document is written with its own key by insertDocument.

#include <QString>

namespace printingtest {

/// The shared rows, written once per binary.
void loadBase();

struct Document
{
    int key;
    int supplier = 10; ///< 0: none (the document names a customer instead)
    bool number = true;
    bool carrier = true;
    const char *plate = nullptr; ///< the document's own plate
    bool ruralProperty = false;
    int items = 3;
    bool zeroAndNegativeValues = false;
    int titles = 2; ///< of species "TIT", 30 characters each as printed; one "ADT" title besides
    QString observation = {};
};

/// Writes the document with its items and titles (any earlier one of that key is replaced).
void insertDocument(const Document &document);

} // namespace printingtest
