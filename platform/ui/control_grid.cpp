/*
 * Shows a data set as a column of rows of equal height. One panel of live controls sits over the
 * current row; every other row is painted by drawing each bound control's field value at that
 * control's place. follow() fetches enough rows, keeps the current row between m_top and
 * m_top+m_rows, updates the scroll bar, and calls placePanel to move the panel or hide it. Keys
 * from the grid, or from the panel's direct children, go through rowKey to insert, delete, post
 * and move records.
 */
#include "platform/ui/control_grid.h"

#include "platform/db/dataset.h"
#include "platform/data/dataset_model.h"
#include "platform/ui/db_control.h"
#include "platform/ui/db_text.h"
#include "platform/ui/design.h"
#include "platform/data/field_text.h"
#include "platform/ui/guard.h"

#include <QChildEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFrame>

namespace ui {

namespace {

// The field a control of the panel shows, empty for other controls.
QString fieldOf(QWidget* control)
{
    // DBControl is checked with dynamic_cast and DBText with qobject_cast; any other control has
    // no field and is not painted in other rows.
    if (auto* c = dynamic_cast<DBControl*>(control))
        return c->link().fieldName();
    if (auto* t = qobject_cast<DBText*>(control))
        return t->link().fieldName();
    return {};
}

} // namespace

ControlGrid::ControlGrid(QWidget* parent)
    : QWidget(parent), m_model(new data::DataSetModel(this)), m_panel(new QWidget(this)),
      m_scroll(new QScrollBar(Qt::Vertical, this))
{
    m_panel->setAutoFillBackground(true);
    m_panel->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    connectGuarded(m_model, &data::DataSetModel::currentRowChanged, this, [this] { follow(); });
    connectGuarded(m_model, &QAbstractItemModel::modelReset, this, [this] { follow(); });
    connectGuarded(m_model, &QAbstractItemModel::rowsInserted, this, [this] { follow(); });
    connectGuarded(m_model, &QAbstractItemModel::dataChanged, this, [this] { update(); });
    connectGuarded(m_scroll, &QScrollBar::valueChanged, this, [this](int top) {
        m_top = top;
        placePanel();
        update();
    });
    // The default panel size is 200 by 29 design pixels.
    setPanelSize(200, 29);
}

bool ControlGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Controls added to the panel later get this filter too, so their keys reach rowKey; only
    // direct children of the panel are handled.
    if (watched == m_panel && event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
        return false;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->parentWidget() != m_panel)
        return false;
    // Before the control: a text box would take Ctrl+Del for its own deleting of a word.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override keeps Ctrl+Del a key press rather than a shortcut, and the
        // control never sees the override; the press then comes to the KeyPress branch below.
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    bool taken = false;
    guard([&] { taken = rowKey(w, static_cast<QKeyEvent*>(event)); });
    return taken;
}

bool ControlGrid::rowKey(QWidget* from, const QKeyEvent* key)
{
    db::DataSet* ds = m_model->dataSet();
    if (!ds || !ds->active())
        return false;
    // The keypad modifier is ignored, so keypad keys act like the main ones.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool textBox = qobject_cast<QLineEdit*>(from) != nullptr;
    // Ctrl+Up and Ctrl+Down move rows from any control; plain arrows move rows only from a line
    // edit, so other controls such as combo boxes keep their arrows.
    const bool up = key->key() == Qt::Key_Up && (mods == Qt::ControlModifier || (textBox && mods == Qt::NoModifier));
    const bool down = key->key() == Qt::Key_Down && (mods == Qt::ControlModifier || (textBox && mods == Qt::NoModifier));
    if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
        // What is being typed reaches its row first, as a click elsewhere would.
        if (auto* c = dynamic_cast<DBControl*>(from))
            c->commit();
        ds->insert();
    } else if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
        // In Insert state Ctrl+Del cancels the new record; otherwise it deletes the current
        // record, unless the set is empty.
        if (!ds->isEmpty() || ds->state() == db::DataSetState::Insert)
            ds->state() == db::DataSetState::Insert ? ds->cancel() : ds->deleteRecord();
    } else if (up || down) {
        if (auto* c = dynamic_cast<DBControl*>(from))
            c->commit();
        // Pending edits are posted before moving, so leaving the row saves them.
        if (ds->state() != db::DataSetState::Browse)
            ds->post();
        if (up)
            ds->prior();
        else
            ds->next();
    } else {
        return false;
    }
    // From the grid itself (no row yet), typing goes on in the new row.
    follow();
    // A key from the grid itself focuses the first control of the row; otherwise focus returns to
    // the control that had it, now on the new row.
    QWidget* next = from == this ? rowControl(true) : from;
    if (next && next->isVisible())
        next->setFocus();
    return true;
}

QWidget* ControlGrid::rowControl(bool first) const
{
    QWidget* found = nullptr;
    // The row's controls in the window's focus chain, wherever the chain has put them.
    for (QWidget* w = m_panel->nextInFocusChain(); w && w != m_panel; w = w->nextInFocusChain()) {
        if (!m_panel->isAncestorOf(w))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(m_panel) || !w->isEnabled())
            continue;
        found = w;
        if (first)
            break;
    }
    return found;
}

