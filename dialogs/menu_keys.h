#pragma once
// Popup-menu short-cuts as the suite's dialogs resolve them: the menus carried by the focused
// control and by the controls around it, innermost first; the first enabled item with the key
// runs (through the guard) and takes the key. A disabled item's key does nothing. Qt's own
// short-cut map would call two menus with the same key ambiguous and run neither.
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace morva::dialogs {

class MenuKeys : public QObject {
    Q_OBJECT
public:
    explicit MenuKeys(QWidget* window);
    ~MenuKeys() override;

    // The popup menu of a control (or of the window itself).
    void carry(QWidget* carrier, QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* claim(int keyCombination) const;

    QWidget* m_window;
    QList<QPair<QPointer<QWidget>, QPointer<QMenu>>> m_menus;
};

} // namespace morva::dialogs
