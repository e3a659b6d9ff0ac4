#pragma once

#include "document.h"

#include <memory>

class QPrinter;

namespace report {

/// Where printed reports go. The default sends them to the system's default printer through
/// QPrinter; tests and unattended jobs install their own.
class Printer
{
public:
    virtual ~Printer() = default;
    /// @throw std::runtime_error (Portuguese message) when there is no printer to print on.
    virtual void print(const Document &document, int copies) = 0;
};

/// The printer service in use.
Printer &printer();
/// Replaces the printer service; nullptr restores the default. Returns the previous one.
std::shared_ptr<Printer> setPrinter(std::shared_ptr<Printer> printer);

/// Draws document on an already configured QPrinter, each page in its own orientation.
/// @throw std::runtime_error when the printer cannot start.
void printDocument(const Document &document, QPrinter &printer, int copies = 1);

} // namespace report
