#pragma once
// A person at the keyboard and the mouse. A journey is a table of steps run from the event loop,
// so that modal windows (the detail screen, a lookup, a question) take part as they do for a
// person: keys go to the window that has the focus and clicks to a point of a window where a
// visible control is, both through the window system's entry, and Qt routes them (short-cuts,
// menus, the focus chain, exit handlers, modal loops). No step calls a handler or sets a value;
// checks read what the screen shows.
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

class QWidget;

namespace teste {

struct Passo {
    QString descricao;
    // The step waits until this holds; null when it only needs its window to be active.
    std::function<bool()> pronto;
    // Acts or checks; a non-empty text is a failure.
    std::function<QString()> faz;
    // The window the step needs active (objectName or class name); empty keeps the last one.
    QString janela;
};
using Jornada = QList<Passo>;

// The window the person looks at: the active popup, else the active window.
QWidget* janelaAtiva();
// A visible control of the active window, by name; nullptr when there is none.
QWidget* controle(const QString& nome);
// Its text as shown: a label, an edit box, a combo box, a button, a radio group's choice.
QString textoDe(QWidget* w);

// Waits until the named window (objectName, or class name such as "QMessageBox") is active;
// the steps after it act there.
Passo na(const QString& janela);
// A key (with modifiers) to the focused window.
Passo tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// Text typed one key at a time, any character.
Passo digita(const QString& texto);
// Left click (or double click) at the centre of a visible control of the active window.
Passo clica(const QString& nome, bool duplo = false);
// Right click at the centre of a visible control (its pop-up menu).
Passo clicaDireito(const QString& nome);
// The item with this caption (without its '&') of the open pop-up menu, clicked.
Passo escolheNoMenu(const QString& legenda);
// The button with this caption (without its '&') in the active window, clicked.
Passo clicaBotao(const QString& legenda);
// A click on a column's title of a grid (a banded grid or a table) of the active window.
Passo clicaTitulo(const QString& grade, int coluna);
// A click, or a double click, on a row of a grid of the active window.
Passo clicaLinha(const QString& grade, int linha, bool duplo = false);
// The focus is in the named control (or a child of it).
Passo focoEm(const QString& nome);
// The named control shows this text.
Passo mostra(const QString& nome, const QString& texto);
// The active window (a message box, say) shows text containing this.
Passo dizendo(const QString& trecho);
// Any other check; a non-empty text is the failure.
Passo confere(const QString& descricao, std::function<QString()> teste);

// Runs the journey; empty when every step held, otherwise the failing step, why, and the log of
// the steps taken. A step that cannot start within limiteMs fails; every modal window still
// open at the end is closed, and counts as a failure.
QString percorre(const Jornada& jornada, int limiteMs = 8000);
// The same with the steps made as they are needed; the journey ends when proximo gives none.
QString percorre(const std::function<std::optional<Passo>()>& proximo, int limiteMs = 8000);

} // namespace teste
