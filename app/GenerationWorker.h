#pragma once

#include "app/ExecutorGeracao.h"
#include "app/Geracao.h"
#include "calc/PlanoGeracao.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ParamList;
class SqlConnection;
class Calculo;
class TdmPrinc;

// Runs generation runs off the display thread, on a connection and into a
// calculation module of its own; the display reads the finished tables'
// figures when a run ends. Nothing the display thread calls waits on the
// database: the runs, the close of a connection left and the cancelling of a
// run happen on threads of the worker's own. A failed run closes the
// connection, so that the next run attaches again with the same
// parameters. Each run writes one log line.
//
// The thread, the connection and the module of one database make an engine.
// Moving to another database makes a new engine and leaves the old one
// behind: a run still going on there (one attaching to a host that is gone)
// ends by itself, its connection is closed on its own thread, and nobody
// waits for either.
class GenerationWorker : public ExecutorGeracao {
    Q_OBJECT
public:
    // The runs take the settings of ajustes, read when the worker is made
    // and at each reconfigurar(): the reading day (with a fixed day every
    // run reads it; otherwise each run reads the current day of the clock,
    // so that the period moves on after midnight), how shift time is
    // booked, how the statements are sent, and the minutes between full
    // runs. They attach with the parameters of its main connection, which
    // its before-connect handler fills in from the settings; read when the
    // worker is made and at each reconectar().
    explicit GenerationWorker(TdmPrinc& ajustes);
    ~GenerationWorker() override;

    // Starts a run unless one is going on; concluida() follows on the thread
    // that owns the worker.
    void start();
    void iniciar() override { start(); }
    bool running() const { return running_; }
    // The reading day the next run (or the one going on) takes.
    double diaLeitura() const override;
    // Stops the run going on: the statement is cancelled, or, with abort, the
    // connection is cut (a server that does not answer). The run then ends as
    // failed. Callable while a run goes on; does nothing otherwise. Returns
    // at once: the client is asked from a thread of its own.
    void cancel(bool abort);
    void cancelar(bool abortar) override { cancel(abortar); }
    bool emOutraThread() const override { return true; }
    // Cuts the run going on (with abort) and leaves it behind on an engine
    // of its own: it never reports, and the worker is idle at once, on a
    // new engine that attaches with the model's parameters as they are now.
    bool deixarExecucao() override;
    bool precisaConectar() const override;
    int tipoExecucao() const override;
    std::int64_t registrosLidos() const override;
    std::int64_t atividade() const override;
    std::int64_t respostasServidor() const override;
    Figuras figuras(const ValoresAjuste& ajustes) override;
    // The worker's module: its tables hold the last run's figures; read them
    // only while no run is going on.
    Calculo& calc();
    // The last run that ended; valid in concluida() and after.
    const ExecucaoGeracao& ultima() const override { return ultima_; }
    // New settings for the runs to come, taken while no run goes on: the
    // next run is full, since the rows kept from the last one were read with
    // the old settings.
    void reconfigurar();
    // The connection's parameters have changed (another database, user or
    // password): the next run attaches with the new ones, on a new engine;
    // the old connection is closed on its own thread, whatever its server
    // does. Taken while no run goes on.
    void reconectar();
    // Engines left behind whose run or close has not ended yet.
    int deixados() const { return int(deixados_.size()); }

    // Called on the worker thread before each run (tests slow runs down with it).
    std::function<void()> beforeRun;
    // How often the server is asked whether it answers while a run goes on.
    int intervaloVigiaMs = 30000;

private:
    struct Motor;
    // The main connection's parameters, as its before-connect handler fills
    // them in from the settings.
    ParamList parametros() const;
    std::shared_ptr<Motor> novoMotor();
    void deixar(std::shared_ptr<Motor> motor);
    void run(Motor& m, double dia, const QDateTime& inicio);
    void vigiar(Motor& m);

    TdmPrinc& ajustes_;
    // The reading day of the settings in force, and whether every run reads it.
    double dataFixa_ = 0;
    bool fixa_ = true;
    unsigned motores_ = 0;
    std::shared_ptr<Motor> motor_;
    // Engines left behind, until their thread has closed the connection.
    std::vector<std::shared_ptr<Motor>> deixados_;
    // Where cancel() asks the client to stop the run.
    QThread cortes_;
    QObject* cortador_ = nullptr;
    std::atomic<unsigned> numeroExecucao_{0};
    std::atomic<bool> running_{false};
    std::atomic<bool> cancelled_{false};
    ExecucaoGeracao ultima_;
};
