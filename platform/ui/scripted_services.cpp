/*
 * Records what the module asked of the scripted services and answers from the script.
 */
#include "platform/ui/scripted_services.h"

namespace ui {

Answer ScriptedMessages::show(const QString& text, Icon icon, Buttons buttons)
{
    Answer answer = buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    if (!answers.isEmpty())
        answer = answers.takeFirst();
    shown.append({text, icon, buttons, answer});
    return answer;
}

void ScriptedCursor::set(Cursor cursor)
{
    m_current = cursor;
    history.append(cursor);
}

ScriptedServices::ScriptedServices() : m_previous(services())
{
    // Points the process-wide services at these members, so this object must outlive every use of
    // them.
    services() = Services{&messages, &cursor, &clipboard};
}

ScriptedServices::~ScriptedServices() { services() = m_previous; }

} // namespace ui
