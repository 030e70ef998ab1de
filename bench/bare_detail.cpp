/*
 * Builds the bare side's detail dialog by hand from plain Qt widgets. Every position and size goes
 * through placed, so each number in the constructor is in the design's units and is passed to
 * ui::scaled, not a pixel count. The constructor makes the whole widget tree once: a tool bar, a
 * sunken line, and a data panel with labels, line edits, lookup buttons, the type radio group and
 * the result group. It keeps pointers to the boxes that showEmpty later fills. showEmpty resets
 * those boxes from an EmptyGauging, shows the dialog application-modal and focuses the date box,
 * and the same dialog can take it again on each New.
 */
#include "bench/bare_detail.h"

#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace morva::bench {

namespace {

// Passes each of the four design values through ui::scaled before setGeometry and hands back the
// same widget as its own type W, so a widget can be made, placed and configured in one expression;
// the parent given to its constructor owns it.
template <class W>
W* placed(W* w, int left, int top, int width, int height)
{
    w->setGeometry(ui::scaled(left), ui::scaled(top), ui::scaled(width), ui::scaled(height));
    return w;
}

// Changes only the WindowText role of a copy of the widget's palette, so every other role stays as
// the widget had it.
void setTextColor(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

// Captions default to 150 by 14 design units; the text is read as UTF-8 so the accented literals
// come through intact.
QLabel* label(QWidget* parent, const char* text, int left, int top, int width = 150, int height = 14)
{
    return placed(new QLabel(QString::fromUtf8(text), parent), left, top, width, height);
}

// Every line edit shares the design height 22; only its left, top and width vary.
QLineEdit* edit(QWidget* parent, int left, int top, int width)
{
    return placed(new QLineEdit(parent), left, top, width, 22);
}

// A 22 by 22 auto-raised button with a 16-unit icon that never takes focus, so Tab from a code box
// is not stopped on it.
QToolButton* lookup(QWidget* parent, int left, int top)
{
    auto* b = placed(new QToolButton(parent), left, top, 22, 22);
    b->setIcon(ui::glyph(ui::Glyph::Lookup));
    b->setIconSize(QSize(ui::scaled(16), ui::scaled(16)));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// All tool buttons sit on one row at top 7, 65 by 26, bold navy text under a 12-unit icon; the
// callers vary only left (5, 70, 143).
QToolButton* toolButton(QWidget* parent, const char* text, ui::Glyph glyph, int left)
{
    auto* b = placed(new QToolButton(parent), left, 7, 65, 26);
    b->setText(QString::fromUtf8(text));
    b->setIcon(ui::glyph(glyph));
    b->setIconSize(QSize(ui::scaled(12), ui::scaled(12)));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(ui::designFont(11, true));
    setTextColor(b, ui::colors::navy());
    return b;
}

} // namespace

BareDetail::BareDetail()
{
    setWindowTitle(QStringLiteral("Aferição Temperatura Veicular - Detalhe"));
    setFont(ui::designFont(11));
    setFixedSize(ui::scaled(700), ui::scaled(600));

    // The bar is 37 units high, the line at 34 overlaps its last 3 units, and the data panel
    // starts at 37 with height 563, so 37 + 563 fills the fixed 600.
    auto* bar = placed(new QFrame(this), 0, 0, 700, 37);
    bar->setFrameShape(QFrame::NoFrame);
    toolButton(bar, "&Novo", ui::Glyph::New, 5);
    toolButton(bar, "&Grava", ui::Glyph::Save, 70);
    toolButton(bar, "&Sair", ui::Glyph::Exit, 143);
    auto* line = placed(new QFrame(this), 0, 34, 700, 3);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* data = placed(new QWidget(this), 0, 37, 700, 563);
    const QFont bold = ui::designFont(11, true);

    label(data, "Empresa", 12, 8);
    m_company = placed(new QLabel(data), 12, 24, 80, 18);
    m_company->setFont(bold);
    setTextColor(m_company, ui::colors::navy());
    label(data, "Código", 110, 8);
    m_code = placed(new QLabel(data), 110, 24, 90, 18);
    label(data, "Data", 220, 8);
    m_date = edit(data, 220, 22, 110);
    // Each 9 in the Qt mask takes one digit and the slashes are fixed; empty places show as _.
    m_date->setInputMask(QStringLiteral("99/99/9999;_"));
    // Only an icon at the box's end: nothing is connected to this action here.
    m_date->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);

    label(data, "Equipamento", 12, 52);
    m_vehicle = edit(data, 12, 68, 80);
    lookup(data, 94, 68);
    // Name texts start at 122, just past the lookup button at 94 that is 22 wide.
    m_vehicleName = placed(new QLabel(data), 122, 70, 540, 18);

    label(data, "Motorista", 12, 96);
    m_driver = edit(data, 12, 112, 80);
    lookup(data, 94, 112);
    // Unlike the vehicle and carrier names, the driver's name is an editable box; showEmpty makes
    // it writable again each time.
    m_driverName = edit(data, 122, 112, 540);

    label(data, "Transportadora", 12, 140);
    m_carrier = edit(data, 12, 156, 80);
    lookup(data, 94, 156);
    m_carrierName = placed(new QLabel(data), 122, 158, 540, 18);

    auto* type = placed(new QGroupBox(QStringLiteral("Tipo"), data), 12, 182, 650, 52);
    auto* types = new QGridLayout(type);
    const char* const typeNames[] = {"Truk", "Carreta", "Outros"};
    // The three buttons share the group box as parent, so Qt keeps them mutually exclusive; the
    // layout puts them on row 0, columns 0 to 2.
    for (int i = 0; i < 3; ++i)
        types->addWidget(m_types[i] = new QRadioButton(QString::fromUtf8(typeNames[i]), type), 0, i);

    label(data, "Marca do Equipamento", 12, 236);
    m_brand = edit(data, 12, 252, 260);
    label(data, "Horímetro", 290, 236);
    m_hours = edit(data, 290, 252, 130);

    label(data, "Temperatura Veículo", 12, 280);
    m_vehicleTemp = edit(data, 12, 296, 110);
    label(data, "Cº", 126, 300, 20);
    label(data, "Temperatura Termômetro", 170, 280);
    m_thermometerTemp = edit(data, 170, 296, 110);
    label(data, "Cº", 284, 300, 20);
    label(data, "Desvio", 328, 280);
    m_deviation = edit(data, 328, 296, 90);
    m_deviation->setAlignment(Qt::AlignRight);
    // The deviation is shown but never typed: read-only, right-aligned, with its Base colour set
    // to the Button colour so it looks unlike the boxes that take input.
    m_deviation->setReadOnly(true);
    {
        QPalette p = m_deviation->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        m_deviation->setPalette(p);
    }
    label(data, "Cº", 422, 300, 20);

    auto* result = placed(new QGroupBox(QStringLiteral("Resultado"), data), 12, 328, 650, 220);
    const char* const results[] = {"Resfriado Mercado Interno", "Congelado Mercado Interno", "Congelado Mercado Externo"};
    for (int i = 0; i < 3; ++i) {
        // Rows fall at 22, 44 and 66; the notes caption at 92 sits below the third row.
        const int top = 22 + 22 * i;
        label(result, results[i], 10, top, 170, 16);
        m_status[i] = placed(new QLabel(result), 184, top, 70, 16);
        m_status[i]->setFont(bold);
        m_bands[i] = placed(new QLabel(result), 258, top, 386, 16);
        m_bands[i]->setFont(bold);
        setTextColor(m_bands[i], ui::colors::grey());
    }
    label(result, "Observações", 10, 92, 170, 16);
    m_notes = placed(new QPlainTextEdit(result), 10, 110, 630, 100);
}

void BareDetail::showEmpty(const EmptyGauging& g)
{
    // The id is a double; casting to qint64 prints it as a whole number, where QString::number of
    // a double would use six significant digits and switch to an exponent for large ids.
    m_company->setText(QString::number(g.company));
    m_code->setText(QString::number(qint64(g.id)));
    // The read-only deviation box is cleared too, since only the user-typed boxes would otherwise
    // be reset by hand.
    for (QLineEdit* e : {m_date, m_vehicle, m_driver, m_driverName, m_carrier, m_brand, m_hours, m_vehicleTemp,
                         m_thermometerTemp, m_deviation})
        e->clear();
    m_driverName->setReadOnly(false);
    m_vehicleName->clear();
    m_carrierName->clear();
    // Carreta, index 1, is the default type; checking it unchecks the other two in the exclusive
    // group.
    m_types[1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        m_status[i]->hide();
        // QStringList::value gives a default QString for a missing index, so a list of fewer than
        // three texts leaves the later bands blank instead of failing.
        m_bands[i]->setText(g.bandTexts.value(i));
    }
    m_notes->clear();
    // Modality is set before show so it applies to this showing of the dialog.
    setWindowModality(Qt::ApplicationModal);
    show();
    // Focus is set after show, once the dialog is visible.
    m_date->setFocus();
}

} // namespace morva::bench
