#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

/// A failure of a shell routine, with the message for the user (in Portuguese).
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

/// A text read as a number is not one: the routines that read a text digit by digit raise it.
class ConversionError : public Error
{
public:
    using Error::Error;

    /// The message the system shows for a text that is not an integer.
    static ConversionError notAnInteger(const QString &text)
    {
        return ConversionError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    }
};

} // namespace shell
