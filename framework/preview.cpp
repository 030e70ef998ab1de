/*
 * Builds a print-preview form in code. A toolbar holds exit and print buttons, a paging panel
 * (first, prior, a page-number edit, next, last) and a zoom combo box; a status label sits at the
 * bottom and the viewer fills the rest. A popup menu repeats the main actions with shortcuts.
 * Execute attaches the report and shows the form; FormShow applies the initial zoom and schedules
 * generate, which prints into the viewer only once per showing because of Executed. The page box
 * and the viewer stay in sync both ways: leaving the box jumps to the typed page, and pageChanged
 * writes the current page back.
 */
#include "framework/preview.h"

#include "framework/num_edit.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/design.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/guard.h"
#include "platform/ui/panel.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/speed_button.h"
#include "platform/ui/tool_bar.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTimer>

namespace {

// A 25 by 25 icon-only button placed at the given left offset, 19 units down inside its panel; all
// sizes go through ui::scaled.
ui::SpeedButton* pageButton(ui::SpeedButton* b, QWidget* parent, int left, const QString& hint,
                            ui::Glyph glyph)
{
    b->setParent(parent);
    b->setup(QString(), hint, glyph);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFixedSize(ui::scaled(25), ui::scaled(25));
    b->move(ui::scaled(left), ui::scaled(19));
    return b;
}

// A panel of the given width and 49 units high, with a lowered bevel and its caption label at the
// top left.
void toolPanel(ui::Panel* panel, int width, ui::Label* label)
{
    panel->setBevel(ui::BevelKind::None, ui::BevelKind::Lowered);
    panel->setFixedSize(ui::scaled(width), ui::scaled(49));
    label->setParent(panel);
    label->move(ui::scaled(4), ui::scaled(2));
}

} // namespace

