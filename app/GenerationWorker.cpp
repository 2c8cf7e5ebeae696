#include "app/GenerationWorker.h"

#include "app/ErrorReport.h"
#include "app/LeituraFontes.h"
#include "app/TdmPrinc.h"
#include "calc/Calculo.h"
#include "data/DayNumber.h"
#include "data/Log.h"
#include "data/Platform.h"
#include "data/SqlConnection.h"
#include "data/VigiaServidor.h"

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

// One database's thread, connection and module. It is let go of on the
// owner's thread only, once nothing runs on its thread: the thread then ends
// at once.
struct GenerationWorker::Motor {
    Motor(unsigned numero, const ParamList& params, int minutosCompleto)
        : numero(numero), connection(params.entries()), calc(novoCalculo()), plano(minutosCompleto)
    {
        calc->setSQLCOnnection(&connection);
        // The source columns' types, read at each attach: a type the
        // program cannot read right stops the run, named, and the next try
        // reads them again.
        connection.afterConnect = [this] {
            const TiposFontes tipos = conferirTiposFontes(connection);
            calc->setCodigosNumericos(tipos.setoresNumericos, tipos.funcionariosNumericos);
        };
        runner = new QObject;
        runner->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, runner, &QObject::deleteLater);
        thread.setObjectName(QStringLiteral("generation"));
        thread.start();
    }
    ~Motor()
    {
        thread.quit();
        thread.wait();
    }

    const unsigned numero; // the worker's engines, counted
    QThread thread;
    QObject* runner = nullptr;
    SqlConnection connection;
    // The run going on here, by the worker's count; 0 when none.
    std::atomic<unsigned> execucao{0};
    bool usado = false; // a run has begun here (set on the owner's thread)
    std::unique_ptr<Calculo> calc;
    PlanoGeracao plano; // touched on the engine's thread only
    // Asks the server whether it answers while a run goes on against one.
    std::mutex vigiaMutex;
    std::unique_ptr<VigiaServidor> vigia;
};

GenerationWorker::GenerationWorker(TdmPrinc& ajustes) : ajustes_(ajustes)
{
    motor_ = novoMotor();
    cortador_ = new QObject;
    cortador_->moveToThread(&cortes_);
    connect(&cortes_, &QThread::finished, cortador_, &QObject::deleteLater);
    cortes_.setObjectName(QStringLiteral("cancel"));
    cortes_.start();
}

GenerationWorker::~GenerationWorker()
{
    cortes_.quit();
    cortes_.wait();
    // Tests end here; the program ends without waiting for anything.
    motor_.reset();
    deixados_.clear();
}

ParamList GenerationWorker::parametros() const
{
    SqlConnection& modelo = ajustes_.sqlCon;
    if (modelo.beforeConnect)
        modelo.beforeConnect();
    return modelo.params();
}

std::shared_ptr<GenerationWorker::Motor> GenerationWorker::novoMotor()
{
    auto m = std::make_shared<Motor>(++motores_, parametros(), ajustes_.MinutosCompleto());
    ajustes_.configurarCalculo(*m->calc);
    dataFixa_ = ajustes_.DataIndicador();
    fixa_ = ajustes_.DataFixa();
    return m;
}

