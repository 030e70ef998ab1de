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
    current_ = cursor;
    history.append(cursor);
}

ScriptedServices::ScriptedServices() : previous_(services())
{
    services() = Services{&messages, &cursor, &clipboard};
}

ScriptedServices::~ScriptedServices() { services() = previous_; }

} // namespace ui
