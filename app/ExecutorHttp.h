#pragma once

#include "app/ExecutorGeracao.h"
#include "app/FigurasPublicadas.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QPointer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// A player's runs: a publisher's /figuras.json asked for, with the tag of
// the figures it has (If-None-Match), never a database. A run ends when the
// publisher answers, with new figures (200), the same (304) or a failure;
// an answer that is not the publisher's document fails the run whole, and
// the figures it had stay.
class ExecutorHttp : public ExecutorGeracao {
    Q_OBJECT
public:
    // endereco: the publisher, http://host:port/ (with ?chave=... when it
    // asks for a key).
    explicit ExecutorHttp(QUrl endereco, QObject* parent = nullptr);
    ~ExecutorHttp() override;

    // An answer that takes longer fails the run (ms; tests shorten it).
    static constexpr int kPrazoMs = 20000;
    int prazoMs = kPrazoMs;

    void iniciar() override;
    void cancelar(bool abortar) override;
    bool emOutraThread() const override { return true; }
    bool precisaConectar() const override { return false; }
    double diaLeitura() const override { return publicadas_ ? publicadas_->figuras.dia : 0; }
    int tipoExecucao() const override { return resposta_ ? 1 : -1; }
    std::int64_t registrosLidos() const override { return 0; }
    std::int64_t atividade() const override { return recebidos_; }
    const ExecucaoGeracao& ultima() const override { return ultima_; }
    // The publisher's pages of the sectors the settings list, in the
    // publisher's order.
    Figuras figuras(const ValoresAjuste& ajustes) override;
    // The figures as published, with their state and targets; none before
    // the first.
    const FigurasPublicadas* publicadas() const { return publicadas_ ? &*publicadas_ : nullptr; }

private:
    void terminou();

    QUrl figurasUrl_;
    QNetworkAccessManager* rede_;
    QPointer<QNetworkReply> resposta_;
    QByteArray etag_;
    std::optional<FigurasPublicadas> publicadas_;
    ExecucaoGeracao ultima_;
    std::int64_t recebidos_ = 0;
    qint64 inicioMs_ = 0;
};