// The engine's connection is closed on its own thread, after whatever runs
// there; the engine is let go of here when that is done.
void GenerationWorker::deixar(std::shared_ptr<Motor> motor)
{
    deixados_.push_back(motor);
    Motor* m = motor.get();
    QMetaObject::invokeMethod(
        m->runner,
        [this, m] {
            try {
                m->connection.close();
            } catch (const std::exception& e) {
                logfmt::write(QStringLiteral("disconnect-failed"), {{"error", exceptionText(e)}});
            }
            QMetaObject::invokeMethod(
                this,
                [this, m] {
                    std::erase_if(deixados_, [m](const std::shared_ptr<Motor>& d) { return d.get() == m; });
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

Calculo& GenerationWorker::calc()
{
    return *motor_->calc;
}

double GenerationWorker::diaLeitura() const
{
    return fixa_ ? dataFixa_ : daynum::fromDate(platform::clock().now().date());
}

void GenerationWorker::start()
{
    if (running_.exchange(true))
        return;
    motor_->execucao = ++numeroExecucao_;
    motor_->usado = true;
    cancelled_ = false;
    motor_->calc->MarcarSemExecucao(); // idle: no run touches it now
    // The day is taken on the display thread, where the clock seam lives.
    const double dia = diaLeitura();
    const QDateTime inicio = platform::clock().now();
    Motor* m = motor_.get();
    QMetaObject::invokeMethod(
        m->runner, [this, m, dia, inicio] { run(*m, dia, inicio); }, Qt::QueuedConnection);
}

void GenerationWorker::reconfigurar()
{
    if (running_)
        throw std::logic_error("GenerationWorker::reconfigurar while a run goes on");
    dataFixa_ = ajustes_.DataIndicador();
    fixa_ = ajustes_.DataFixa();
    ajustes_.configurarCalculo(*motor_->calc);
    // Set while no run goes on: the engine's thread reads it at the next run.
    motor_->plano = PlanoGeracao(ajustes_.MinutosCompleto());
}

void GenerationWorker::reconectar()
{
    if (running_)
        throw std::logic_error("GenerationWorker::reconectar while a run goes on");
    // An engine that has run nothing (the one made in place of a run left
    // behind) has never attached: it takes the new parameters itself.
    if (!motor_->usado) {
        motor_->connection.params() = parametros();
        return;
    }
    deixar(std::exchange(motor_, novoMotor()));
}

bool GenerationWorker::deixarExecucao()
{
    if (!running_)
        return false;
    cancel(true);
    running_ = false;
    deixar(std::exchange(motor_, novoMotor()));
    return true;
}

void GenerationWorker::cancel(bool abort)
{
    if (!running_)
        return;
    cancelled_ = true;
    // Only the run that was asked about: one that began since is left alone.
    // The engine is held until the client has been asked.
    QMetaObject::invokeMethod(
        cortador_,
        [abort, motor = motor_, numero = numeroExecucao_.load()] {
            if (motor->execucao == numero)
                motor->connection.cancelOperation(abort);
        },
        Qt::QueuedConnection);
}

// A server is asked whether it answers, from the moment the run's connection
// is open; a local file has no server to hang.
void GenerationWorker::vigiar(Motor& m)
{
    const QString database = m.connection.params().value(QStringLiteral("DataBase")).value_or(QString());
    if (bancoNestePC(database))
        return;
    auto vigia = std::make_unique<VigiaServidor>(
        database, m.connection.params().value(QStringLiteral("User_Name")).value_or(QString()),
        m.connection.params().value(QStringLiteral("Password")).value_or(QString()), intervaloVigiaMs);
    std::lock_guard lock(m.vigiaMutex);
    m.vigia = std::move(vigia);
}

void GenerationWorker::run(Motor& m, double dia, const QDateTime& inicio)
{
    const ExecucaoGeracao e = executarGeracao(
        *m.calc, m.connection, m.plano, dia, inicio,
        [this, &m] {
            if (beforeRun)
                beforeRun();
            if (m.connection.connected())
                vigiar(m);
        },
        [this] { return bool(cancelled_); },
        [this, &m] {
            vigiar(m);
            QMetaObject::invokeMethod(
                this,
                [this, numero = m.numero] {
                    if (numero == motor_->numero)
                        emit conectou();
                },
                Qt::QueuedConnection);
        });
    {
        std::lock_guard lock(m.vigiaMutex);
        m.vigia.reset();
    }
    m.execucao = 0;
    // Delivered on the owner's thread, after this run has let go of the
    // tables; a run left behind reports nothing.
    QMetaObject::invokeMethod(
        this,
        [this, numero = m.numero, e] {
            if (numero != motor_->numero)
                return;
            ultima_ = e;
            running_ = false;
            emit concluida(e.ok, e.erro);
        },
        Qt::QueuedConnection);
}

bool GenerationWorker::precisaConectar() const
{
    return !motor_->connection.connected();
}

int GenerationWorker::tipoExecucao() const
{
    return motor_->calc->ExecucaoCompleta();
}

std::int64_t GenerationWorker::registrosLidos() const
{
    return motor_->calc->ProgressoLeitura();
}

std::int64_t GenerationWorker::atividade() const
{
    return motor_->calc->Atividade();
}

std::int64_t GenerationWorker::respostasServidor() const
{
    std::lock_guard lock(motor_->vigiaMutex);
    return motor_->vigia ? motor_->vigia->respostas() : -1;
}

Figuras GenerationWorker::figuras(const ValoresAjuste& ajustes)
{
    return lerFiguras(*motor_->calc, ajustes);
}
