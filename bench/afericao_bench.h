#pragma once
// morva-bench afericao: what the screen side (bench_afericao.cpp) and the bare side
// (bench_afericao_bare.cpp) share. Each measurement is a child process; it prints one line
// "phase NAME CPU_MS WALL_MS" per timed phase and "info KEY VALUE" lines for the parent.
#include <QDateTime>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

struct sqlite3;
class QAbstractItemModel;
class QTableView;

namespace morva::bench {

// What the parent asks of a child.
struct Request {
    QString scene; // open, locate, save
    QString file; // or a PostgreSQL address
    int company = 1;
    QDateTime now;
    QString plate;        // locate
    int vehicle = 0;      // save
    int carrier = 0;      // save
    // The screen's grid, measured by the screen side and painted alike by the bare side.
    int pageRows = 0;
    QSize viewSize; // of the viewport
    int rowHeight = 0;
    QStringList columns; // FIELD:WIDTH
    bool trace = false;  // prints every statement SQLite runs, with the phase, to stderr (SQLite only)
};

// Processor time of the whole process and wall clock, per phase.
class Phases {
public:
    void start();
    void mark(const char* name); // the phase since the last start or mark
    // A phase that is the sum of the phases marked since `first` (an index of phases()).
    void sum(const char* name, std::size_t first);
    // One line per phase, and the total of all when no sum was made.
    void print() const;

    struct Phase {
        QString name;
        double cpuMs = 0, wallMs = 0;
    };
    const std::vector<Phase>& phases() const { return m_phases; }

private:
    double m_cpu = 0;
    QElapsedTimer m_wall;
    std::vector<Phase> m_phases;
    bool m_summed = false;
};

// With Request::trace: every statement SQLite starts on this connection goes to stderr (the
// expanded text, cut short), and each Phases::mark writes the phase's name after its statements.
void traceStatements(sqlite3* db);
void setTracing(bool on);

// The page of a view as its first paint shows it, painted at once: the view fetches until its
// page is full and its viewport is grabbed (no event loop, so nothing else is painted).
void paintPage(QTableView* view, QAbstractItemModel* model);

// Counts the paints a window gets from the moment it is watched.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* window);
    ~PaintCount() override;
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    int m_paints = 0;
};

// Makes a window active, as a person's click or the window manager does.
void activate(QWidget* window);

// A window just shown, as the person first sees it: active and painted once. The activation
// handles the window's expose, which paints it; a platform that paints later is waited for.
void activatePainted(QWidget* window, const PaintCount& count);

// The session as both sides open it: the demo file or a server's address, the demo user.
QStringList connectionParams(const Request& request);

// What the register runs to its first page besides the gauging query, in Oracle's text.
QStringList criteriaSql();
QString rightsSql();
QString companySql();
// The gauging query as the register lists it (the latest gauging of each vehicle), narrowed to
// a plate when one is given.
QStringList gaugingPageSql(const Request& request, const QString& plate);

// Rows of the gauging query read in the reopen phase, on each side.
constexpr int kReopenRows = 50;

int measureScreen(const Request& request);
int measureBare(const Request& request);
int measureBareServer(const Request& request); // bench_afericao_libpq.cpp

} // namespace morva::bench
