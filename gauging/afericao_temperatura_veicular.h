#pragma once
// U_AfericaoTemperaturaVeicular: the register of vehicle temperature gaugings, the one screen
// the host opens.
#include <QDateTime>
#include <QDialog>

class TF_AfericaoTemperaturaVeicular : public QDialog {
    Q_OBJECT
public:
    explicit TF_AfericaoTemperaturaVeicular(QWidget* parent = nullptr);

    // Non-modal: shows the screen and returns; closing it only hides it. Modal: refuses to open
    // when the server clock is more than three hours away from the local one, otherwise runs
    // the screen until it closes. A modal screen is destroyed when this returns, in every case.
    void MostraTela(bool Modal);

    // Whether the two clocks are close enough to work (three hours either way, inclusive).
    static bool relogiosCompativeis(const QDateTime& servidor, const QDateTime& local);
};

// The screen the last call of the entry created (it may have been destroyed since).
extern TF_AfericaoTemperaturaVeicular* F_AfericaoTemperaturaVeicular;