TF_Preview::TF_Preview(QWidget* owner) : ui::Form(owner)
{
    setCaption(QStringLiteral("Visualização"));
    setFont(ui::designFont(11));
    setCentred(true);

    ToolBar1 = add<ui::ToolBar>(QStringLiteral("ToolBar1"), this);
    ui::align(ToolBar1, ui::Align::Top, 55);
    B_Sair = add<ui::SpeedButton>(QStringLiteral("B_Sair"));
    B_Sair->setup(QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), ui::Glyph::Exit);
    B_Sair->setFixedSize(ui::scaled(65), ui::scaled(50));
    ToolBar1->addControl(B_Sair);
    B_Imprime = add<ui::SpeedButton>(QStringLiteral("B_Imprime"));
    B_Imprime->setup(QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                     ui::Glyph::Print);
    B_Imprime->setFixedSize(ui::scaled(65), ui::scaled(50));
    ToolBar1->addControl(B_Imprime);
    // A separator 8 units wide between the buttons and the panels.
    ToolBar1->addControl(add<ui::ToolSeparator>(QStringLiteral("ToolButton7"), 8));

    Panel2 = add<ui::Panel>(QStringLiteral("Panel2"));
    Label2 = add<ui::Label>(QStringLiteral("Label2"), QStringLiteral("Paginação"));
    toolPanel(Panel2, 155, Label2);
    SpeedButton3 = pageButton(add<ui::SpeedButton>(QStringLiteral("SpeedButton3")), Panel2, 4,
                              QStringLiteral("Primeira página"), ui::Glyph::First);
    SpeedButton4 = pageButton(add<ui::SpeedButton>(QStringLiteral("SpeedButton4")), Panel2, 29,
                              QStringLiteral("Página anterior"), ui::Glyph::Prior);
    NumEdit1 = add<TNumEdit>(QStringLiteral("NumEdit1"), Panel2);
    NumEdit1->setGeometry(ui::scaled(58), ui::scaled(20), ui::scaled(34), ui::scaled(24));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setAlignment(Qt::AlignHCenter);
    // With 0 decimals the rules reject the separator key, so only whole page numbers can be typed.
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setFont(ui::designFont(13, true));
    NumEdit1->setValue(1);
    SpeedButton5 = pageButton(add<ui::SpeedButton>(QStringLiteral("SpeedButton5")), Panel2, 97,
                              QStringLiteral("Próxima página"), ui::Glyph::Next);
    SpeedButton6 = pageButton(add<ui::SpeedButton>(QStringLiteral("SpeedButton6")), Panel2, 122,
                              QStringLiteral("Última página"), ui::Glyph::Last);
    ToolBar1->addControl(Panel2);

    Panel3 = add<ui::Panel>(QStringLiteral("Panel3"));
    Label3 = add<ui::Label>(QStringLiteral("Label3"), QStringLiteral("Zoom"));
    toolPanel(Panel3, 138, Label3);
    AdrockComboBox1 = add<QComboBox>(QStringLiteral("AdrockComboBox1"), Panel3);
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The order matters: m_initialZoom is an index into this list, and AdrockComboBox1Change
    // matches by text, reading the percentage items by stripping '%'.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"),
                               QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                               QStringLiteral("100%"), QStringLiteral("150%")});
    AdrockComboBox1->setGeometry(ui::scaled(6), ui::scaled(20), ui::scaled(124), ui::scaled(22));
    ToolBar1->addControl(Panel3);

    Panel1 = add<ui::Panel>(QStringLiteral("Panel1"), this);
    ui::align(Panel1, ui::Align::Bottom, 15);
    L_Status = add<ui::Label>(QStringLiteral("L_Status"), QStringLiteral("..."), Panel1);
    L_Status->setFont(ui::designFont(11, true));
    L_Status->setGeometry(ui::scaled(4), 0, ui::scaled(600), ui::scaled(15));

    ppViewer1 = add<report::Viewer>(QStringLiteral("ppViewer1"), this);
    ui::align(ppViewer1, ui::Align::Client);
    // The viewer starts at page width, matching the first item in the list.
    ppViewer1->setZoom(report::Zoom::PageWidth, 100);

    PopupMenu1 = add<ui::PopupMenu>(QStringLiteral("PopupMenu1"), this);
    Imprime1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                                                     QKeySequence(Qt::CTRL | Qt::Key_P)));
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N1")));
    Irparapgina1 = PopupMenu1->addItem(add<ui::MenuItem>(
        QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G)));
    Zoom1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                                                  QKeySequence(Qt::CTRL | Qt::Key_Z)));
    PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("N3")));
    Sair1 = PopupMenu1->addItem(add<ui::MenuItem>(QStringLiteral("Sair1"), QStringLiteral("Sair"),
                                                  QKeySequence(Qt::Key_Escape)));
    setPopupMenu(PopupMenu1);

    events.onShow = ui::on(this, &TF_Preview::FormShow);
    NumEdit1->onEnter = ui::on(this, &TF_Preview::NumEdit1Enter);
    NumEdit1->onExit = ui::on(this, &TF_Preview::NumEdit1Exit);
    // Key is passed by reference so NumEdit1KeyDown can zero it once it has handled the key.
    NumEdit1->onKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { NumEdit1KeyDown(s, k, m); };
    SpeedButton3->onClick = ui::on(this, &TF_Preview::SpeedButton3Click);
    SpeedButton4->onClick = ui::on(this, &TF_Preview::SpeedButton4Click);
    SpeedButton5->onClick = ui::on(this, &TF_Preview::SpeedButton5Click);
    SpeedButton6->onClick = ui::on(this, &TF_Preview::SpeedButton6Click);
    B_Imprime->onClick = ui::on(this, &TF_Preview::B_ImprimeClick);
    B_Sair->onClick = ui::on(this, &TF_Preview::B_SairClick);
    Imprime1->onClick = ui::on(this, &TF_Preview::Imprime1Click);
    Irparapgina1->onClick = ui::on(this, &TF_Preview::Irparapgina1Click);
    Zoom1->onClick = ui::on(this, &TF_Preview::Zoom1Click);
    Sair1->onClick = ui::on(this, &TF_Preview::Sair1Click);
    // currentIndexChanged fires only on a real change, which is why FormShow calls the handler
    // itself when the index is already right.
    ui::connectGuarded(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
                       [this] { AdrockComboBox1Change(AdrockComboBox1); });
    ui::connectGuarded(ppViewer1, &report::Viewer::pageChanged, this,
                       [this] { ppViewer1PageChange(ppViewer1); });
    ui::connectGuarded(ppViewer1, &report::Viewer::statusChanged, this,
                       [this] { ppViewer1StatusChange(ppViewer1); });
    setWindowState(Qt::WindowMaximized);
}

void TF_Preview::Execute(report::Report* Report)
{
    // The report is attached before showing, so the generate scheduled by FormShow has something
    // to print.
    ppViewer1->setReport(Report);
    showModal();
}

void TF_Preview::FormShow(QObject*)
{
    // Reset on every show so that each showing generates its pages again.
    Executed = false;
    // setCurrentIndex to the current index emits no signal, so the handler is called directly to
    // apply the zoom.
    if (AdrockComboBox1->currentIndex() == m_initialZoom)
        AdrockComboBox1Change(AdrockComboBox1);
    else
        AdrockComboBox1->setCurrentIndex(m_initialZoom);
    // The page box normally takes the focus first and generates the pages; whatever control
    // takes it, the pages are generated once the window is up.
    QTimer::singleShot(0, this, [this] { ui::guard([this] { generate(); }); });
}

void TF_Preview::generate()
{
    // Both NumEdit1Enter and the zero-delay timer call this; whichever runs first prints, and the
    // other returns here.
    if (Executed)
        return;
    ppViewer1->print();
    Executed = true;
}

void TF_Preview::NumEdit1Enter(QObject*) { generate(); }

