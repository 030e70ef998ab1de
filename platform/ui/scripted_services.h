#pragma once
// Scripted services for tests: they record what the module showed and answer from a script.
//
//     ui::ScriptedServices scripted;            // installed until it goes out of scope
//     scripted.messages.answers << ui::Answer::No;
//     ... run the action ...
//     QCOMPARE(scripted.messages.shown.last().text, "Deseja excluir registro?");
#include "platform/ui/services.h"

#include <QList>
#include <QString>

namespace ui {

class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString text;
        Icon icon;
        Buttons buttons;
        Answer answer;
    };
    // Answers given in order; when they run out, the first button of the set (Ok or Yes).
    QList<Answer> answers;
    QList<Shown> shown;

    Answer show(const QString& text, Icon icon, Buttons buttons) override;
};

class ScriptedCursor : public ScreenCursor {
public:
    // Every cursor set, in order.
    QList<Cursor> history;

    Cursor current() const override { return m_current; }
    void set(Cursor cursor) override;

private:
    Cursor m_current = Cursor::Default;
};

class ScriptedClipboard : public Clipboard {
public:
    QString content;

    QString text() const override { return content; }
    void setText(const QString& text) override { content = text; }
};

// Installs the three scripted services and puts the previous ones back when destroyed.
class ScriptedServices {
public:
    ScriptedServices();
    ~ScriptedServices();
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    ScriptedMessages messages;
    ScriptedCursor cursor;
    ScriptedClipboard clipboard;

private:
    Services m_previous;
};

} // namespace ui
