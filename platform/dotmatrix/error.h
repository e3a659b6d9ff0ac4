#pragma once

#include <QString>

#include <stdexcept>

namespace dotmatrix {

/// A print that cannot go on: misuse of the document or an output that cannot be written.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace dotmatrix
