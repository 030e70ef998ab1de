// The gallery's sample plain window of the widget kit: tool-bar strip, a banded grid with
// picture columns over sample gaugings held in memory, numeric edits.
#include "bench/gallery.h"

#include "framework/num_edit.h"
#include "framework/single_form5.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/ui/align_layout.h"
#include "platform/ui/banded_grid.h"
#include "platform/ui/design.h"
#include "platform/data/formats.h"
#include "platform/ui/glyphs.h"
#include "platform/ui/panel.h"
#include "platform/ui/style_repository.h"

#include <QTest>

namespace {

// A few gaugings held in memory.
class Samples : public db::DataSet {
public:
    // Closing here, while this class is still whole, lets the close reach closeCursor; calls made
    // from the base class's destructor would no longer reach this class's overrides.
    ~Samples() override { close(); }

protected:
    std::vector<Column> openCursor() override
    {
        // Each opening restarts at the first row; fetchRow counts its rows with m_next.
        m_next = 0;
        // The order of these columns is the order of the values in each row that fetchRow builds.
        return {{"ID", db::FieldType::Integer, 0},      {"DATA", db::FieldType::DateTime, 0},
                {"PLACA", db::FieldType::String, 0},    {"TIPO", db::FieldType::String, 0},
                {"TEMP", db::FieldType::Float, 0},      {"STATUS", db::FieldType::String, 0},
                {"ICONE", db::FieldType::Integer, 0},   {"PROXIMA", db::FieldType::DateTime, 0},
                {"ACAO", db::FieldType::Integer, 0},    {"MOTORISTA", db::FieldType::String, 0}};
    }
    bool fetchRow(std::vector<QVariant>& row) override
    {
        static const char* const plates[] = {"ABC 1234", "MRV 2024", "FRI 0042", "GEL 7310", "TRK 5512"};
        static const char* const status[] = {"Aprovado Resfriado - MI", "Reprovado", "Aprovado Congelado - MI/ME",
                                             "Aprovado Congelado - ME", "Reprovado"};
        // Twelve rows, for m_next from 0 to 11.
        if (m_next >= 12)
            return false;
        const int i = m_next++;
        // Each row is nine days older than the one before, and its next action falls 90 days after
        // its own day.
        const QDate day = QDate(2024, 6, 14).addDays(-9 * i);
        // Values cycle with i: for i = 2 the row has ID 1198, plate "FRI 0042", "Carreta" since 2
        // % 3 is not 0, temperature -18.5 + 3.25 * 2 = -12.0, icon 2 and action 1 + 2 % 3 = 3. The
        // two "Reprovado" statuses, at i % 5 equal to 1 and 4, are the ones that get icon 0.
        row = {qint64(1200 - i), QDateTime(day, QTime()), QString(plates[i % 5]),
               QString(i % 3 ? "Carreta" : "Truk"), -18.5 + 3.25 * (i % 5), QString::fromUtf8(status[i % 5]),
               qint64(i % 5 == 1 || i % 5 == 4 ? 0 : 2), QDateTime(day.addDays(90), QTime()),
               qint64(1 + i % 3), QString("Motorista %1").arg(i + 1)};
        return true;
    }
    void closeCursor() override {}

private:
    int m_next = 0;
};

class Sample : public TF_Single_Form5 {
public:
    Sample()
    {
        setCaption(QString::fromUtf8("Aferição Temperatura Veicular - Galeria"));
        auto* body = add<ui::Panel>("pnlCorpo", this);
        body->setBevel(ui::BevelKind::None);
        ui::align(body, ui::Align::Client);

        auto* bottom = add<ui::Panel>("pnlDesvio", body);
        ui::align(bottom, ui::Align::Bottom, 40);
        auto* label = add<ui::Label>("lblDesvio", "Desvio", bottom);
        label->setGeometry(ui::scaled(8), ui::scaled(12), ui::scaled(40), ui::scaled(16));
        edtDesvio = add<TNumEdit>("edtDesvio", bottom);
        edtDesvio->setGeometry(ui::scaled(52), ui::scaled(8), ui::scaled(90), ui::scaled(24));
        edtDesvio->setDecimals(0);
        edtDesvio->setValue(-1234);
        edtDesvio->setReadOnly(true);
        auto* unit = add<ui::Label>("lblUnidade", QString::fromUtf8("Cº"), bottom);
        unit->setGeometry(ui::scaled(146), ui::scaled(12), ui::scaled(20), ui::scaled(16));
        auto* label2 = add<ui::Label>("lblTemp", "Temperatura", bottom);
        label2->setGeometry(ui::scaled(190), ui::scaled(12), ui::scaled(70), ui::scaled(16));
        edtTemp = add<TNumEdit>("edtTemp", bottom);
        edtTemp->setGeometry(ui::scaled(262), ui::scaled(8), ui::scaled(90), ui::scaled(24));
        edtTemp->setValue(12345.5);

        grid = add<ui::BandedGrid>("grdPrincipal", body);
        ui::align(grid, ui::Align::Client);
        // Each band's width is the sum of its columns' widths: band 0 holds ID, date, plate, type
        // and temperature, 49 + 74 + 99 + 80 + 80 = 382; band 1 holds status and icon, 167 + 32 =
        // 199; band 2 holds the next date and action, 103 + 37 = 140.
        grid->setBands({{QString::fromUtf8("Aferição"), 382}, {"Resultado", 199},
                        {QString::fromUtf8("Próxima Ação"), 140}, {"Motorista", 120}});
        // The fourth value is the column's band; each pictures pair maps a field value to an image
        // of setImages, so icon 0 draws red and 2 green, and action 1, 2 and 3 draw green, amber
        // and red.
        ui::BandedColumn icon{"..", "ICONE", 32, 1};
        icon.pictures = {{0, 0}, {2, 2}};
        ui::BandedColumn action{"..", "ACAO", 37, 2};
        action.pictures = {{1, 2}, {2, 1}, {3, 0}};
        ui::BandedColumn date{"Data", "DATA", 74, 0};
        date.asDate = true;
        ui::BandedColumn next{"Data", "PROXIMA", 103, 2};
        next.asDate = true;
        grid->setColumns({{QString::fromUtf8("Código"), "ID", 49, 0}, date, {"Placa", "PLACA", 99, 0},
                          {"Tipo", "TIPO", 80, 0}, {"Temperatura", "TEMP", 80, 0},
                          {"Status", "STATUS", 167, 1}, icon, next, action,
                          {"Nome", "MOTORISTA", 120, 3}});
        grid->setImages({ui::glyph(ui::Glyph::StatusRed), ui::glyph(ui::Glyph::StatusAmber),
                         ui::glyph(ui::Glyph::StatusGreen)});
        grid->setColumnAutoWidth(true);
        grid->applyStyles(ui::StyleRepository::suite(), "Default2");
        // Column 0 is ID, so the newest gauging comes first, the same order fetchRow gives.
        grid->setSortOrder(0, ui::SortOrder::Descending);
        samples.open();
        source.setDataSet(&samples);
        grid->setDataSource(&source);
        // The current row moves two places on from the one that opening leaves current, so the
        // picture shows a selected row below the top.
        samples.moveBy(2);
        setClientSize(900, 420);
    }

    ui::BandedGrid* grid;
    TNumEdit* edtDesvio;
    TNumEdit* edtTemp;
    // Declared before source, so source is destroyed first and never outlives the data set it
    // points to.
    Samples samples;
    db::DataSource source;
};

} // namespace

int gallerySample(const QString& out)
{
    // Brazilian Portuguese formats for the grid's dates and the edits' numbers.
    data::formats().setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Released from its owner because the form is ended by free() below, after the picture is
    // saved.
    Sample* form = ui::createForm<Sample>().release();
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowExposed(form))
        return 1;
    // The focus in the grid, so that both numeric edits paint their formatted numbers.
    form->setActiveControl(form->grid);
    const bool saved = savePicture(form, out);
    form->free();
    return saved ? 0 : 1;
}
