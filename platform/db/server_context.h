#pragma once
// Per-connection state that the server side (SQL functions, routines) reads and writes.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace db {

struct ServerContext {
    QString userName;                 // from the connection's USER NAME parameter
    QChar decimalChar = '.';          // numeric characters of the session (NLS)
    QChar groupChar = ',';
    std::optional<QDateTime> pinnedClock; // fixes SYSDATE, for tests and --now
    QStringList enabledRoles;         // SET ROLE

    // The server clock (SYSDATE), local time, whole seconds.
    QDateTime now() const;

    // State that routines installed on the connection keep for its whole life, one object per
    // type, made on first use. The engine never looks inside.
    template <class T> T& state()
    {
        std::shared_ptr<void>& slot = m_states[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
};

} // namespace db
