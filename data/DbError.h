#pragma once

#include <QString>
#include <stdexcept>

namespace data {

// Raised by every database operation that fails; what() carries the server's own message
// so the default error box can show it unchanged.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace data