void TF_Preview::NumEdit1Exit(QObject*)
{
    // qRound turns the box value into a page number; with 0 decimals it is already whole, for
    // example 3.0 becomes page 3.
    ppViewer1->gotoPage(qRound(NumEdit1->value()));
    // A number outside the report leaves the box showing the page actually shown.
    if (ppViewer1->absolutePageNo() >= 1)
        NumEdit1->setValue(ppViewer1->absolutePageNo());
}

// Lets the page box steer the viewer: arrows scroll by one step, PageUp and PageDown scroll or
// turn the page, and Home and End go to the top or bottom of the page, or with Ctrl to the first
// or last page. Handled keys set Key to 0; any other key returns early and reaches the edit
// unchanged.
void TF_Preview::NumEdit1KeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar* v = ppViewer1->verticalScrollBar();
    QScrollBar* h = ppViewer1->horizontalScrollBar();
    // The keypad flag is removed so that Ctrl+Home and Ctrl+End from the numeric keypad also count
    // as plain Ctrl.
    const Qt::KeyboardModifiers mods = Shift & ~Qt::KeypadModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        break;
    case Qt::Key_Down:
        v->setValue(v->value() + v->singleStep());
        break;
    case Qt::Key_Up:
        v->setValue(v->value() - v->singleStep());
        break;
    case Qt::Key_Right:
        h->setValue(h->value() + h->singleStep());
        break;
    case Qt::Key_Left:
        h->setValue(h->value() - h->singleStep());
        break;
    case Qt::Key_PageDown:
        // At the bottom of the page it turns to the next one and scrolls to the top only if the
        // page really changed; on the last page nothing moves.
        if (v->value() >= v->maximum()) {
            const int page = ppViewer1->absolutePageNo();
            ppViewer1->nextPage();
            if (ppViewer1->absolutePageNo() != page)
                v->setValue(0);
        } else {
            // Otherwise it scrolls by ten single steps.
            v->setValue(v->value() + 10 * v->singleStep());
        }
        break;
    case Qt::Key_PageUp:
        // The mirror case: at the top it turns back and shows the previous page from its bottom.
        if (v->value() <= 0) {
            const int page = ppViewer1->absolutePageNo();
            ppViewer1->priorPage();
            if (ppViewer1->absolutePageNo() != page)
                v->setValue(v->maximum());
        } else {
            v->setValue(v->value() - 10 * v->singleStep());
        }
        break;
    case Qt::Key_Home:
        if (mods == Qt::ControlModifier)
            ppViewer1->firstPage();
        else
            v->setValue(0);
        break;
    case Qt::Key_End:
        if (mods == Qt::ControlModifier)
            ppViewer1->lastPage();
        else
            v->setValue(v->maximum());
        break;
    default:
        return;
    }
    Key = 0;
}

// Keeps the box showing the viewer's page; setValue also reselects the text if the box has focus.
void TF_Preview::ppViewer1PageChange(QObject*) { NumEdit1->setValue(ppViewer1->absolutePageNo()); }

void TF_Preview::ppViewer1StatusChange(QObject*) { L_Status->setText(ppViewer1->status()); }

void TF_Preview::SpeedButton3Click(QObject*) { ppViewer1->firstPage(); }
void TF_Preview::SpeedButton4Click(QObject*) { ppViewer1->priorPage(); }
void TF_Preview::SpeedButton5Click(QObject*) { ppViewer1->nextPage(); }
void TF_Preview::SpeedButton6Click(QObject*) { ppViewer1->lastPage(); }

void TF_Preview::B_ImprimeClick(QObject*) { ppViewer1->printToPrinter(); }
void TF_Preview::B_SairClick(QObject*) { close(); }
// The menu items click the toolbar buttons, so each action has one handler.
void TF_Preview::Imprime1Click(QObject*) { B_Imprime->click(); }
// Ctrl+G moves the focus to the page box.
void TF_Preview::Irparapgina1Click(QObject*) { setActiveControl(NumEdit1); }
void TF_Preview::Zoom1Click(QObject*) { setActiveControl(AdrockComboBox1); }
void TF_Preview::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Preview::AdrockComboBox1Change(QObject*)
{
    const QString item = AdrockComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página"))
        ppViewer1->setZoom(report::Zoom::PageWidth);
    else if (item == QStringLiteral("Página Inteira"))
        ppViewer1->setZoom(report::Zoom::WholePage);
    else if (item == QStringLiteral("Tamanho Normal"))
        ppViewer1->setZoom(report::Zoom::Percentage, 100);
    else
        ppViewer1->setZoom(report::Zoom::Percentage, QString(item).remove('%').toInt());
    // Once the form is visible, the focus goes back to the page box after each zoom change so its
    // keyboard navigation keeps working.
    if (isVisible())
        setActiveControl(NumEdit1);
}
