#pragma once

#include "calc/AjustesCalculo.h"
#include "calc/CalcTypes.h"
#include "calc/LinhasEficiencia.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class SqlConnection;
class WorkTable;
struct FormaConsultas;

// What the program's runs, its figures, --check and --report ask of the
// calculation module (TdmMarvessa): its settings, a run, and what a run
// leaves. Code above the calculation holds the module through this, and
// does not see its statements, working tables and fields.
class Calculo {
public:
    virtual ~Calculo() = default;

    // A record whose quantity or standard time cannot be real: negative, over
    // kQtdeAbsurda pairs, or over a day (kTempoAbsurdo seconds) per pair. The
    // run still counts it as it is, and logs it.
    static constexpr double kQtdeAbsurda = 100000;
    static constexpr double kTempoAbsurdo = 86400;
    // How many of them a run or --check names one by one; the rest are counted.
    static constexpr int kAbsurdosNomeados = 20;
    static bool registroAbsurdo(double qtde, double tempo)
    {
        return qtde < 0 || qtde > kQtdeAbsurda || tempo < 0 || tempo > kTempoAbsurdo;
    }

    // The database. The connection: every statement moves to it. The codes:
    // whether the database holds the sector's and the employee's in numeric
    // columns (the page filters then compare them by value).
    virtual SqlConnection* SQLCOnnection() const = 0;
    virtual void setSQLCOnnection(SqlConnection* Value) = 0;
    virtual void setCodigosNumericos(bool setor, bool funcionario) = 0;
    virtual bool SetoresNumericos() const = 0;
    virtual bool FuncionariosNumericos() const = 0;

    // The settings a run is made with, whole, and the reading day of the
    // next run.
    virtual const AjustesCalculo& ajustes() const = 0;
    virtual void configurar(const AjustesCalculo& a) = 0;
    virtual double DataLeitura() const = 0;
    virtual void setDataLeitura(double v) = 0;
    // For tests: runs on the fetching thread of each source read beside the
    // run (1, 2) after its first record, with that source's connection.
    virtual void setAoBuscar(std::function<void(int fonte, SqlConnection&)> f) = 0;
    virtual void setGravarConsultas(bool v) = 0;

    // A run: full (GerarCdsEficiencia) or a refresh of the reading day
    // (AtualizarDiaEficiencia, when TemBaseDia holds for it).
    virtual void GerarCdsEficiencia() = 0;
    virtual void AtualizarDiaEficiencia() = 0;
    virtual bool TemBaseDia(double dia) const = 0;
    virtual void DescartarBaseDia() = 0;
    // Readable from another thread while a run goes on: its kind (1 full,
    // 0 a refresh, -1 none started), the records read so far, and a count
    // that moves whenever the run makes progress.
    virtual int ExecucaoCompleta() const = 0;
    virtual void MarcarSemExecucao() = 0;
    virtual std::int64_t ProgressoLeitura() const = 0;
    virtual std::int64_t Atividade() const = 0;
    // Called as a run makes progress (on the run's thread).
    virtual void setProgressEvent(TProgressoEvento v) = 0;
    // What the last run read: its source records, and the form it sent its
    // statements in.
    virtual std::int64_t RegistrosLidos() const = 0;
    virtual const FormaConsultas& UltimaFormaConsultas() const = 0;

    // What the last run left, row by row, in the tables' order.
    virtual std::vector<LinhaSetor> LinhasSetores() = 0;
    virtual std::vector<LinhaSetorFuncionario> LinhasSetorFuncionario() = 0;
    virtual std::vector<LinhaSetorDia> LinhasSetorDia() const = 0;
    virtual const std::vector<LinhaTempo>& LinhasTempo() const = 0;
    // The codes of every sector the database's SETOR holds, as it holds them.
    virtual QStringList CodigosSetores() = 0;
    // The summary tables as --report writes them, and the day-sector-employee
    // rows: all in their table (filled, on its first row), or shown one at a
    // time in it.
    virtual WorkTable& TabelaSetores() = 0;
    virtual WorkTable& TabelaSetorFunc() = 0;
    virtual WorkTable& TabelaTempoSetor() = 0;
    virtual void PercorrerTempoSetor(const std::function<void(const WorkTable&)>& cadaLinha) = 0;

    // How many source records each sector has on the day, by code as the
    // database gives it; the records that cannot be real go to absurdos.
    virtual QMap<QString, qint64> RegistrosDoDia(double dia, QStringList& absurdos) = 0;
};

// A calculation module of its own (a worker's, --check's).
std::unique_ptr<Calculo> novoCalculo();
// The program's own module, the one the start made (null before it).
Calculo* calculoPrincipal();
// Makes the module the program's own (null: none).
void setCalculoPrincipal(Calculo* calculo);
