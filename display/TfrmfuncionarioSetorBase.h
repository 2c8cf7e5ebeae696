#pragma once

#include <QWidget>

class QLabel;
class TFuncionario;

// One employee row of the sector page: rank, name, a top line and an
// alternating background. The row refers to a record it does not own.
class TfrmfuncionarioSetorBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmfuncionarioSetorBase(QWidget* parent = nullptr);

    TFuncionario* Funcionario() const { return FFuncionario; }
    virtual void setFuncionario(TFuncionario* v);
    bool ExibirConteudo() const { return FExibirConteudo; }
    virtual void setExibirConteudo(bool v);
    int Index() const { return FIndex; }
    void setIndex(int i);
    bool Par() const { return FPar; }

    // Re-centres the labels vertically.
    virtual void Redimensionar();

    // Where names wrap before they shrink (from afar): the largest size at
    // which this row's name reads whole on up to two lines in its room (0
    // when none down to the floor does); and the size
    // the page gives every row's name (0: the row's own).
    int maiorTamanhoNome() const;
    void setTamanhoNome(int px);
    virtual bool nomeQuebraAntes() const { return false; }
    // The size a name is drawn at where its row holds it (0: the design's).
    virtual int tamanhoNomeAlvo() const { return 0; }
    // The height the name may take: the row's, or less where it has a line
    // of its own above the figures.
    virtual int alturaParaNome() const { return height(); }

    QWidget* shapeTop;
    QLabel* lblRank;
    QLabel* lblNome;

    static QString formatRank(int rank);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The width the name may take.
    virtual int larguraNome() const;
    // Whether the name may grow where the row has the height for it.
    virtual bool nomeCresce() const { return false; }
    void setBackground(const QColor& color);

    TFuncionario* FFuncionario = nullptr;
    QString FNome;
    bool FPar = false;
    int FIndex = 0;
    bool FExibirConteudo = false;

private:
    // The name at this size: on one line, or on two where it needs them
    // (cut with "…" only where two do not hold it).
    void mostrarNome(int px);
    bool nomeCabe(const QFont& fonte, bool* duasLinhas = nullptr) const;
    int tamanhoDesenhoNome() const;
    int pisoNome() const;
    int FTamanhoNome = 0;

    // A row much taller than its name (a portrait screen) draws the name
    // larger, on up to two lines; false when it does not, or when even the
    // designed size takes more than two lines.
    bool nomeEmDuasLinhas();
};
