#pragma once

#include "app/Configuracoes.h"
#include "app/Figuras.h"
#include "app/FigurasJson.h"
#include "display/CicloIndicador.h"

#include <memory>
#include <optional>

class Publicador;
class StatusFile;

// The cycle's figures published over HTTP ([Web] Porta): the publisher
// started, moved or stopped as the settings in force say, and handed the
// figures with their state, status.json and the runs' numbers as the cycle
// makes them. The figures' document is made again only when the figures or
// their state change, so that its tag stays while they do not.
class Publicacao : public OuvinteCiclo {
public:
    // Serves status's text as it changes.
    explicit Publicacao(StatusFile& status);
    ~Publicacao() override;

    // Publishing on: the indicator's own window and --serve; a rotation
    // rendered to pictures opens no port. Configures at once.
    void ativar(const ValoresAjuste& ajustes);
    // Starts, moves or stops the publisher, once publishing is on; a port
    // that cannot be had is logged (web-error) and the screen goes on
    // without it.
    void configurar(const ValoresAjuste& ajustes);
    // The publisher, when one listens.
    Publicador* publicador() const { return publicador_.get(); }

    void novasFiguras(const Figuras& figuras, const QDateTime& geradas) override;
    void execucaoConcluida(const ExecucaoGeracao& execucao) override;
    void execucaoFalhou(CausaFalha causa) override;
    void estadoMudou(const CicloIndicador& ciclo) override;

private:
    void publicarFiguras();

    StatusFile& status_;
    ValoresAjuste ajustes_;
    std::unique_ptr<Publicador> publicador_;
    std::optional<Figuras> figuras_;
    EstadoFiguras estado_;
    bool ativa_ = false;
};