void ControlGrid::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_panel->isVisible())
        return;
    // Backtab focuses the last control of the row; any other reason focuses the first.
    if (QWidget* w = rowControl(event->reason() != Qt::BacktabFocusReason))
        w->setFocus(event->reason());
}

void ControlGrid::keyPressEvent(QKeyEvent* event)
{
    bool taken = false;
    guard([&] { taken = rowKey(this, event); });
    if (!taken)
        QWidget::keyPressEvent(event);
}

void ControlGrid::setDataSource(db::DataSource* source) { m_model->setDataSource(source); }

void ControlGrid::setPanelSize(int designWidth, int designHeight)
{
    m_panelSize = QSize(scaled(designWidth), scaled(designHeight));
    m_panel->resize(m_panelSize);
    placePanel();
}

void ControlGrid::setRowCount(int visibleRows)
{
    // At least one row is always shown.
    m_rows = qMax(1, visibleRows);
    follow();
}

// Keeps the current record in view, fetching the rows a full page needs.
void ControlGrid::follow()
{
    // For example, with m_top 10 and m_rows 5, rows are fetched until there are 15 or no more can
    // come.
    while (m_model->rowCount() < m_top + m_rows && m_model->canFetchMore({}))
        m_model->fetchMore({});
    const int current = m_model->currentRow();
    // The window moves just far enough: with current 17, top 10 and 5 rows, top becomes 17-5+1 =
    // 13.
    if (current >= 0 && current < m_top)
        m_top = current;
    else if (current >= m_top + m_rows)
        m_top = current - m_rows + 1;
    // One extra row is counted while more can be fetched. For example, 20 rows fetched with more
    // to come give 21, and with 5 rows shown the range is 0..16.
    const int rows = m_model->rowCount() + (m_model->canFetchMore({}) ? 1 : 0);
    // Blocking the signals keeps setValue from re-entering the valueChanged handler, which would
    // set m_top and place the panel again.
    const QSignalBlocker block(m_scroll);
    m_scroll->setRange(0, qMax(0, rows - m_rows));
    m_scroll->setPageStep(m_rows);
    m_top = qMin(m_top, qMax(0, rows - 1));
    m_scroll->setValue(m_top);
    placePanel();
    update();
}

void ControlGrid::placePanel()
{
    const int current = m_model->currentRow();
    // The panel is hidden while the current row is scrolled out of view; otherwise it sits at
    // (current - top) rows down.
    const bool shown = current >= m_top && current < m_top + m_rows;
    m_panel->setVisible(shown);
    if (shown)
        m_panel->move(0, (current - m_top) * m_panelSize.height());
}

void ControlGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = m_scroll->sizeHint().width();
    // The scroll bar runs along the right edge at its hinted width.
    m_scroll->setGeometry(width() - w, 0, w, height());
}

void ControlGrid::paintRow(QPainter& painter, int row, int y)
{
    db::DataSet* ds = m_model->dataSet();
    // Only the panel's direct children are painted, matching the controls that eventFilter
    // handles.
    for (QWidget* control : m_panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QString field = fieldOf(control);
        db::Field* f = ds && !field.isEmpty() ? ds->findField(field) : nullptr;
        if (!f || !control->isVisibleTo(m_panel))
            continue;
        const QRect r = control->geometry().translated(0, y);
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control)) {
            QStyleOptionFrame frame;
            frame.initFrom(control);
            frame.rect = r;
            frame.lineWidth = 1;
            // Painted copies never show a focus frame.
            frame.state &= ~QStyle::State_HasFocus;
            style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, control);
        }
        painter.setFont(control->font());
        painter.setPen(control->palette().color(QPalette::Text));
        painter.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         data::displayText(ds->valueAt(row, f->index()), f->dataType()));
    }
}

void ControlGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int h = m_panelSize.height();
    // Each shown row gets a separator line; the current row's content is left unpainted because
    // the panel covers it.
    for (int i = 0; i < m_rows; ++i) {
        const int row = m_top + i;
        if (row >= m_model->rowCount())
            break;
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, (i + 1) * h - 1, m_panelSize.width(), (i + 1) * h - 1);
        if (row != m_model->currentRow())
            paintRow(painter, row, i * h);
    }
}

void ControlGrid::mousePressEvent(QMouseEvent* event)
{
    // The row comes from the click's y position: with a row height of 29, y 60 is m_top+2. The
    // qMax keeps a zero height from dividing by zero.
    const int row = m_top + int(event->position().y()) / qMax(1, m_panelSize.height());
    if (row < m_model->rowCount() && row != m_model->currentRow())
        m_model->setCurrentRow(row);
}

void ControlGrid::wheelEvent(QWheelEvent* event)
{
    // One row per 120 units, one standard wheel notch. setValue stays within the range and emits
    // valueChanged, which moves m_top.
    m_scroll->setValue(m_scroll->value() - event->angleDelta().y() / 120);
}

} // namespace ui
