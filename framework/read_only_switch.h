#pragma once
// The detail form's read-only display for a user without the update right: the form's show
// handler is detached, every tool-bar button and menu item (of exactly those kinds, Exit
// excepted) is disabled and every plain data grid made read-only, each with its state recorded
// so that the next new record puts the designed state back.
//
// The record has no fixed bound, and a second read-only display before a restore records
// nothing again: the controls are already switched, so recording them then would make the
// restore leave them disabled.
#include "platform/ui/events.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <vector>

class QObject;

namespace morva::framework {

class ReadOnlySwitch {
public:
    // Detaches showHandler and switches the components; names in `except` are left alone.
    void engage(const QList<QObject*>& components, ui::Notify& showHandler,
                const QStringList& except);
    // Puts the show handler and every recorded state back and forgets them.
    void restore(ui::Notify& showHandler);
    // Gives the form its show handler back when a read-only display detached it.
    void reattachShow(ui::Notify& showHandler) const;

    // Entries in use, entry 0 (the show handler) included; 0 when nothing is recorded.
    int count() const { return m_engaged ? int(m_entries.size()) + 1 : 0; }

private:
    struct Entry {
        QPointer<QObject> object;
        QString kind; // "TSpeedButton", "TMenuItem" or "TDBGrid"
        bool enabled = true;
        bool readOnly = false;
    };
    std::vector<Entry> m_entries;
    ui::Notify m_savedShow;
    bool m_engaged = false;
};

} // namespace morva::framework
